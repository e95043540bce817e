// The rotation rule and the node transforms built on it.
#include "ui/scene/lightmaterial.h"
#include "ui/scene/node.h"
#include "ui/scene/rotationangles.h"

#include <QTest>

#include <cmath>
#include <vector>

using ui::Axis;
using ui::Node;
using ui::RotationAngles;

Q_DECLARE_METATYPE(ui::Axis)

namespace {

// Two quaternions give the same rotation when they are equal up to sign.
bool sameRotation(const QQuaternion& a, const QQuaternion& b, float tolerance = 1e-5f)
{
    const float d = std::abs(QQuaternion::dotProduct(a.normalized(), b.normalized()));
    return std::abs(1.0f - d) < tolerance;
}

QQuaternion q(Axis axis, float degrees)
{
    const QVector3D v = axis == Axis::X ? QVector3D(1, 0, 0)
        : axis == Axis::Y               ? QVector3D(0, 1, 0)
                                        : QVector3D(0, 0, 1);
    return QQuaternion::fromAxisAndAngle(v, degrees);
}

bool fuzzyPoint(const QVector3D& a, const QVector3D& b, float tolerance = 1e-4f)
{
    return (a - b).length() < tolerance;
}

} // namespace

class TestRotation : public QObject
{
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
    void refusesValuesThatAreNotFinite();
    void turnsAboutItsOwnAxis();
    void backToZeroIsExactlyTheIdentity();
    void backToTheStartAngleIsExactlyTheStartOrientation();
    void nodeEndingWholeTurnsFromZeroKeepsItsSavedAngle();
    void loadAppliesAnglesThenStoredOrientation();
    void parseStoredOrientation_data();
    void parseStoredOrientation();
    void localAndWorldTransforms();
    void zeroScaleFlattensWithoutBreakingTheTree();
    void changesReachTheRootCallback();
    void modelOwnsOneMeshShapeThatCarriesItsMaterial();
};

void TestRotation::rule_data()
{
    QTest::addColumn<QVector3D>("design");          // loaded angles
    QTest::addColumn<std::vector<float>>("writes"); // successive writes to Y
    QTest::addColumn<bool>("lastTurned");
    QTest::addColumn<float>("holds");   // Y component afterwards
    QTest::addColumn<float>("saved");   // saved Y afterwards
    QTest::addColumn<float>("netTurn"); // orientation = design x Q(Y, netTurn)

    QTest::newRow("0 to 30") << QVector3D() << std::vector<float>{30} << true << 30.f << 30.f << 30.f;
    QTest::newRow("30 then -30: d = 300")
        << QVector3D() << std::vector<float>{30, -30} << true << 330.f << -30.f << -30.f;
    QTest::newRow("same value again") << QVector3D() << std::vector<float>{30, 30} << false << 30.f << 30.f << 30.f;
    QTest::newRow("reduced value written back")
        << QVector3D() << std::vector<float>{30, -30, 330} << false << 330.f << -30.f << -30.f;
    QTest::newRow("360 turns nothing") << QVector3D() << std::vector<float>{360} << false << 360.f << 0.f << 0.f;
    QTest::newRow("360 then 0 turns nothing")
        << QVector3D() << std::vector<float>{360, 0} << false << 0.f << 0.f << 0.f;
    QTest::newRow("725 turns 5") << QVector3D() << std::vector<float>{725} << true << 5.f << 725.f << 5.f;
    QTest::newRow("-725 turns 355") << QVector3D() << std::vector<float>{-725} << true << 355.f << -725.f << -5.f;
    QTest::newRow("whole turn after rounding")
        << QVector3D() << std::vector<float>{-1e-6f} << false << -1e-6f << 0.f << 0.f;
    QTest::newRow("design 180: 180 does nothing")
        << QVector3D(0, 180, 0) << std::vector<float>{180} << false << 180.f << 180.f << 0.f;
    QTest::newRow("design 180: -90 gives 270")
        << QVector3D(0, 180, 0) << std::vector<float>{-90} << true << 270.f << -90.f << 90.f;
    QTest::newRow("design 240 X: 45 then 0 restores")
        << QVector3D(240, 0, 0) << std::vector<float>{45, 0} << true << 0.f << 0.f << 0.f;
    QTest::newRow("many steps: only the last counts")
        << QVector3D(240, 0, 0) << std::vector<float>{10, 170, -95, 400, 12.5f} << true << 12.5f << 12.5f << 12.5f;
}

void TestRotation::rule()
{
    QFETCH(QVector3D, design);
    QFETCH(std::vector<float>, writes);
    QFETCH(bool, lastTurned);
    QFETCH(float, holds);
    QFETCH(float, saved);
    QFETCH(float, netTurn);

    RotationAngles r;
    r.load(design);
    const QQuaternion start = r.orientation();
    bool turned = false;
    for (float v : writes)
        turned = r.set(Axis::Y, v);

    QCOMPARE(turned, lastTurned);
    QCOMPARE(r.angle(Axis::Y), holds);
    QCOMPARE(r.savedAngles().y(), saved);
    QVERIFY2(sameRotation(r.orientation(), start * q(Axis::Y, netTurn)),
             qPrintable(QStringLiteral("orientation %1 %2 %3 %4")
                            .arg(r.orientation().x())
                            .arg(r.orientation().y())
                            .arg(r.orientation().z())
                            .arg(r.orientation().scalar())));
    QVERIFY(qFuzzyCompare(r.orientation().length(), 1.0f));
}

