// The generated meshes: extents, counts, normals, winding and the shapes' characteristic parts.
#include "ui/scene/mesh.h"
#include "app/modelmeshes.h"
#include "ui/scene/primitivemeshes.h"

#include <QTest>

#include <cmath>
#include <set>

using ui::Mesh;
using ui::Vertex;

namespace {

// Builds each generated mesh in memory and checks its vertices and indices against expected
// numbers, without drawing anything. Two data-driven tests share one table of meshes: a row
// supplies a name, makeMesh turns the name into a mesh, and the test compares extents or walks the
// triangles. The remaining tests build a single shape directly and check what is particular to it,
// such as a rounding or a dome. The tests share no state and can run in any order. Coordinates
// have +Y down and the viewer looking along +Z, so a front has negative z and a top has the
// smaller y.
QString text(const QVector3D& v)
{
    return QStringLiteral("(%1, %2, %3)").arg(v.x(), 0, 'f', 4).arg(v.y(), 0, 'f', 4).arg(v.z(), 0, 'f', 4);
}

// Any name without a branch here falls through to the lamp lens, so a new row in meshes_data needs
// its own branch as well.
Mesh makeMesh(const QString& name)
{
    if (name == "box")
        return ui::primitives::makeBox();
    if (name == "rounded box")
        return ui::primitives::makeRoundedBox();
    if (name == "cylinder")
        return ui::primitives::makeCylinder();
    if (name == "steering wheel")
        return modelmeshes::steeringWheel();
    if (name == "lamp housing")
        return modelmeshes::lampHousing();
    if (name == "lamp holder")
        return modelmeshes::lampHolder();
    return modelmeshes::lampLens();
}

// Distance from the coordinate axis through the origin (0 = x, 1 = y, 2 = z). The other two
// components are picked cyclically: axis 1 reads p[2] and p[0].
float radiusAbout(const QVector3D& p, int axis)
{
    const float a = p[(axis + 1) % 3], b = p[(axis + 2) % 3];
    return std::sqrt(a * a + b * b);
}

} // namespace

class TestGeometry : public QObject
{
    Q_OBJECT

private slots:
    void meshes_data() const;
    // Qt Test runs the slot named after a test plus "_data" before that test, so these one-line
    // forwards give both tests the same rows. A slot ending in "_data" is not run as a test
    // itself.
    void bounds_data() { meshes_data(); }
    void bounds();
    void normalsAndWinding_data() { meshes_data(); }
    void normalsAndWinding();
    void counts();
    void boxFacesAreFlatAndTextured();
    void roundedBoxGrid();
    void cylinderSidesAreSmoothAndEndsFlat();
    void steeringWheelShape();
    void lampHolderShape();
    void lampLensIsASphericalCap();
    void lampHousingOutline();
};

void TestGeometry::meshes_data() const
{
    // QFETCH finds columns by these names, and the types must match exactly. The bounds test
    // leaves "convex" unread.
    QTest::addColumn<QString>("mesh");
    QTest::addColumn<QList<float>>("min");
    QTest::addColumn<QList<float>>("max");
    QTest::addColumn<bool>("convex"); // every face looks away from the centre of the bounds
    const QList<float> low{-0.5f, -0.5f, -0.5f}, high{0.5f, 0.5f, 0.5f};
    QTest::newRow("box") << QStringLiteral("box") << low << high << true;
    QTest::newRow("rounded box") << QStringLiteral("rounded box") << low << high << true;
    QTest::newRow("cylinder") << QStringLiteral("cylinder") << low << high << true;
    // Not convex: the inner side of the ring-shaped rim faces the centre, so the outward check in
    // normalsAndWinding would fail there.
    QTest::newRow("steering wheel") << QStringLiteral("steering wheel") << QList<float>{-5, -2.9134f, -5}
                                    << QList<float>{5, 0.5906f, 4.1124f} << false;
    QTest::newRow("lamp housing") << QStringLiteral("lamp housing") << QList<float>{-6.6026f, -1.5215f, -1.5215f}
                                  << QList<float>{0, 0.537f, -0.5373f} << true;
    QTest::newRow("lamp holder") << QStringLiteral("lamp holder") << QList<float>{-1.9685f, -1.9685f, -0.3937f}
                                 << QList<float>{1.9685f, 1.9685f, 0} << true;
    QTest::newRow("lamp lens") << QStringLiteral("lamp lens") << QList<float>{-1.9685f, -0.3937f, -1.9685f}
                               << QList<float>{1.9685f, 0, 1.9685f} << true;
}

