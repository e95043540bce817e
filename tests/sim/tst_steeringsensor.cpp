// The steering-angle sensor: rounding, the angle text, the frame data and the reset button.

#include <QtTest>

#include "sim/busframe.h"
#include "sim/headlessform.h"
#include "sim/steeringsensor.h"
#include "simtest.h"

using namespace sim;

// Checks how a dial value becomes a rounded angle, its text and the frame data, first through
// sensorFrame() alone and then through the form's changeranglevolant(). addFrameRows() feeds both
// tests from one table, so the function and the handler are held to the same results. The reset
// tests click boutonvolant from different dial positions and read the form's log to see whether
// the dial's update ran inside the click.
class TestSteeringSensor : public QObject
{
    Q_OBJECT
private slots:
    void angleTextAndFrameData_data();
    void angleTextAndFrameData();
    void updateThroughTheDial_data();
    void updateThroughTheDial();
    void resetAfterATurn();
    void resetAtZeroRunsNoUpdate();
    void resetFromAFraction();
};

namespace {
// Dial values with the rounded angle, angle text and frame data they give; -180 itself reaches
// the frame but the dial never holds it (it holds 180).
void addFrameRows(bool withMinus180)
{
    QTest::addColumn<float>("dial");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QString>("angleText");
    QTest::addColumn<QString>("data");

    // clang-format off
    QTest::newRow("0") << 0.0f << 0.0 << "0°" << "00000007DB00";
    QTest::newRow("1") << 1.0f << 1.0 << "1°" << "000A0007DB00";
    // The angle bytes are ten times the rounded angle in two's complement, high byte first: 1
    // gives 10, or 000A, and -1 gives -10, or FFF6.
    QTest::newRow("-1") << -1.0f << -1.0 << "-1°" << "FFF60007DB00";
    // Halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, and 3.5 gives 4.
    // Rounding halves away from zero would fail here and at 2.5.
    QTest::newRow("0.5") << 0.5f << 0.0 << "0°" << "00000007DB00";
    QTest::newRow("1.5") << 1.5f << 2.0 << "2°" << "00140007DB00";
    QTest::newRow("2.5") << 2.5f << 2.0 << "2°" << "00140007DB00";
    QTest::newRow("3.5") << 3.5f << 4.0 << "4°" << "00280007DB00";
    QTest::newRow("-0.5") << -0.5f << 0.0 << "0°" << "00000007DB00";
    QTest::newRow("-1.5") << -1.5f << -2.0 << "-2°" << "FFEC0007DB00";
    QTest::newRow("45.4") << 45.4f << 45.0 << "45°" << "01C20007DB00";
    QTest::newRow("45.5") << 45.5f << 46.0 << "46°" << "01CC0007DB00";
    QTest::newRow("-90") << -90.0f << -90.0 << "-90°" << "FC7C0007DB00";
    QTest::newRow("90") << 90.0f << 90.0 << "90°" << "03840007DB00";
    QTest::newRow("179.5") << 179.5f << 180.0 << "180°" << "07080007DB00";
    QTest::newRow("179.6") << 179.6f << 180.0 << "180°" << "07080007DB00";
    QTest::newRow("180") << 180.0f << 180.0 << "180°" << "07080007DB00";
    QTest::newRow("-179.5") << -179.5f << -180.0 << "-180°" << "F8F80007DB00";
    // clang-format on
    if (withMinus180)
        // clang-format off
        QTest::newRow("-180") << -180.0f << -180.0 << "-180°" << "F8F80007DB00";
    // The if above has no braces and guards the -180 row alone, so this row and the next are added
    // for both tests.
    QTest::newRow("-179.9") << -179.9f << -180.0 << "-180°" << "F8F80007DB00";
    QTest::newRow("-0.3") << -0.3f << 0.0 << "0°" << "00000007DB00";
    // clang-format on
}
} // namespace

void TestSteeringSensor::angleTextAndFrameData_data() { addFrameRows(true); }

void TestSteeringSensor::angleTextAndFrameData()
{
    QFETCH(float, dial);
    QFETCH(double, angle);
    QFETCH(QString, angleText);
    QFETCH(QString, data);

    const SensorFrame f = sensorFrame(dial);
    QCOMPARE(f.angle, angle);
    // The comparison above takes -0.0 as equal to 0.0, so the sign bit is checked by itself. The
    // -0.5 and -0.3 rows reach zero from below and are the ones that could leave it set.
    QVERIFY(!std::signbit(f.angle) || f.angle < 0); // never a negative zero
    QCOMPARE(q(f.angleText), angleText);
    QCOMPARE(q(hexText(f.data)), data);
}

