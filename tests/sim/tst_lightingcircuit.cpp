// The lighting switch: each position's lamps, state name, tell-tale, animation and frames, in the
// order the circuit applies them; and the lamps' side, which follows only the frames the bus
// delivers and catches up once it does again.

#include <QtTest>

#include "sim/headlessform.h"
#include "sim/lightingcircuit.h"
#include "sim/transmission.h"
#include "simtest.h"

using namespace sim;

Q_DECLARE_METATYPE(sim::BusFault)

namespace {

// The log's entries that act on the lamps' side: materials, tell-tales shown or hidden, their
// animations.
QStringList lampSide(const std::vector<std::string>& log)
{
    QStringList out;
    for (const QString& e : qlist(log)) {
        if (e.startsWith("material ") || e.startsWith("visible temoin") || e.startsWith("enable "))
            out << e;
    }
    return out;
}

// The lighting mock-up in front, the switch at `position`, the bus healthy.
void lightingAt(HeadlessForm& form, float position)
{
    form.check(Widget::choixeclairage);
    form.setSliderValue(Widget::positioneclairage, position);
}

} // namespace

class TestLightingCircuit : public QObject
{
    Q_OBJECT
private slots:
    void eachPositionAppliesItsEffectsInOrder_data();
    void eachPositionAppliesItsEffectsInOrder();
    void dippedToMainBeam();
    void animationsAreSwitchedOnOnce();
    void jumpStraightToMainBeam();
    void settingTheSamePositionRunsNothing();
    void onlyWholePositionsHaveARow();
    void lampsFollowOnlyDeliveredFrames_data();
    void lampsFollowOnlyDeliveredFrames();
    void lampsCatchUpWhenFramesGetThroughAgain_data();
    void lampsCatchUpWhenFramesGetThroughAgain();
};

void TestLightingCircuit::eachPositionAppliesItsEffectsInOrder_data()
{
    QTest::addColumn<float>("from");
    QTest::addColumn<float>("position");
    QTest::addColumn<QStringList>("effects");

    const auto row = [](QString lampe, QString croisement, QString route, QString name, QString shown,
                        QString animation, QString complete, QString simplified) {
        QStringList e = {"material lampe " + lampe, "material lampecroisement " + croisement,
                         "material lamperoute " + route, "text nomeclairage " + name};
        for (QString t : {"temoinveilleuse", "temoincroisement", "temoinroute"})
            e << "visible " + t + (t == shown ? " 1" : " 0");
        if (animation == "animationcroisement")
            e << "enable animationcroisement 1";
        e << "text hexa " + complete;
        if (animation == "animationroute")
            e << "enable animationroute 1";
        e << "text binaire " + simplified;
        return e;
    };
    QTest::newRow("0: off") << 2.0f << 0.0f
                            << row("couleurlampe", "couleurlampe", "couleurlampe", "Feux éteints", "", "", "0000000000",
                                   "1111110000000");
    QTest::newRow("1: position lights") << 0.0f << 1.0f
                                        << row("lampeallume", "couleurlampe", "couleurlampe", "feux de position",
                                               "temoinveilleuse", "", "4000080000", "1111110000100");
    QTest::newRow("2: dipped beam") << 0.0f << 2.0f
                                    << row("lampeallume", "lampeallume", "couleurlampe", "feux de croisement",
                                           "temoincroisement", "animationcroisement", "8000100000", "1111110001000");
    QTest::newRow("3: main beam") << 0.0f << 3.0f
                                  << row("lampeallume", "couleurlampe", "lampeallume", "feux de route", "temoinroute",
                                         "animationroute", "0800300000", "1111110010000");
}

void TestLightingCircuit::eachPositionAppliesItsEffectsInOrder()
{
    QFETCH(float, from);
    QFETCH(float, position);
    QFETCH(QStringList, effects);

    HeadlessForm form;
    form.setSliderValue(Widget::positioneclairage, from);
    form.logging = true;
    form.setSliderValue(Widget::positioneclairage, position);

    QStringList expected = {QString("slider positioneclairage %1").arg(position), "> positioneclairageChange"};
    expected << effects << "< positioneclairageChange";
    QCOMPARE(qlist(form.log), expected);
}

