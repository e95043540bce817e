#pragma once

#include <QVector2D>
#include <QVector3D>

#include <QtGlobal>

#include <vector>

namespace ui {

// One corner of a triangle mesh: position and normal in the shape's own coordinates, and the
// texture coordinate (u from the picture's left edge, v from its top row).
struct Vertex {
    QVector3D position;
    QVector3D normal;
    QVector2D texCoord;
};

// Axis-aligned extent of a mesh.
struct Bounds {
    QVector3D min;
    QVector3D max;
};

// An immutable triangle mesh. Front faces run clockwise on screen seen from outside with +Y
// down, that is (b - a) x (c - a) points into the solid. Shared between shapes through
// std::shared_ptr<const Mesh>.
class Mesh
{
public:
    Mesh() = default;
    Mesh(std::vector<Vertex> vertices, std::vector<quint32> indices);

    const std::vector<Vertex>& vertices() const { return m_vertices; }
    // Three indices per triangle.
    const std::vector<quint32>& indices() const { return m_indices; }
    int vertexCount() const { return int(m_vertices.size()); }
    int triangleCount() const { return int(m_indices.size() / 3); }
    Bounds bounds() const;

private:
    std::vector<Vertex> m_vertices;
    std::vector<quint32> m_indices;
};

} // namespace ui
