#pragma once

#include "ui/scene/mesh.h"

#include <QVector2D>
#include <QVector3D>

#include <vector>

namespace ui {

// Assembles generated meshes. Triangles are wound from the vertex normals, so a generator only
// says which corners belong together; triangles of no area are left out.
class MeshBuilder
{
public:
    // A point of a profile turned about an axis: its distance from the axis, its position along
    // it, and its normal as (away from the axis, along the axis).
    struct ProfilePoint {
        float radius = 0;
        float along = 0;
        QVector2D normal;
    };

    quint32 addVertex(const QVector3D& position, const QVector3D& normal, const QVector2D& texCoord = {});

    // Adds the triangle wound so that it faces the side its vertex normals point to.
    void addTriangle(quint32 a, quint32 b, quint32 c);

    // Joins two rows of vertices of equal length with quads; `closed` joins the last column to
    // the first. A row may repeat an index to meet at a point.
    void addStrip(const std::vector<quint32>& rowA, const std::vector<quint32>& rowB, bool closed);

    // A surface of revolution: each profile polyline turned about `axis` in `segments` steps,
    // starting from `zeroDirection` (perpendicular to the axis) and turning right-handed about
    // the axis. Profile points on the axis become one vertex. Polylines meet with a crease.
    void addLathe(const std::vector<std::vector<ProfilePoint>>& profile, int segments, const QVector3D& axis,
                  const QVector3D& zeroDirection);

    // (cos, sin) of an angle in degrees, exact at multiples of 90 so that extreme points lie
    // exactly on a mesh's bounds.
    static QVector2D direction(double degrees);

    Mesh build() const { return Mesh(m_vertices, m_indices); }

private:
    std::vector<Vertex> m_vertices;
    std::vector<quint32> m_indices;
};

} // namespace ui
