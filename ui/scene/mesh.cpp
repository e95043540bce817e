/*
 * Holds triangle data fixed at construction and measures its extent on request.
 */
#include "ui/scene/mesh.h"

#include <algorithm>
#include <utility>

namespace ui {

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<quint32> indices)
    : m_vertices(std::move(vertices))
    , m_indices(std::move(indices))
{
    // Drops a trailing partial triangle: 8 indices become 6.
    m_indices.resize(m_indices.size() - m_indices.size() % 3);
}

Bounds Mesh::bounds() const
{
    // An empty mesh gives zero extents; front() would be undefined on it.
    if (m_vertices.empty())
        return {};
    Bounds b{m_vertices.front().position, m_vertices.front().position};
    for (const Vertex& v : m_vertices) {
        for (int i = 0; i < 3; ++i) {
            b.min[i] = std::min(b.min[i], v.position[i]);
            b.max[i] = std::max(b.max[i], v.position[i]);
        }
    }
    return b;
}

} // namespace ui