void TestGeometry::bounds()
{
    QFETCH(QString, mesh);
    QFETCH(QList<float>, min);
    QFETCH(QList<float>, max);
    const ui::Bounds b = makeMesh(mesh).bounds();
    // The expected corners are rounded to four decimals, which can put them off by at most 0.00005
    // per axis, or about 0.00009 in length. The tolerance of 0.0002 covers that.
    QVERIFY2((b.min - QVector3D(min[0], min[1], min[2])).length() < 2e-4f, qPrintable(text(b.min)));
    QVERIFY2((b.max - QVector3D(max[0], max[1], max[2])).length() < 2e-4f, qPrintable(text(b.max)));
}

void TestGeometry::normalsAndWinding()
{
    QFETCH(QString, mesh);
    QFETCH(bool, convex);
    const Mesh m = makeMesh(mesh);
    QVERIFY(m.triangleCount() > 0);
    for (const Vertex& v : m.vertices())
        QVERIFY2(std::abs(v.normal.length() - 1) < 1e-5f, qPrintable(text(v.position)));

    const ui::Bounds b = m.bounds();
    const QVector3D centre = (b.min + b.max) / 2;
    const auto& idx = m.indices();
    for (size_t t = 0; t < idx.size(); t += 3) {
        // The indices are checked before they are used to read the vertices below.
        QVERIFY(idx[t] < size_t(m.vertexCount()) && idx[t + 1] < size_t(m.vertexCount())
                && idx[t + 2] < size_t(m.vertexCount()));
        const Vertex& a = m.vertices()[idx[t]];
        const Vertex& bb = m.vertices()[idx[t + 1]];
        const Vertex& c = m.vertices()[idx[t + 2]];
        // For a front face with corners (-0.5, -0.5), (0.5, -0.5), (0.5, 0.5) in x and y, the
        // cross product is (0, 0, 1). The three normals add up to (0, 0, -3), so the dot product
        // is -3 and the triangle passes.
        const QVector3D cross = QVector3D::crossProduct(bb.position - a.position, c.position - a.position);
        QVERIFY2(cross.length() > 0, "a triangle of no area");
        // Front faces: the cross product points into the solid, against the normals.
        QVERIFY2(QVector3D::dotProduct(cross, a.normal + bb.normal + c.normal) < 0, qPrintable(text(a.position)));
        // The check above only shows that winding and normals agree, and would still pass if both
        // were flipped together. This one uses positions alone, so it catches that case.
        if (convex) {
            const QVector3D middle = (a.position + bb.position + c.position) / 3;
            QVERIFY2(QVector3D::dotProduct(cross, middle - centre) < 0, qPrintable(text(middle)));
        }
    }
}

void TestGeometry::counts()
{
    const Mesh box = ui::primitives::makeBox();
    // Six faces with four corners each: a corner is stored three times because each face needs its
    // own normal there.
    QCOMPARE(box.vertexCount(), 24);
    QCOMPARE(box.triangleCount(), 12);
    // Twelve segments give 24 side triangles, and 12 more for each of the two ends.
    QCOMPARE(ui::primitives::makeCylinder().triangleCount(), 48);
}

void TestGeometry::boxFacesAreFlatAndTextured()
{
    const Mesh box = ui::primitives::makeBox();
    int front = 0, back = 0;
    for (const Vertex& v : box.vertices()) {
        // Each vertex carries its face's normal: the axis on which it lies at +-0.5.
        const QVector3D n = v.normal;
        // Together with unit length, checked in normalsAndWinding, a component sum of 1 leaves
        // only normals along an axis.
        QVERIFY(std::abs(n.x()) + std::abs(n.y()) + std::abs(n.z()) == 1.0f);
        QCOMPARE(QVector3D::dotProduct(v.position, n), 0.5f);
        if (n.z() < 0) {
            ++front;
            QCOMPARE(v.texCoord, QVector2D(v.position.x() + 0.5f, v.position.y() + 0.5f));
        } else if (n.z() > 0) {
            ++back;
            // Seen from behind, +x is on the left, so u runs against x (x = 0.5 gives u = 0) and
            // the picture is not mirrored.
            QCOMPARE(v.texCoord, QVector2D(0.5f - v.position.x(), v.position.y() + 0.5f));
        }
    }
    QCOMPARE(front, 4);
    QCOMPARE(back, 4);
    // The picture's top row (v = 0) is at y = -0.5, the top on screen.
    for (const Vertex& v : box.vertices())
        if (v.normal.z() != 0 && v.texCoord.y() == 0)
            QCOMPARE(v.position.y(), -0.5f);
}

