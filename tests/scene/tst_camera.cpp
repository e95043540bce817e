// The camera rig's view and projection, and where the stored design lands on the screen.
#include "app/unit2scene.h"
#include "ui/scene/camerarig.h"

#include <QTest>

using ui::Axis;
using ui::CameraRig;

namespace {

// The design's client area; its centre, (512, 263.5), is where a point straight ahead of the eye
// lands.
const QSizeF kClient(1024, 527);

// Compares by distance, so the tolerance bounds the error of all three components together.
bool near(const QVector3D& a, const QVector3D& b, float tolerance) { return (a - b).length() < tolerance; }

QString text(const QVector3D& v) { return QStringLiteral("(%1, %2, %3)").arg(v.x()).arg(v.y()).arg(v.z()); }

} // namespace

// Each test builds its own rig, and its own scene where it needs one, so a turn made in one test
// can't reach another.
class TestCamera : public QObject
{
    Q_OBJECT

private slots:
    void rigPlacesTheEyeAboveTheViewer();
    void viewCoordinatesPutTheSceneInFrontAtNegativeZ();
    void depthRunsFromNearToFar();
    void glProjectionKeepsTheSameWindowDepth();
    void aspectRatio_data();
    void aspectRatio();
    void widerWindowShowsMoreAtTheSides();
    void designAtZero();
    void lampCentresAt180_data();
    void lampCentresAt180();
};

// The tilt of 340 degrees is 20 degrees back from a full turn. The eye sits 20 units from the
// origin: 20 * sin 20° = 6.8404 up (-Y) and 20 * cos 20° = 18.7939 toward the viewer (-Z). Forward
// is the opposite direction at unit length, so the origin lies on the line of sight.
void TestCamera::rigPlacesTheEyeAboveTheViewer()
{
    CameraRig rig;
    QCOMPARE(rig.tilt().angle(Axis::X), 340.f);
    QVERIFY2(near(rig.eye(), {0, -6.8404f, -18.7939f}, 1e-3f), qPrintable(text(rig.eye())));
    QVERIFY(near(rig.forward(), {0, 0.3420f, 0.9397f}, 1e-4f));
    QVERIFY(near(rig.right(), {1, 0, 0}, 1e-6f));
    QVERIFY(near(rig.down(), {0, 0.9397f, -0.3420f}, 1e-4f));
    // The expected depth is the projection's own z, so this line checks only the pixel position.
    QVERIFY(near(rig.project({0, 0, 0}, kClient), {512, 263.5f, rig.project({0, 0, 0}, kClient).z()}, 1e-3f));
}

void TestCamera::viewCoordinatesPutTheSceneInFrontAtNegativeZ()
{
    CameraRig rig;
    const QMatrix4x4 view = rig.viewMatrix();
    // The origin is 20 units straight ahead.
    QVERIFY(near(view.map({0, 0, 0}), {0, 0, -20}, 1e-4f));
    // World +X is view right, and world up (-Y) is mostly view up.
    QVERIFY(view.mapVector({1, 0, 0}).x() > 0.999f);
    // The tilt leaves cos 20° = 0.94 of world up along view up, hence the bound of 0.9.
    QVERIFY(view.mapVector({0, -1, 0}).y() > 0.9f);
    // Further into the scene (+Z) is further from the camera.
    QVERIFY(view.map({0, 0, 10}).z() < view.map({0, 0, 0}).z());
}

// Window depth is 0 on the near plane and 1 on the far plane, measured here along the line of
// sight; the origin, 20 units ahead, must fall strictly between.
void TestCamera::depthRunsFromNearToFar()
{
    CameraRig rig;
    const QVector3D e = rig.eye(), f = rig.forward();
    QVERIFY(std::abs(rig.project(e + f * CameraRig::kNear, kClient).z()) < 1e-5f);
    QVERIFY(std::abs(rig.project(e + f * CameraRig::kFar, kClient).z() - 1) < 1e-4f);
    const float mid = rig.project(e + f * 20, kClient).z();
    QVERIFY(mid > 0 && mid < 1);
}

void TestCamera::glProjectionKeepsTheSameWindowDepth()
{
    CameraRig rig;
    for (const QVector3D p : {QVector3D(1, 2, 3), QVector3D(-4, -1, 12), QVector3D(0.5f, 0, -9)}) {
        const QVector4D v = rig.viewMatrix() * QVector4D(p, 1);
        const QVector3D ours = (CameraRig::projectionMatrix(kClient) * v).toVector3DAffine();
        const QVector3D gl = (CameraRig::glProjectionMatrix(kClient) * v).toVector3DAffine();
        // OpenGL's clip depth runs from -1 to 1, so it is halved and shifted to 0 to 1 before
        // comparing: -1 becomes 0 and 1 stays 1. x and y must agree unchanged.
        QVERIFY(near(QVector3D(gl.x(), gl.y(), (gl.z() + 1) / 2), ours, 1e-5f));
    }
}