void TestRotation::refusesValuesThatAreNotFinite()
{
    RotationAngles r;
    r.set(Axis::Y, 30);
    QVERIFY(!r.set(Axis::Y, std::nanf("")));
    QVERIFY(!r.set(Axis::Y, INFINITY));
    QCOMPARE(r.angle(Axis::Y), 30.f);
    QVERIFY(sameRotation(r.orientation(), q(Axis::Y, 30)));
}

void TestRotation::turnsAboutItsOwnAxis()
{
    // A wheel tilted 240 degrees about X spins about its own (tilted) Y axis: the new turn acts
    // first, so the design orientation is applied after it.
    RotationAngles r;
    r.load({240, 0, 0});
    r.set(Axis::Y, 30);
    QVERIFY(sameRotation(r.orientation(), q(Axis::X, 240) * q(Axis::Y, 30)));
    QVERIFY(!sameRotation(r.orientation(), q(Axis::Y, 30) * q(Axis::X, 240)));
    // The tilted axis itself does not move.
    const QVector3D column = q(Axis::X, 240).rotatedVector({0, 1, 0});
    QVERIFY(fuzzyPoint(r.orientation().rotatedVector({0, 1, 0}), column));
    // Seen from the viewer (looking along +Z with +Y down), a positive angle turns the wheel's
    // face counter-clockwise: the rim point on the wheel's +X moves up the screen (-Y).
    const QVector3D before = q(Axis::X, 240).rotatedVector({1, 0, 0});
    const QVector3D after = r.orientation().rotatedVector({1, 0, 0});
    QVERIFY(after.y() < before.y());
}

void TestRotation::backToZeroIsExactlyTheIdentity()
{
    RotationAngles r;
    for (float v : {13.f, 77.5f, -123.25f, 0.f})
        r.set(Axis::Y, v);
    QCOMPARE(r.angles(), QVector3D());
    QCOMPARE(r.savedAngles(), QVector3D());
    QCOMPARE(r.orientation(), QQuaternion());
}

// A wheel dragged through many angles and set back to its start angle (the reset) is in its
// stored orientation exactly, not in one rounded turn after another away from it; and a turn
// about another axis in between still counts.
void TestRotation::backToTheStartAngleIsExactlyTheStartOrientation()
{
    const QQuaternion stored(-0.499999910593033f, 0.866025447845459f, 0, 0);
    RotationAngles r;
    r.load({240, 0, 0}, stored);
    for (float v = 0; v <= 170; v += 3.7f)
        r.set(Axis::Y, v);
    for (float v = 170; v >= -175; v -= 6.1f)
        r.set(Axis::Y, v);
    QVERIFY(sameRotation(r.orientation(), stored * q(Axis::Y, r.savedAngles().y()), 1e-6f));
    r.set(Axis::Y, 0);
    QCOMPARE(r.orientation(), stored);

    r.set(Axis::Y, 45);
    r.set(Axis::X, 250); // 10 more about the turned X axis
    r.set(Axis::Y, 0);
    QVERIFY(sameRotation(r.orientation(), stored * q(Axis::Y, 45) * q(Axis::X, 10) * q(Axis::Y, 315)));
    QVERIFY(!sameRotation(r.orientation(), stored * q(Axis::X, 10)));
}

// The node rebuilds its transform inside the rule, before the component takes its reduced value:
// a write that ends on 0 once reduced (360 after 30) is not an all-zero reset.
void TestRotation::nodeEndingWholeTurnsFromZeroKeepsItsSavedAngle()
{
    Node node(Node::Kind::Pivot);
    node.setRotationAngle(Axis::Y, 30);
    QVERIFY(node.setRotationAngle(Axis::Y, 360));
    QCOMPARE(node.rotationAngle(Axis::Y), 0.f);
    QCOMPARE(node.savedAngles().y(), 360.f);
    QVERIFY(sameRotation(node.orientation(), q(Axis::Y, 0)));
    // A later rebuild with every component at 0 does reset it.
    node.setPosition({1, 0, 0});
    QCOMPARE(node.savedAngles().y(), 0.f);
}

void TestRotation::loadAppliesAnglesThenStoredOrientation()
{
    const QQuaternion stored(-0.99619472026825f, 0.0871557742357254f, 0, 0);
    RotationAngles r;
    r.set(Axis::Z, 50); // whatever came before is forgotten
    r.load({350, 0, 0}, stored);
    QCOMPARE(r.angles(), QVector3D(350, 0, 0));
    QCOMPARE(r.savedAngles(), QVector3D(350, 0, 0));
    QCOMPARE(r.orientation(), stored);
    QVERIFY(sameRotation(stored, q(Axis::X, 350)));

    r.load({0, 180, 0});
    QVERIFY(sameRotation(r.orientation(), q(Axis::Y, 180)));
    QCOMPARE(r.angle(Axis::Y), 180.f);
}

