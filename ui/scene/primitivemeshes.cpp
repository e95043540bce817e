#include "ui/scene/primitivemeshes.h"

#include "ui/scene/meshbuilder.h"

#include <array>
#include <cmath>

namespace ui::primitives {

namespace {

constexpr float kRound = 0.08f;
constexpr float kFlat = 0.42f;

// Texture coordinates of a rounded-box point, from the face its normal points at most.
QVector2D roundedBoxTexCoord(const QVector3D& p, const QVector3D& n)
{
    const float ax = std::abs(n.x()), ay = std::abs(n.y()), az = std::abs(n.z());
    if (az >= ax && az >= ay)
        return n.z() < 0 ? QVector2D(p.x() + 0.5f, p.y() + 0.5f) : QVector2D(0.5f - p.x(), p.y() + 0.5f);
    if (ax >= ay)
        return n.x() < 0 ? QVector2D(0.5f - p.z(), p.y() + 0.5f) : QVector2D(p.z() + 0.5f, p.y() + 0.5f);
    return {p.x() + 0.5f, p.z() + 0.5f};
}

} // namespace

Mesh makeBox()
{
    struct Face {
        QVector3D normal;
        QVector3D uAxis; // direction in which u grows
        QVector3D vAxis; // direction in which v grows
    };
    // u and v run over [0, 1] as the point moves along uAxis and vAxis from -0.5 to 0.5.
    const std::array<Face, 6> faces{{
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    }};
    MeshBuilder b;
    for (const Face& f : faces) {
        quint32 corner[4];
        const float su[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
        const float sv[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
        for (int i = 0; i < 4; ++i) {
            const QVector3D p = f.normal * 0.5f + f.uAxis * su[i] + f.vAxis * sv[i];
            corner[i] = b.addVertex(p, f.normal, {su[i] + 0.5f, sv[i] + 0.5f});
        }
        b.addTriangle(corner[0], corner[1], corner[2]);
        b.addTriangle(corner[0], corner[2], corner[3]);
    }
    return b.build();
}

Mesh makeRoundedBox()
{
    // Rings around Y from the top (-Y) down: each ring goes round the four vertical edges,
    // four points per edge at 0, 30, 60 and 90 degrees. The elevation of a ring is the angle of
    // its normal above the horizontal; the top and bottom rings (90 degrees) are the corners of
    // the flat faces.
    struct Ring {
        float centreY;
        float elevation; // degrees, toward -Y
    };
    const std::array<Ring, 8> rings{{
        {-kFlat, 90},
        {-kFlat, 60},
        {-kFlat, 30},
        {-kFlat, 0},
        {kFlat, 0},
        {kFlat, -30},
        {kFlat, -60},
        {kFlat, -90},
    }};
    const std::array<QVector2D, 4> edgeCentres{{{kFlat, kFlat}, {-kFlat, kFlat}, {-kFlat, -kFlat}, {kFlat, -kFlat}}};

    MeshBuilder b;
    std::vector<std::vector<quint32>> rows;
    for (const Ring& ring : rings) {
        const QVector2D up = MeshBuilder::direction(ring.elevation);
        const float horizontal = up.x();
        const float vertical = -up.y();
        std::vector<quint32> row;
        for (int edge = 0; edge < 4; ++edge) {
            quint32 pole = 0;
            for (int step = 0; step < 4; ++step) {
                const QVector2D around = MeshBuilder::direction(edge * 90 + step * 30);
                const QVector3D normal(horizontal * around.x(), vertical, horizontal * around.y());
                const QVector3D position(edgeCentres[size_t(edge)].x() + kRound * normal.x(),
                                         ring.centreY + kRound * normal.y(),
                                         edgeCentres[size_t(edge)].y() + kRound * normal.z());
                if (horizontal == 0.0f) {
                    if (step == 0)
                        pole = b.addVertex(position, normal, roundedBoxTexCoord(position, normal));
                    row.push_back(pole);
                } else {
                    row.push_back(b.addVertex(position, normal, roundedBoxTexCoord(position, normal)));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    for (size_t r = 0; r + 1 < rows.size(); ++r)
        b.addStrip(rows[r], rows[r + 1], true);
    // The flat top and bottom faces span the four corners of the end rings.
    for (const auto& row : {rows.front(), rows.back()}) {
        b.addTriangle(row[0], row[4], row[8]);
        b.addTriangle(row[0], row[8], row[12]);
    }
    return b.build();
}

Mesh makeCylinder()
{
    using P = MeshBuilder::ProfilePoint;
    MeshBuilder b;
    b.addLathe(
        {
            {P{0, -0.5f, {0, -1}}, P{0.5f, -0.5f, {0, -1}}},
            {P{0.5f, -0.5f, {1, 0}}, P{0.5f, 0.5f, {1, 0}}},
            {P{0.5f, 0.5f, {0, 1}}, P{0, 0.5f, {0, 1}}},
        },
        12, {0, 1, 0}, {1, 0, 0});
    return b.build();
}

std::shared_ptr<const Mesh> box()
{
    static const auto mesh = std::make_shared<const Mesh>(makeBox());
    return mesh;
}

std::shared_ptr<const Mesh> roundedBox()
{
    static const auto mesh = std::make_shared<const Mesh>(makeRoundedBox());
    return mesh;
}

std::shared_ptr<const Mesh> cylinder()
{
    static const auto mesh = std::make_shared<const Mesh>(makeCylinder());
    return mesh;
}

} // namespace ui::primitives