void TestCamera::aspectRatio_data()
{
    QTest::addColumn<QSizeF>("client");
    QTest::addColumn<float>("aspect");
    QTest::newRow("design") << QSizeF(1024, 527) << 1.9431f;
    QTest::newRow("zero height") << QSizeF(1024, 0) << 1.f;
    QTest::newRow("zero width") << QSizeF(0, 527) << 1.f;
    // A default QSizeF is -1 x -1, so this row covers negative sides as well as zero ones.
    QTest::newRow("empty") << QSizeF() << 1.f;
}

void TestCamera::aspectRatio()
{
    QFETCH(QSizeF, client);
    QFETCH(float, aspect);
    QVERIFY(std::abs(CameraRig::aspectRatio(client) - aspect) < 1e-4f);
    // Every entry of the projection stays finite.
    const QMatrix4x4 p = CameraRig::projectionMatrix(client);
    // A ratio of 0 or infinity would put infinities or NaN into the matrix, and from there into
    // every projected point.
    for (int i = 0; i < 16; ++i)
        QVERIFY(std::isfinite(p.constData()[i]));
}

// The scale follows the height alone: at twice the width a point keeps its y and its distance in
// pixels from the centre column, which moves from 512 to 1024. The added width therefore shows
// more of the scene instead of stretching it.
void TestCamera::widerWindowShowsMoreAtTheSides()
{
    CameraRig rig;
    const QSizeF wide(2048, 527);
    for (const QVector3D p : {QVector3D(3, -2, 4), QVector3D(-6, 1, 0)}) {
        const QVector3D a = rig.project(p, kClient);
        const QVector3D b = rig.project(p, wide);
        QVERIFY(std::abs(a.y() - b.y()) < 1e-3f);
        QVERIFY(std::abs((a.x() - 512) - (b.x() - 1024)) < 1e-3f);
    }
}

// The empty picture is enough here, since only positions are checked. Mapping a node's zero vector
// through its world transform gives the node's own origin, here the wheel's.
void TestCamera::designAtZero()
{
    Unit2Scene design{QImage()};
    CameraRig rig;
    const QVector3D wheel = rig.project(design.volant->worldTransform().map(QVector3D()), kClient);
    QVERIFY2(std::abs(wheel.x() - 512) < 0.05f && std::abs(wheel.y() - 232.5f) < 0.1f, qPrintable(text(wheel)));

    // The picture panel spans about x 266..758 and y 81..277.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // The panel is flat and its unit shape reaches 0.5 each way, so its four projected corners
    // give its extent on the screen. The expected x range lies evenly about the centre column: 512
    // - 246 and 512 + 246.
    for (float x : {-0.5f, 0.5f}) {
        for (float y : {-0.5f, 0.5f}) {
            const QVector3D p = rig.project(design.tableaudebord->geometryTransform().map({x, y, 0}), kClient);
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
    }
    const QString span = QStringLiteral("x %1..%2 y %3..%4").arg(minX).arg(maxX).arg(minY).arg(maxY);
    QVERIFY2(std::abs(minX - 266) < 1.5f && std::abs(maxX - 758) < 1.5f, qPrintable(span));
    QVERIFY2(std::abs(minY - 81) < 1.5f && std::abs(maxY - 277) < 1.5f, qPrintable(span));
}

// Lamps are looked up by node name, and x is the expected pixel column after the half turn: the
// dipped beam 44 pixels left of the centre, the other two 60 and 152 pixels right of it.
void TestCamera::lampCentresAt180_data()
{
    QTest::addColumn<QString>("lamp");
    QTest::addColumn<float>("x");
    QTest::newRow("dipped beam") << "lampecroisement" << 468.f;
    QTest::newRow("main beam") << "lamperoute" << 572.f;
    QTest::newRow("position light") << "lampe" << 664.f;
}

void TestCamera::lampCentresAt180()
{
    QFETCH(QString, lamp);
    QFETCH(float, x);
    Unit2Scene design{QImage()};
    // The half turn brings the lighting mock-up to the front; it has to come before the lamp's
    // world transform is read, which includes the turn of `axe`.
    design.axe->setRotationAngle(Axis::Y, 180);
    CameraRig rig;
    const QVector3D p = rig.project(design.root->find(lamp)->worldTransform().map(QVector3D()), kClient);
    QVERIFY2(std::abs(p.x() - x) < 1 && std::abs(p.y() - 232) < 1, qPrintable(text(p)));
}

// No application object is created: the tests compute transforms and open no window.
QTEST_APPLESS_MAIN(TestCamera)
#include "tst_camera.moc"