void TestGeometry::roundedBoxGrid()
{
    const Mesh mesh = ui::primitives::makeRoundedBox();
    // Across a vertical edge the coordinates step through 0.42 + 0.08 cos(theta) on a 30
    // degree grid.
    std::set<int> steps;
    for (const Vertex& v : mesh.vertices())
        if (v.normal.y() == 0.0f)
            for (int i : {0, 2})
                steps.insert(int(std::lround(std::abs(v.position[i]) * 10000)));
    // In ten-thousandths, theta = 0, 30, 60 and 90 degrees give 5000, 4893, 4600 and 4200. The
    // absolute value folds all four vertical edges onto these steps.
    QCOMPARE(steps, (std::set<int>{4200, 4600, 4893, 5000}));
    // Normals point out from the rounding: from the nearest point of the inner +-0.42 cube.
    for (const Vertex& v : mesh.vertices()) {
        QVector3D inner;
        // Clamping each component gives the nearest point of the inner cube: (0.5, 0.42, 0.42)
        // goes to (0.42, 0.42, 0.42), leaving an offset of (0.08, 0, 0).
        for (int i = 0; i < 3; ++i)
            inner[i] = std::clamp(v.position[i], -0.42f, 0.42f);
        const QVector3D out = v.position - inner;
        QVERIFY(std::abs(out.length() - 0.08f) < 1e-5f);
        QVERIFY((out.normalized() - v.normal).length() < 1e-4f);
    }
}

void TestGeometry::cylinderSidesAreSmoothAndEndsFlat()
{
    const Mesh mesh = ui::primitives::makeCylinder();
    std::set<int> angles;
    for (const Vertex& v : mesh.vertices()) {
        if (v.normal.y() == 0) {
            QVERIFY(std::abs(radiusAbout(v.position, 1) - 0.5f) < 1e-6f);
            // The normal points straight out from the axis at the vertex, not along the middle of
            // a flat facet, which is what makes the side shade smoothly.
            QVERIFY((v.normal * 0.5f - QVector3D(v.position.x(), 0, v.position.z())).length() < 1e-6f);
            // Adding 360 before the remainder keeps the value positive, so -30 becomes 330, and an
            // angle that rounds to 360 becomes 0.
            angles.insert(int(std::lround(std::atan2(v.position.z(), v.position.x()) * 180 / M_PI + 360)) % 360);
        } else {
            QCOMPARE(std::abs(v.normal.y()), 1.0f);
            QCOMPARE(v.position.y(), v.normal.y() * 0.5f);
        }
    }
    QCOMPARE(angles, (std::set<int>{0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}));
}

