#include "app/modelmeshes.h"

#include "ui/scene/meshbuilder.h"

#include <QVector2D>

#include <array>
#include <cmath>
#include <numbers>

namespace modelmeshes {

namespace {

using ui::MeshBuilder;
using P = MeshBuilder::ProfilePoint;

// A point of a closed path with the direction, perpendicular to the path, in which a section
// swept along it points outward.
struct PathPoint {
    QVector3D centre;
    QVector3D outward;
};

// Sweeps an elliptical section (half-width `across` along the outward direction, half-height
// `up` along `upAxis`) along a closed path, from angle `fromDeg` to `toDeg` of the section.
// Returns the rows of vertices, one per section angle.
std::vector<std::vector<quint32>> sweepSection(MeshBuilder& b, const std::vector<PathPoint>& path,
                                               const QVector3D& upAxis, float across, float up, double fromDeg,
                                               double toDeg, int steps)
{
    std::vector<std::vector<quint32>> rows;
    for (int i = 0; i <= steps; ++i) {
        const QVector2D d = MeshBuilder::direction(fromDeg + (toDeg - fromDeg) * i / steps);
        std::vector<quint32> row;
        row.reserve(path.size());
        for (const PathPoint& p : path) {
            const QVector3D position = p.centre + p.outward * (across * d.x()) + upAxis * (up * d.y());
            const QVector3D normal = p.outward * (d.x() / across) + upAxis * (d.y() / up);
            row.push_back(b.addVertex(position, normal));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void joinRows(MeshBuilder& b, const std::vector<std::vector<quint32>>& rows, bool closed)
{
    for (size_t r = 0; r + 1 < rows.size(); ++r)
        b.addStrip(rows[r], rows[r + 1], closed);
}

// Appends arc points about `centre` (in the XZ plane) from angle a0 to a1, excluding a0.
void appendArcXZ(std::vector<PathPoint>& path, QVector2D centre, float radius, double a0, double a1, double step)
{
    const int n = std::max(1, int(std::ceil(std::abs(a1 - a0) / step - 1e-9)));
    for (int i = 1; i <= n; ++i) {
        const QVector2D d = MeshBuilder::direction(a0 + (a1 - a0) * i / n);
        path.push_back(
            {QVector3D(centre.x() + radius * d.x(), 0, centre.y() + radius * d.y()), QVector3D(d.x(), 0, d.y())});
    }
}

} // namespace

ui::Mesh steeringWheel()
{
    MeshBuilder b;

    // Rim: a tube of radius 0.4724 on a centre line made of a circle of radius 4.5276, a
    // straight section at z = 3.64 and two bends of radius rho tangent to both at 45 degrees.
    const float tube = 0.4724f;
    const float ringRadius = 5.0f - tube;
    const float straightZ = 4.1124f - tube;
    const double bendAt = 45.0;
    const double sinBend = std::sin(bendAt * std::numbers::pi / 180.0);
    const float rho = float((straightZ - ringRadius * sinBend) / (1.0 - sinBend));
    const QVector2D bendCentre = MeshBuilder::direction(bendAt) * (ringRadius - rho);

    // Round from the left bend the long way past -X, -Z and +X to the right bend, along the
    // straight section and back through the left bend.
    std::vector<PathPoint> path;
    const QVector2D start = MeshBuilder::direction(180 - bendAt);
    path.push_back({QVector3D(start.x() * ringRadius, 0, start.y() * ringRadius), QVector3D(start.x(), 0, start.y())});
    appendArcXZ(path, {0, 0}, ringRadius, 180 - bendAt, 360 + bendAt, 5);
    appendArcXZ(path, bendCentre, rho, bendAt, 90, 9);
    path.push_back({QVector3D(-bendCentre.x(), 0, straightZ), QVector3D(0, 0, 1)});
    appendArcXZ(path, {-bendCentre.x(), bendCentre.y()}, rho, 90, 180 - bendAt, 9);
    path.pop_back(); // the last bend point is the first point of the circle
    joinRows(b, sweepSection(b, path, {0, 1, 0}, tube, tube, 0, 360, 24), true);

    // Hub: an oval cushion, an ellipsoid with these half-extents.
    {
        const QVector3D half(2.0576f, 0.5906f, 1.5748f);
        std::vector<std::vector<quint32>> rows;
        const int around = 48;
        for (int lat = -90; lat <= 90; lat += 10) {
            const QVector2D e = MeshBuilder::direction(lat);
            std::vector<quint32> row;
            for (int s = 0; s < around; ++s) {
                const QVector2D a = MeshBuilder::direction(360.0 * s / around);
                const QVector3D unit(e.x() * a.x(), e.y(), e.x() * a.y());
                const QVector3D position = unit * half;
                row.push_back(b.addVertex(position, position / (half * half)));
            }
            rows.push_back(std::move(row));
        }
        joinRows(b, rows, true);
    }

    // Spokes: open tubes whose ends lie inside the hub and the rim.
    const float spoke = 0.2756f;
    const auto addSpoke = [&](const QVector3D& direction, float from, float to) {
        const QVector3D zero = direction.x() != 0 ? QVector3D(0, 0, 1) : QVector3D(1, 0, 0);
        b.addLathe({{P{spoke, from, {1, 0}}, P{spoke, to, {1, 0}}}}, 24, direction, zero);
    };
    addSpoke({-1, 0, 0}, 1.5f, 4.3f);
    addSpoke({1, 0, 0}, 1.5f, 4.3f);
    addSpoke({0, 0, 1}, 1.0f, 3.26f);

    // Column: a wide step from inside the hub down to y = -1.2598, then a narrow one down to
    // y = -2.9134, about -Y.
    const float wide = 0.9843f, narrow = 0.3937f;
    b.addLathe(
        {
            {P{wide, 0.3f, {1, 0}}, P{wide, 1.2598f, {1, 0}}},
            {P{wide, 1.2598f, {0, 1}}, P{narrow, 1.2598f, {0, 1}}},
            {P{narrow, 1.2598f, {1, 0}}, P{narrow, 2.9134f, {1, 0}}},
            {P{narrow, 2.9134f, {0, 1}}, P{0, 2.9134f, {0, 1}}},
        },
        64, {0, -1, 0}, {1, 0, 0});
    return b.build();
}

ui::Mesh lampHousing()
{
    // The solid is a convex core outline in the plane z = -1.0294, grown by an ellipsoid of
    // half-extents 0.25 in the plane and 0.4921 across it: flat faces over the core, rounded
    // edges around it.
    const float grow = 0.25f;
    const float halfThickness = 0.4921f;
    const float midZ = -1.0294f;
    const std::array<QVector2D, 11> core{{
        {-0.25f, -1.2715f},
        {-0.25f, 0.074f},
        {-1.0f, 0.19f},
        {-2.0f, 0.265f},
        {-3.0f, 0.287f},
        {-4.0f, 0.26f},
        {-5.0f, 0.12f},
        {-5.8f, -0.25f},
        {-6.2f, -0.7f},
        {-6.3526f, -1.06f},
        {-6.3526f, -1.2715f},
    }};
    const size_t n = core.size();

    // Outward directions of the edges (the core runs counter-clockwise in x-right, y-up terms).
    std::vector<double> edgeAngle(n);
    for (size_t i = 0; i < n; ++i) {
        const QVector2D e = core[(i + 1) % n] - core[i];
        edgeAngle[i] = std::atan2(-e.x(), e.y()) * 180.0 / std::numbers::pi;
    }
    // Around each corner the outward direction turns from the previous edge's to the next
    // one's, through every quarter turn on the way so that the extremes are reached exactly.
    std::vector<PathPoint> path;
    for (size_t i = 0; i < n; ++i) {
        double from = edgeAngle[(i + n - 1) % n];
        double to = edgeAngle[i];
        while (to < from)
            to += 360;
        std::vector<double> angles{from};
        for (double q = std::ceil(from / 90 + 1e-9) * 90; q < to - 1e-9; q += 90)
            angles.push_back(q);
        angles.push_back(to);
        std::vector<double> fine;
        for (size_t k = 0; k + 1 < angles.size(); ++k) {
            const int steps = std::max(1, int(std::ceil((angles[k + 1] - angles[k]) / 15.0 - 1e-9)));
            for (int s = 0; s < steps; ++s)
                fine.push_back(angles[k] + (angles[k + 1] - angles[k]) * s / steps);
        }
        fine.push_back(to);
        for (double a : fine) {
            const QVector2D d = MeshBuilder::direction(a);
            path.push_back({QVector3D(core[i].x(), core[i].y(), midZ), QVector3D(d.x(), d.y(), 0)});
        }
    }

    MeshBuilder b;
    const auto rows = sweepSection(b, path, {0, 0, 1}, grow, halfThickness, -90, 90, 12);
    joinRows(b, rows, true);
    // The flat faces: fans over the core at the front and the back.
    for (float side : {-1.0f, 1.0f}) {
        std::vector<quint32> corners;
        for (const QVector2D& c : core)
            corners.push_back(b.addVertex({c.x(), c.y(), midZ + side * halfThickness}, {0, 0, side}));
        for (size_t i = 1; i + 1 < n; ++i)
            b.addTriangle(corners[0], corners[i], corners[i + 1]);
    }
    return b.build();
}

ui::Mesh lampHolder()
{
    const float radius = 1.9685f, depth = 0.3937f, round = 0.2f;
    std::vector<P> front{P{0, -depth, {0, -1}}};
    for (int a = 0; a <= 90; a += 15) {
        const QVector2D d = MeshBuilder::direction(a);
        front.push_back(P{radius - round + round * d.y(), -depth + round - round * d.x(), {d.y(), -d.x()}});
    }
    front.push_back(P{radius, 0, {1, 0}});
    MeshBuilder b;
    b.addLathe({front, {P{radius, 0, {0, 1}}, P{0, 0, {0, 1}}}}, 48, {0, 0, 1}, {1, 0, 0});
    return b.build();
}

ui::Mesh lampLens()
{
    // A cap of a sphere through the base circle and the top of the dome.
    const double radius = 1.9685, height = 0.3937;
    const double sphere = (radius * radius + height * height) / (2 * height);
    const double centreY = -height + sphere; // the sphere's centre lies on the +Y side
    const double maxAngle = std::asin(radius / sphere);
    std::vector<P> dome;
    const int rings = 16;
    for (int i = 0; i <= rings; ++i) {
        const double a = maxAngle * i / rings;
        const float r = i == rings ? float(radius) : float(sphere * std::sin(a));
        const float y = i == rings ? 0.0f : float(centreY - sphere * std::cos(a));
        dome.push_back(P{r, y, {float(std::sin(a)), float(-std::cos(a))}});
    }
    MeshBuilder b;
    b.addLathe({dome, {P{float(radius), 0, {0, 1}}, P{0, 0, {0, 1}}}}, 48, {0, 1, 0}, {1, 0, 0});
    return b.build();
}

} // namespace modelmeshes
