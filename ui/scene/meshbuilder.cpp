/*
 * Collects vertices and triangle indices until build() copies them into a Mesh. Lathes turn
 * profile points into rows of vertices, strips join neighbouring rows into quads, and both end in
 * addTriangle, which settles the winding and drops triangles without area. Indices refer to this
 * builder's own vertices, so the corners must be added before the triangle that uses them.
 */
#include "ui/scene/meshbuilder.h"

#include <cmath>
#include <numbers>

namespace ui {

QVector2D MeshBuilder::direction(double degrees)
{
    const double turns = degrees / 90.0;
    if (turns == std::round(turns)) {
        // Adding 4 keeps negative angles in range: -90 gives -1 turns, then 3, so {0, -1}.
        switch (((long(std::round(turns)) % 4) + 4) % 4) {
        case 0: return {1, 0};
        case 1: return {0, 1};
        case 2: return {-1, 0};
        default: return {0, -1};
        }
    }
    const double r = degrees * std::numbers::pi / 180.0;
    return {float(std::cos(r)), float(std::sin(r))};
}

quint32 MeshBuilder::addVertex(const QVector3D& position, const QVector3D& normal, const QVector2D& texCoord)
{
    m_vertices.push_back({position, normal.normalized(), texCoord});
    return quint32(m_vertices.size() - 1);
}

void MeshBuilder::addTriangle(quint32 a, quint32 b, quint32 c)
{
    const Vertex& va = m_vertices[a];
    const Vertex& vb = m_vertices[b];
    const Vertex& vc = m_vertices[c];
    const QVector3D cross = QVector3D::crossProduct(vb.position - va.position, vc.position - va.position);
    // Repeated indices, as where a lathe meets its axis, end here, so callers need not filter
    // them.
    if (cross.length() < 1e-9f)
        return;
    // Front faces have their cross product pointing into the solid, against the normals.
    const float facing = QVector3D::dotProduct(cross, va.normal + vb.normal + vc.normal);
    // Swapping two corners reverses the cross product. When facing is 0 the caller's order stays.
    if (facing > 0)
        std::swap(b, c);
    m_indices.insert(m_indices.end(), {a, b, c});
}

void MeshBuilder::addStrip(const std::vector<quint32>& rowA, const std::vector<quint32>& rowB, bool closed)
{
    const size_t n = std::min(rowA.size(), rowB.size());
    // An open strip of n columns has n - 1 quads; the test for 0 keeps the unsigned subtraction
    // from wrapping round.
    const size_t quads = closed ? n : (n == 0 ? 0 : n - 1);
    for (size_t k = 0; k < quads; ++k) {
        const size_t k1 = (k + 1) % n;
        addTriangle(rowA[k], rowA[k1], rowB[k1]);
        addTriangle(rowA[k], rowB[k1], rowB[k]);
    }
}

void MeshBuilder::addLathe(const std::vector<std::vector<ProfilePoint>>& profile, int segments, const QVector3D& axis,
                           const QVector3D& zeroDirection)
{
    const QVector3D a = axis.normalized();
    const QVector3D u = zeroDirection.normalized();
    // Completes the right-handed turn: axis +Y with zero direction +X gives -Z at 90 degrees.
    const QVector3D w = QVector3D::crossProduct(a, u);
    for (const std::vector<ProfilePoint>& line : profile) {
        // Starts empty for each polyline, so no strip joins two of them and each keeps its own
        // vertices and normals.
        std::vector<quint32> previous;
        for (size_t p = 0; p < line.size(); ++p) {
            const ProfilePoint& pt = line[p];
            std::vector<quint32> row;
            row.reserve(size_t(segments));
            quint32 onAxis = 0;
            for (int s = 0; s < segments; ++s) {
                const QVector2D d = direction(360.0 * s / segments);
                const QVector3D radial = u * d.x() + w * d.y();
                if (pt.radius == 0.0f) {
                    if (s == 0)
                        onAxis = addVertex(a * pt.along, radial * pt.normal.x() + a * pt.normal.y(),
                                           {0.5f, float(p) / float(line.size())});
                    // The one index fills the whole row, so it still has a column for each
                    // segment. Of each quad's two triangles, the one using it twice is dropped.
                    row.push_back(onAxis);
                } else {
                    row.push_back(addVertex(a * pt.along + radial * pt.radius,
                                            radial * pt.normal.x() + a * pt.normal.y(),
                                            {float(s) / float(segments), float(p) / float(line.size())}));
                }
            }
            if (!previous.empty())
                addStrip(previous, row, true);
            previous = std::move(row);
        }
    }
}

} // namespace ui
