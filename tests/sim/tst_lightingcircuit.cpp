// The lighting switch: each position's lamps, state name, tell-tale, animation and frames, in the
// order the circuit applies them.

#include <QtTest>

#include "sim/headlessform.h"
#include "sim/lightingcircuit.h"
#include "simtest.h"

using namespace sim;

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

QTEST_APPLESS_MAIN(TestLightingCircuit)
#include "tst_lightingcircuit.moc"