void TestRotation::parseStoredOrientation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QQuaternion>("expected");
    QTest::newRow("lamp") << "(0.70710676908493,0,0,0.70710676908493)" << true
                          << QQuaternion(0.70710676908493f, 0.70710676908493f, 0, 0);
    QTest::newRow("negative real part") << "(0.866025447845459,0,0,-0.499999910593033)" << true
                                        << QQuaternion(-0.499999910593033f, 0.866025447845459f, 0, 0);
    QTest::newRow("spaces") << " ( 0 , 1 , 0 , 0 ) " << true << QQuaternion(0, 0, 1, 0);
    QTest::newRow("three parts") << "(0,1,0)" << false << QQuaternion();
    QTest::newRow("no parentheses") << "0,1,0,0" << false << QQuaternion();
    QTest::newRow("not a number") << "(0,a,0,1)" << false << QQuaternion();
    QTest::newRow("decimal comma") << "(0,0,0;5,1)" << false << QQuaternion();
    QTest::newRow("all zero") << "(0,0,0,0)" << false << QQuaternion();
    QTest::newRow("empty") << "" << false << QQuaternion();
}

void TestRotation::parseStoredOrientation()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QQuaternion, expected);
    const auto parsed = RotationAngles::parseStoredOrientation(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, expected);
}

void TestRotation::localAndWorldTransforms()
{
    Node parent(Node::Kind::Box);
    parent.setPosition({1, 2, 3});
    parent.setScale({2, 2, 2});
    parent.setRotationAngle(Axis::Y, 90);
    auto* child = parent.addChild(std::make_unique<Node>(Node::Kind::Box));
    child->setPosition({1, 0, 0});
    child->setScale({1, 3, 1});
    child->setSize({4, 1, 1});

    // Scale, then rotate, then translate: 90 about Y takes +X to -Z.
    QVERIFY(fuzzyPoint(parent.localTransform().map({1, 0, 0}), {1, 2, 1}));
    // The parent's scale and rotation act on the child's position and size.
    QVERIFY(fuzzyPoint(child->worldTransform().map({0, 0, 0}), {1, 2, 1}));
    QVERIFY(fuzzyPoint(child->worldTransform().map({0, 1, 0}), {1, 8, 1}));
    // Width, Height and Depth scale the geometry only.
    QVERIFY(fuzzyPoint(child->geometryTransform().map({0.5f, 0, 0}), {1, 2, -3}));
    QVERIFY(fuzzyPoint(child->worldTransform().map({0.5f, 0, 0}), {1, 2, 0}));
}

void TestRotation::zeroScaleFlattensWithoutBreakingTheTree()
{
    Node n(Node::Kind::Box);
    n.setScale({16, 6.5f, 0});
    QVERIFY(fuzzyPoint(n.worldTransform().map({0.5f, 0.5f, 0.5f}), {8, 3.25f, 0}));
    QVERIFY(!n.worldTransform().map({0.5f, 0.5f, 0.5f}).isNull());
}

void TestRotation::changesReachTheRootCallback()
{
    Node root(Node::Kind::Pivot);
    int calls = 0;
    root.setChangeCallback([&] { ++calls; });
    Node* a = root.addChild(std::make_unique<Node>(Node::Kind::Box));
    Node* b = a->addChild(std::make_unique<Node>(Node::Kind::Box));

    QVERIFY(b->setRotationAngle(Axis::Y, 30));
    QCOMPARE(calls, 1);
    QVERIFY(!b->setRotationAngle(Axis::Y, 30)); // nothing changed, nothing to redraw
    QVERIFY(!b->setRotationAngle(Axis::Y, 390));
    QCOMPARE(calls, 1);
    ui::LightMaterial m;
    b->setMaterial(&m);
    QCOMPARE(calls, 2);
    b->setMaterial(&m);
    QCOMPARE(calls, 2);
}

void TestRotation::modelOwnsOneMeshShapeThatCarriesItsMaterial()
{
    auto mesh = std::make_shared<const ui::Mesh>();
    auto model = Node::createModel(QStringLiteral("m"), mesh);
    QVERIFY(!model->geometry());
    QCOMPARE(model->meshCollection().size(), size_t(1));
    Node* shape = model->meshCollection().front();
    QCOMPARE(shape->parent(), model.get());
    QCOMPARE(shape->geometry(), mesh);
    QVERIFY(!shape->material());
    ui::LightMaterial m;
    model->setModelMaterial(&m);
    QCOMPARE(shape->material(), &m);
    QVERIFY(!model->material());
    QCOMPARE(shape->localTransform(), QMatrix4x4());
}

QTEST_APPLESS_MAIN(TestRotation)
#include "tst_rotation.moc"