// The handler reads the dial, writes angle1, then the angle text, then the data text; running it
// again with the same value gives the same outputs.
void TestSteeringSensor::updateThroughTheDial_data() { addFrameRows(false); }

void TestSteeringSensor::updateThroughTheDial()
{
    QFETCH(float, dial);
    QFETCH(double, angle);
    QFETCH(QString, angleText);
    QFETCH(QString, data);

    HeadlessForm form;
    // The dial is set before logging starts, so the log holds only the two direct calls below.
    form.setDialValue(Widget::rotationvolant, dial);
    form.logging = true;
    for (int run = 0; run < 2; ++run) {
        form.changeranglevolant();
        QCOMPARE(form.angle1, angle);
        QCOMPARE(q(form.widget(Widget::angle).text), angleText);
        QCOMPARE(q(form.widget(Widget::hexa).text), data);
    }
    const QStringList once = {"> changeranglevolant", "text angle " + angleText, "text hexa " + data,
                              "< changeranglevolant"};
    // The second run must write both texts again although they have not changed; a handler that
    // skipped equal values would log fewer entries.
    QCOMPARE(qlist(form.log), once + once);
}

void TestSteeringSensor::resetAfterATurn()
{
    HeadlessForm form;
    form.dragDial(Widget::rotationvolant, 37.0f);
    QCOMPARE(form.angle1, 37.0);
    QCOMPARE(form.rotation(Node::volant, Axis::Y).held, 37.0f);

    form.logging = true;
    // Both texts appear twice in the log: once from the update that the dial's change runs, and
    // once from the click itself after it has turned the wheel back.
    form.boutonvolantClick();
    // The dial's change runs the update inside the click, before the wheel is set.
    QCOMPARE(qlist(form.log),
             QStringList({"> boutonvolantClick", "dial rotationvolant 0", "> changeranglevolant", "text angle 0°",
                          "text hexa 00000007DB00", "< changeranglevolant", "rotation volant Y 0", "text angle 0°",
                          "text hexa 00000007DB00", "< boutonvolantClick"}));
    QCOMPARE(form.dialValue(Widget::rotationvolant), 0.0f);
    QCOMPARE(form.angle1, 0.0);
    QCOMPARE(form.rotation(Node::volant, Axis::Y).held, 0.0f);
}

// With the dial already at 0 the click changes nothing on it, so no update runs, and the click's
// own writes must put the texts right.
void TestSteeringSensor::resetAtZeroRunsNoUpdate()
{
    HeadlessForm form;
    // Both read-outs are spoilt first, so that the right texts at the end can only come from the
    // click.
    form.setText(Widget::angle, "typed by a student");
    form.setText(Widget::hexa, "");
    form.logging = true;
    form.boutonvolantClick();
    QVERIFY(!handlerTrace(form.log).contains("> changeranglevolant"));
    QCOMPARE(q(form.widget(Widget::angle).text), QString("0°"));
    QCOMPARE(q(form.widget(Widget::hexa).text), QString("00000007DB00"));
    QCOMPARE(form.angle1, 0.0);
}

// 0.3 already reads as 0°, but the dial itself holds 0.3, so going back to 0 is a change and the
// update runs inside the click, unlike in the test above.
void TestSteeringSensor::resetFromAFraction()
{
    HeadlessForm form;
    form.dragDial(Widget::rotationvolant, 0.3f);
    QCOMPARE(q(form.widget(Widget::angle).text), QString("0°"));
    form.logging = true;
    form.boutonvolantClick();
    QCOMPARE(
        handlerTrace(form.log),
        QStringList({"> boutonvolantClick", "> changeranglevolant", "< changeranglevolant", "< boutonvolantClick"}));
    QCOMPARE(form.dialValue(Widget::rotationvolant), 0.0f);
    QCOMPARE(q(form.widget(Widget::hexa).text), QString("00000007DB00"));
}

QTEST_APPLESS_MAIN(TestSteeringSensor)
#include "tst_steeringsensor.moc"