void TestLightingCircuit::dippedToMainBeam()
{
    HeadlessForm form;
    form.setSliderValue(Widget::positioneclairage, 2.0f);
    form.setSliderValue(Widget::positioneclairage, 3.0f);
    QCOMPARE(form.material(Model::lampe), Material::lampeallume);
    QCOMPARE(form.material(Model::lampecroisement), Material::couleurlampe);
    QCOMPARE(form.material(Model::lamperoute), Material::lampeallume);
    QVERIFY(!form.widget(Widget::temoincroisement).shown);
    QVERIFY(form.widget(Widget::temoinroute).shown);
    QVERIFY(!form.widget(Widget::temoinveilleuse).shown);
}

// The circuit only ever switches the tell-tale animations on: each visit to a beam asks for its
// animation once, and nothing ever switches one off (which would restart its cross-fade), so
// the flag, already true on a second visit, stays so.
void TestLightingCircuit::animationsAreSwitchedOnOnce()
{
    HeadlessForm form;
    form.logging = true;
    for (float p : {2.0f, 0.0f, 2.0f, 3.0f, 1.0f, 3.0f, 0.0f}) {
        form.log.clear();
        form.setSliderValue(Widget::positioneclairage, p);
        QStringList switched;
        for (const QString& e : qlist(form.log)) {
            if (e.startsWith("enable "))
                switched << e;
        }
        QStringList expected;
        if (p == 2.0f)
            expected << "enable animationcroisement 1";
        else if (p == 3.0f)
            expected << "enable animationroute 1";
        QVERIFY2(switched == expected, qPrintable(QString("at %1: %2").arg(p).arg(switched.join(", "))));
    }
    QVERIFY(form.animation(Animation::animationcroisement).enabled);
    QVERIFY(form.animation(Animation::animationroute).enabled);
}

void TestLightingCircuit::jumpStraightToMainBeam()
{
    HeadlessForm form;
    form.logging = true;
    form.setSliderValue(Widget::positioneclairage, 3.0f);
    QCOMPARE(handlerTrace(form.log), QStringList({"> positioneclairageChange", "< positioneclairageChange"}));
    QVERIFY(!form.animation(Animation::animationcroisement).enabled);
    QVERIFY(form.animation(Animation::animationroute).enabled);
}

void TestLightingCircuit::settingTheSamePositionRunsNothing()
{
    HeadlessForm form;
    form.logging = true;
    form.setSliderValue(Widget::positioneclairage, 0.0f);
    form.setSliderValue(Widget::positioneclairage, 0.4f); // snaps to 0
    QVERIFY(handlerTrace(form.log).isEmpty());
    QCOMPARE(q(form.widget(Widget::binaire).text), QString("1111110000000"));
}

void TestLightingCircuit::onlyWholePositionsHaveARow()
{
    QCOMPARE(lightingRow(0.0f), &lightingRows[0]);
    QCOMPARE(lightingRow(3.0f), &lightingRows[3]);
    QVERIFY(!lightingRow(1.5f));
    QVERIFY(!lightingRow(4.0f));
    QVERIFY(!lightingRow(-1.0f));
}

// A row a fault: whether the lighting frames get through it, for every frame of the switch at
// every bit rate (the model gives the same answer for all), and what the switch then does.
void TestLightingCircuit::lampsFollowOnlyDeliveredFrames_data()
{
    QTest::addColumn<BusFault>("fault");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("none") << BusFault::none << true;
    QTest::newRow("one termination missing") << BusFault::oneTerminationMissing << true;
    QTest::newRow("both terminations missing") << BusFault::bothTerminationsMissing << false;
    QTest::newRow("CAN_H and CAN_L shorted") << BusFault::canHToCanL << false;
    QTest::newRow("CAN_H to ground") << BusFault::canHToGround << false;
    QTest::newRow("CAN_H to +12 V") << BusFault::canHToBattery << true;
    QTest::newRow("CAN_L to ground") << BusFault::canLToGround << true;
    QTest::newRow("CAN_L to +12 V") << BusFault::canLToBattery << false;
    QTest::newRow("CAN_H cut") << BusFault::canHCut << false;
    QTest::newRow("CAN_L cut") << BusFault::canLCut << false;
}

