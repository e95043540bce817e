// The band's screen projection: flat at rest, mirrored at a half turn, edge-on at a quarter turn,
// and the eye at H / (2 tan 15°) in front of the client area's centre.

#include <QtTest>

#include "ui/form/screenband.h"

using ui::ScreenBand;

namespace {
QQuaternion aboutX(float degrees) { return QQuaternion::fromAxisAndAngle(1, 0, 0, degrees); }
constexpr QSize client(1024, 527);
constexpr int bottomTop = 527 - 140;
} // namespace

class TestScreenBand : public QObject
{
    Q_OBJECT
private slots:
    void atRestEveryPointLandsOnItsPixel_data();
    void atRestEveryPointLandsOnItsPixel();
    void halfTurnMirrorsTopToBottom();
    void quarterTurnsAreEdgeOn_data();
    void quarterTurnsAreEdgeOn();
    void perspective();
    void pointerMapsBackThroughTheTurn();
    void degenerateClientAreas_data();
    void degenerateClientAreas();
};

void TestScreenBand::atRestEveryPointLandsOnItsPixel_data()
{
    QTest::addColumn<float>("angle");
    QTest::newRow("0") << 0.0f;
    QTest::newRow("360") << 360.0f;
}

void TestScreenBand::atRestEveryPointLandsOnItsPixel()
{
    QFETCH(float, angle);
    QTransform t;
    QVERIFY(ScreenBand::projection(client, bottomTop, 140, aboutX(angle), &t));
    for (QPointF p : {QPointF(0, 0), QPointF(1023, 139), QPointF(512, 70), QPointF(30, 5)}) {
        const QPointF m = t.map(p);
        QVERIFY(qAbs(m.x() - p.x()) < 1e-3);
        QVERIFY(qAbs(m.y() - (p.y() + bottomTop)) < 1e-3);
    }
}

void TestScreenBand::halfTurnMirrorsTopToBottom()
{
    QTransform t;
    QVERIFY(ScreenBand::projection(client, bottomTop, 140, aboutX(180), &t));
    QVERIFY(qAbs(t.map(QPointF(100, 0)).y() - 527) < 1e-3);
    QVERIFY(qAbs(t.map(QPointF(100, 140)).y() - 387) < 1e-3);
    QVERIFY(qAbs(t.map(QPointF(100, 0)).x() - 100) < 1e-3);
}

void TestScreenBand::quarterTurnsAreEdgeOn_data()
{
    QTest::addColumn<float>("angle");
    QTest::newRow("90") << 90.0f;
    QTest::newRow("270") << 270.0f;
}

void TestScreenBand::quarterTurnsAreEdgeOn()
{
    QFETCH(float, angle);
    QTransform t;
    QVERIFY(!ScreenBand::projection(client, bottomTop, 140, aboutX(angle), &t));
}

// At a small positive turn the top edge comes toward the viewer: it is drawn wider than the
// window and the bottom edge narrower, each scaled about the client area's centre by D / (D + z).
void TestScreenBand::perspective()
{
    const float angle = 30.0f;
    QTransform t;
    QVERIFY(ScreenBand::projection(client, bottomTop, 140, aboutX(angle), &t));
    const double d = 527 / (2 * std::tan(qDegreesToRadians(15.0)));
    QVERIFY(qAbs(d - 983.4) < 0.05);

    const double rad = qDegreesToRadians(double(angle));
    for (double v : {0.0, 140.0, 35.0}) {
        const double y = v - 70;
        const double z = y * std::sin(rad);
        const double scale = d / (d + z);
        const QPointF expected(512 + (0 - 512) * scale, 263.5 + (457 + y * std::cos(rad) - 263.5) * scale);
        const QPointF got = t.map(QPointF(0, v));
        QVERIFY2(qAbs(got.x() - expected.x()) < 1e-3 && qAbs(got.y() - expected.y()) < 1e-3,
                 qPrintable(QString("v %1: got (%2, %3), expected (%4, %5)")
                                .arg(v)
                                .arg(got.x())
                                .arg(got.y())
                                .arg(expected.x())
                                .arg(expected.y())));
    }
    QVERIFY(t.map(QPointF(0, 0)).x() < 0);   // top edge nearer: wider than the window
    QVERIFY(t.map(QPointF(0, 140)).x() > 0); // bottom edge further: narrower
}

void TestScreenBand::pointerMapsBackThroughTheTurn()
{
    QTransform t;
    QVERIFY(ScreenBand::projection(client, bottomTop, 140, aboutX(150), &t));
    const QPointF bandPoint(210, 58);
    const QPointF onScreen = t.map(bandPoint);
    const QPointF back = t.inverted().map(onScreen);
    QVERIFY(qAbs(back.x() - bandPoint.x()) < 1e-3 && qAbs(back.y() - bandPoint.y()) < 1e-3);
}

void TestScreenBand::degenerateClientAreas_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("0 high") << QSize(1024, 0);
    QTest::newRow("tiny") << QSize(3, 2);
    QTest::newRow("0 x 0") << QSize(0, 0);
}

// Points never pass behind the eye, whatever the client area.
void TestScreenBand::degenerateClientAreas()
{
    QFETCH(QSize, size);
    for (float angle : {0.0f, 45.0f, 135.0f, 180.0f, 300.0f}) {
        QTransform t;
        QVERIFY(ScreenBand::projection(size, size.height() - 140, 140, aboutX(angle), &t));
        for (double v : {0.0, 140.0}) {
            const double w = t.m13() * 0 + t.m23() * v + t.m33();
            QVERIFY(w > 0);
        }
    }
}

QTEST_GUILESS_MAIN(TestScreenBand)
#include "tst_screenband.moc"