void TestGeometry::steeringWheelShape()
{
    const Mesh mesh = modelmeshes::steeringWheel();
    // The start values lie outside the wheel's z range, so the final comparisons fail if no vertex
    // falls in the strip.
    float maxZNearAxis = -10, minZNearAxis = 10;
    bool wideStep = false;
    for (const Vertex& v : mesh.vertices()) {
        const QVector3D p = v.position;
        if (std::abs(p.x()) < 2.2f && std::abs(p.y()) < 0.6f) {
            maxZNearAxis = std::max(maxZNearAxis, p.z());
            minZNearAxis = std::min(minZNearAxis, p.z());
        }
        // Below the rim only the hub and the column: the column narrows below y = -1.2598.
        if (p.y() < -1.2599f)
            QVERIFY2(radiusAbout(p, 1) < 0.3937f + 1e-4f, qPrintable(text(p)));
        else if (p.y() < -0.5907f)
            QVERIFY2(radiusAbout(p, 1) < 0.9843f + 1e-4f, qPrintable(text(p)));
        // The radius limits above are upper bounds only and would also pass with the wide section
        // absent. This requires a vertex on its lower edge.
        if (std::abs(p.y() + 1.2598f) < 1e-4f && std::abs(radiusAbout(p, 1) - 0.9843f) < 1e-4f)
            wideStep = true;
        // Above and below the rim's tube only the hub reaches.
        if (std::abs(p.y()) > 0.4725f && p.y() > -0.5906f) {
            // The hub's outline is an ellipse with e = 1 on the edge. The point x = 2, z = 1 gives
            // about 0.94 + 0.40 = 1.35 and would fail.
            const float e = (p.x() / 2.0576f) * (p.x() / 2.0576f) + (p.z() / 1.5748f) * (p.z() / 1.5748f);
            QVERIFY2(e <= 1.0001f, qPrintable(text(p)));
        }
    }
    // The rim is round on the -Z side and straight on the +Z side.
    QVERIFY(std::abs(minZNearAxis + 5) < 1e-4f);
    QVERIFY(std::abs(maxZNearAxis - 4.1124f) < 1e-4f);
    QVERIFY(wideStep);
}

void TestGeometry::lampHolderShape()
{
    const Mesh mesh = modelmeshes::lampHolder();
    for (const Vertex& v : mesh.vertices()) {
        const float r = radiusAbout(v.position, 2);
        // The front face is flat out to about 1.77, and the side is cylindrical only behind
        // z = -0.197.
        if (std::abs(v.position.z() + 0.3937f) < 1e-5f)
            QVERIFY(r < 1.771f);
        // Vertices at full radius may not reach further forward than this, which leaves the front
        // edge room for its rounding.
        if (r > 1.9685f - 1e-4f)
            QVERIFY(v.position.z() > -0.1971f);
        if (v.position.z() == 0.0f && v.normal.z() > 0.99f)
            QVERIFY(r <= 1.9685f + 1e-5f);
    }
}

void TestGeometry::lampLensIsASphericalCap()
{
    const Mesh mesh = modelmeshes::lampLens();
    // Radius of a sphere from a cap's base radius a and height h, from r² = a² + (r - h)²: (3.875
    // + 0.155) / 0.7874 is about 5.118.
    const double sphere = (1.9685 * 1.9685 + 0.3937 * 0.3937) / (2 * 0.3937);
    QVERIFY(std::abs(sphere - 5.12) < 0.01);
    // The centre is at y of about 4.724, which puts the dome's top at y = -0.3937 and its rim at y
    // = 0.
    const QVector3D centre(0, float(sphere - 0.3937), 0);
    int dome = 0;
    for (const Vertex& v : mesh.vertices()) {
        if (v.normal.y() > 0.999f) {
            QCOMPARE(v.position.y(), 0.0f); // the flat base
            continue;
        }
        ++dome;
        QVERIFY2(std::abs((v.position - centre).length() - float(sphere)) < 1e-4f, qPrintable(text(v.position)));
        QVERIFY(((v.position - centre).normalized() - v.normal).length() < 1e-4f);
    }
    // Ensures the loop really tested a finely divided dome and did not skip most vertices as base.
    QVERIFY(dome > 100);
}

void TestGeometry::lampHousingOutline()
{
    const Mesh mesh = modelmeshes::lampHousing();
    float highestNearMiddle = 10, leftEndTop = 10, leftEndBottom = -10;
    for (const Vertex& v : mesh.vertices()) {
        const QVector3D p = v.position;
        if (std::abs(p.x() + 3) < 0.3f)
            highestNearMiddle = std::min(highestNearMiddle, -p.y());
        // Only vertices within about 0.05 of the end at x = -6.6026 count.
        if (p.x() < -6.55f) {
            leftEndTop = std::min(leftEndTop, p.y());
            leftEndBottom = std::max(leftEndBottom, p.y());
        }
    }
    // The curved edge reaches y = 0.537 near x = -3; the left end is rounded about -1.52..-0.81.
    QVERIFY(std::abs(-highestNearMiddle - 0.537f) < 0.01f);
    QVERIFY2(leftEndTop > -1.5216f && leftEndBottom < -0.80f, qPrintable(QString::number(leftEndBottom)));
}

// Runs without an application object, so the mesh builders must not come to depend on one.
QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