void TestLightingCircuit::lampsFollowOnlyDeliveredFrames()
{
    QFETCH(BusFault, fault);
    QFETCH(bool, delivered);
    for (int rate : bitRates) {
        for (std::size_t p = 0; p < lightingRows.size(); ++p)
            QCOMPARE(lightingFrameDelivered({fault, rate, false}, float(p)), delivered);

        HeadlessForm form;
        lightingAt(form, 1.0f);
        form.setLightingBus(fault, rate);
        form.logging = true;
        form.setSliderValue(Widget::positioneclairage, 2.0f);
        QCOMPARE(form.lightingBus.missed, !delivered);
        // The switch's node sends the dipped-beam frame whatever the bus: its read-outs show it.
        QCOMPARE(q(form.widget(Widget::nomeclairage).text), QString("feux de croisement"));
        QCOMPARE(q(form.widget(Widget::hexa).text), QString("8000100000"));
        QCOMPARE(q(form.widget(Widget::binaire).text), QString("1111110001000"));
        // The lamps' side acts on a frame it gets, in the handler's order, and on nothing else.
        const QStringList dipped = {"material lampe lampeallume",       "material lampecroisement lampeallume",
                                    "material lamperoute couleurlampe", "visible temoinveilleuse 0",
                                    "visible temoincroisement 1",       "visible temoinroute 0",
                                    "enable animationcroisement 1"};
        QCOMPARE(lampSide(form.log), delivered ? dipped : QStringList());
        QCOMPARE(form.material(Model::lampecroisement), delivered ? Material::lampeallume : Material::couleurlampe);
        QCOMPARE(form.widget(Widget::temoinveilleuse).shown, !delivered);
    }
}

// A frame was missed, then the bus changes: the lamps catch up only when frames get through
// again, and the tell-tale only while the lighting mock-up is in front (the sensor's band shows
// none).
void TestLightingCircuit::lampsCatchUpWhenFramesGetThroughAgain_data()
{
    QTest::addColumn<BusFault>("then");
    QTest::addColumn<bool>("sensorInFront");
    QTest::addColumn<QStringList>("caughtUp");

    const QStringList lamps = {"material lampe lampeallume", "material lampecroisement couleurlampe",
                               "material lamperoute lampeallume"};
    const QStringList telltale = {"visible temoinveilleuse 0", "visible temoincroisement 0", "visible temoinroute 1",
                                  "enable animationroute 1"};
    QTest::newRow("fault removed") << BusFault::none << false << lamps + telltale;
    QTest::newRow("a fault frames get through") << BusFault::canLToGround << false << lamps + telltale;
    QTest::newRow("another fault that stops them") << BusFault::canLCut << false << QStringList();
    // Choosing the sensor runs the lighting choice's handler too (it is unchecked), which puts
    // the switch back to 0: a frame the lamps missed as well.
    QTest::newRow("fault removed, sensor in front")
        << BusFault::none << true
        << QStringList{"material lampe couleurlampe", "material lampecroisement couleurlampe",
                       "material lamperoute couleurlampe"};
}

void TestLightingCircuit::lampsCatchUpWhenFramesGetThroughAgain()
{
    QFETCH(BusFault, then);
    QFETCH(bool, sensorInFront);
    QFETCH(QStringList, caughtUp);

    HeadlessForm form;
    lightingAt(form, 1.0f);
    form.setLightingBus(BusFault::canHToGround, 250000);
    form.setSliderValue(Widget::positioneclairage, 3.0f);
    QVERIFY(form.lightingBus.missed);
    if (sensorInFront)
        form.check(Widget::choixcapteur);
    form.logging = true;
    form.setLightingBus(then, 250000);
    QCOMPARE(lampSide(form.log), caughtUp);
    QCOMPARE(form.lightingBus.missed, caughtUp.isEmpty());
    QCOMPARE(form.lightingBus.fault, then);
    // Nothing more to catch up: the same bus again changes nothing.
    form.log.clear();
    form.setLightingBus(then, 250000);
    QCOMPARE(lampSide(form.log), QStringList());
}

QTEST_APPLESS_MAIN(TestLightingCircuit)
#include "tst_lightingcircuit.moc"
