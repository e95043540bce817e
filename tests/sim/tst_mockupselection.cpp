// Choosing the mock-up and the lighting frame's display: the widget states of each mode, the
// order in which the outgoing and incoming handlers run, and what each leaves at rest.

#include <QtTest>

#include "sim/headlessform.h"
#include "sim/mockupselection.h"
#include "sim/storeddesign.h"
#include "simtest.h"

using namespace sim;

namespace {

// Drives a HeadlessForm through scripted user actions and checks what the choice of mock-up, the
// choice of frame display and the controls leave on the form. The _data functions hold the actions
// as strings, play() turns them into calls on the form, and the tests compare widget states,
// rotations, animation values or the form's log. Tests of handler order play the earlier actions
// first and set form.logging just before the last one, so the expected trace holds that action
// alone. Every test function builds its own form, so no state passes from one row to the next.
Widget widgetNamed(const QString& n)
{
    // A name that matches no stored widget falls through to qFatal, which ends the whole run, so a
    // misspelt action cannot pass as a test that did nothing. qFatal does not return, hence no
    // return value after it.
    for (const WidgetDesign& d : storedDesign) {
        if (q(name(d.name)) == n)
            return d.name;
    }
    qFatal("no widget named %s", qPrintable(n));
}

// A user's actions, one per entry: "check <radio>", "dial <dial> <value>", "slider <position>",
// "reset".
void play(HeadlessForm& form, const QStringList& actions)
{
    for (const QString& a : actions) {
        // "dial rotationvolant 37" gives w[0] = "dial", w[1] = "rotationvolant" and w[2] = "37".
        // An entry must carry all the words its verb needs, since w[1] and w[2] are indexed
        // directly, and toFloat() turns text that is not a number into 0.
        const QStringList w = a.split(' ');
        if (w[0] == "check")
            form.check(widgetNamed(w[1]));
        else if (w[0] == "dial")
            form.dragDial(widgetNamed(w[1]), w[2].toFloat());
        else if (w[0] == "slider")
            form.setSliderValue(Widget::positioneclairage, w[1].toFloat());
        else if (w[0] == "reset")
            form.boutonvolantClick();
        else
            qFatal("unknown action %s", qPrintable(a));
    }
}

// Expected visibility of one widget in each mock-up; the test picks the column by the row's
// lighting flag.
struct Shown {
    Widget widget;
    bool sensor;
    bool lighting;
};
// The table holds for controls at rest: the rows that use it end with the slider at 0 and the
// complete display chosen, which is why the three temoin widgets and binaire are hidden in both
// columns. Label1, Label2 and Label5 are not listed; the test checks them by their text.
constexpr Shown shownByMockup[] = {
    {Widget::rotationvolant, true, false},
    {Widget::boutonvolant, true, false},
    {Widget::angle, true, false},
    {Widget::Label3, true, false},
    {Widget::rotationtableaudebord, true, false},
    {Widget::rotationeclairage, false, true},
    {Widget::positioneclairage, false, true},
    {Widget::fondcurseur, false, true},
    {Widget::nomeclairage, false, true},
    {Widget::temoinveilleuse, false, false},
    {Widget::temoincroisement, false, false},
    {Widget::temoinroute, false, false},
    {Widget::tramecomplete, false, true},
    {Widget::tramesimplifie, false, true},
    {Widget::Edit1, true, true},
    {Widget::hexa, true, true},
    {Widget::Label4, true, true},
    {Widget::Label6, true, true},
    {Widget::binaire, false, false},
};

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first, then repeats the test for each row it added. A test without a _data slot runs once.
class TestMockupSelection : public QObject
{
    Q_OBJECT
private slots:
    void widgetStatesPerMockup_data();
    void widgetStatesPerMockup();
    void frameDisplay_data();
    void frameDisplay();
    void changeOfMockupNesting_data();
    void changeOfMockupNesting();
    void reselectingRunsNothing_data();
    void reselectingRunsNothing();
    void turnAnimationsRestartWithTheIncomingValues_data();
    void turnAnimationsRestartWithTheIncomingValues();
    void theTwoRadioGroupsAreIndependent();
    void readOutsShowTheFrameSent_data();
    void readOutsShowTheFrameSent();
};

// The lighting column is the mock-up expected after the last action. Rows that move the dial, the
// slider or the display before leaving a mock-up expect the same states as rows that moved
// nothing, so a control that is not reset on the way out fails its row.
void TestMockupSelection::widgetStatesPerMockup_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("lighting");

    QTest::newRow("start") << QStringList() << false;
    QTest::newRow("lighting") << QStringList({"check choixeclairage"}) << true;
    QTest::newRow("lighting then sensor") << QStringList({"check choixeclairage", "check choixcapteur"}) << false;
    QTest::newRow("37° then lighting then sensor")
        << QStringList({"dial rotationvolant 37", "check choixeclairage", "check choixcapteur"}) << false;
    QTest::newRow("37° then lighting") << QStringList({"dial rotationvolant 37", "check choixeclairage"}) << true;
    QTest::newRow("main beam, simplified, then sensor")
        << QStringList({"check choixeclairage", "slider 3", "check tramesimplifie", "check choixcapteur"}) << false;
    // Returning to the lighting must show "Feux éteints" and the complete display, not the
    // position 3 and simplified display it was left with.
    QTest::newRow("main beam, simplified, then sensor, then lighting") << QStringList(
        {"check choixeclairage", "slider 3", "check tramesimplifie", "check choixcapteur", "check choixeclairage"})
                                                                       << true;
}

// Expected values depend on the lighting flag alone, never on the path taken, so a new row needs
// only its actions and the mock-up they end in.
void TestMockupSelection::widgetStatesPerMockup()
{
    QFETCH(QStringList, actions);
    QFETCH(bool, lighting);

    HeadlessForm form;
    play(form, actions);

    const auto text = [&](Widget w) { return q(form.widget(w).text); };
    QCOMPARE(text(Widget::Label5),
             lighting ? "Simulateur circuit éclairage" : "Simulateur capteur numérique angle volant");
    QCOMPARE(text(Widget::Label1),
             lighting ? "Commodo éclairage (actionner le curseur pour allumer)" : "Rotation volant");
    // The label moves with its text: the long lighting caption starts at x 20, the short sensor
    // one at x 176.
    QCOMPARE(form.widget(Widget::Label1).x, lighting ? 20.0f : 176.0f);
    QCOMPARE(text(Widget::Label2), lighting ? "Rotation support éclairage" : "Rotation tableau de bord");
    QCOMPARE(text(Widget::Edit1), lighting ? "094" : "305");
    // The lighting data are 10 hex digits, so 5 bytes, and the sensor data 12 digits, so 6 bytes.
    // Both are the texts for controls at rest.
    QCOMPARE(text(Widget::hexa), lighting ? "0000000000" : "00000007DB00");
    // The widget's name is the failure message, since the loop would otherwise not tell which
    // entry of the table differed.
    for (const Shown& s : shownByMockup)
        QVERIFY2(form.widget(s.widget).shown == (lighting ? s.lighting : s.sensor), name(s.widget).data());
    // Changing the mock-up goes back to the complete display, even in the rows that had checked
    // tramesimplifie.
    QVERIFY(form.widget(Widget::tramecomplete).checked);
    QVERIFY(!form.widget(Widget::tramesimplifie).checked);
    if (lighting)
        QCOMPARE(text(Widget::nomeclairage), "Feux éteints");

    // Whatever was left behind is at rest.
    QCOMPARE(form.dialValue(Widget::rotationvolant), 0.0f);
    QCOMPARE(form.angle1, 0.0);
    QCOMPARE(text(Widget::angle), "0°");
    QCOMPARE(form.rotation(Node::volant, Axis::Y).held, 0.0f);
    QCOMPARE(form.sliderValue(Widget::positioneclairage), 0.0f);
    // Compared in both mock-ups although the widget is hidden: it must hold the text of slider
    // position 0, where position 2 would leave 1111110001000.
    QCOMPARE(text(Widget::binaire), "1111110000000");
    for (Model lamp : {Model::lampe, Model::lampecroisement, Model::lamperoute})
        QCOMPARE(form.material(lamp), Material::couleurlampe);
}

// The handlers column is the trace of the last action only. The button that loses its check runs
// its handler to the end before the newly checked one starts, so the two pairs follow each other
// and do not nest.
void TestMockupSelection::frameDisplay_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("simplified");
    QTest::addColumn<QStringList>("handlers");

    QTest::newRow("simplified") << QStringList({"check tramesimplifie"}) << true
                                << QStringList({"> tramecompleteChange", "< tramecompleteChange",
                                                "> tramesimplifieChange", "< tramesimplifieChange"});
    QTest::newRow("back to complete") << QStringList({"check tramesimplifie", "check tramecomplete"}) << false
                                      << QStringList({"> tramesimplifieChange", "< tramesimplifieChange",
                                                      "> tramecompleteChange", "< tramecompleteChange"});
}

// Checks that changing the display only swaps which read-outs are visible and leaves their texts
// alone.
void TestMockupSelection::frameDisplay()
{
    QFETCH(QStringList, actions);
    QFETCH(bool, simplified);
    QFETCH(QStringList, handlers);

    HeadlessForm form;
    // Position 2 gives frame texts that differ from those at rest, so a display handler that reset
    // them would fail the comparisons at the end.
    play(form, {"check choixeclairage", "slider 2"});
    // With a single action the list is empty here and nothing is played; a row must have at least
    // one action, as the last one is the one traced.
    play(form, actions.mid(0, actions.size() - 1));
    form.logging = true;
    play(form, actions.mid(actions.size() - 1));

    QCOMPARE(handlerTrace(form.log), handlers);
    QCOMPARE(form.widget(Widget::binaire).shown, simplified);
    for (Widget w : {Widget::Edit1, Widget::hexa, Widget::Label4, Widget::Label6})
        QCOMPARE(form.widget(w).shown, !simplified);
    // Both frame texts stay those of the switch position, whichever is shown.
    QCOMPARE(q(form.widget(Widget::hexa).text), QString("8000100000"));
    QCOMPARE(q(form.widget(Widget::binaire).text), QString("1111110001000"));
    QCOMPARE(q(form.widget(Widget::Edit1).text), QString("094"));
}

// In a trace, ">" marks the entry to a handler and "<" its return, so a handler listed between
// another's two marks ran inside it. The outgoing mock-up's handler finishes before the incoming
// one begins.
void TestMockupSelection::changeOfMockupNesting_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("handlers");

    QTest::newRow("lighting from start") << QStringList() << "check choixeclairage"
                                         << QStringList({"> choixcapteurChange", "< choixcapteurChange",
                                                         "> choixeclairageChange", "< choixeclairageChange"});
    // Leaving the sensor puts the dial back from 37 to 0, and that change runs changeranglevolant
    // inside choixcapteurChange. In the row above the dial is already at 0, so nothing nests.
    QTest::newRow("lighting with the dial at 37°")
        << QStringList({"dial rotationvolant 37"}) << "check choixeclairage"
        << QStringList({"> choixcapteurChange", "> changeranglevolant", "< changeranglevolant", "< choixcapteurChange",
                        "> choixeclairageChange", "< choixeclairageChange"});
    QTest::newRow("sensor from position 0") << QStringList({"check choixeclairage"}) << "check choixcapteur"
                                            << QStringList({"> choixeclairageChange", "< choixeclairageChange",
                                                            "> choixcapteurChange", "< choixcapteurChange"});
    // The outgoing handler moves the slider from 3 to 0, which runs positioneclairageChange inside
    // it. The incoming one restores the complete display, so both display handlers run inside
    // choixcapteurChange, again the one losing its check first.
    QTest::newRow("sensor from main beam, simplified")
        << QStringList({"check choixeclairage", "slider 3", "check tramesimplifie"}) << "check choixcapteur"
        << QStringList({"> choixeclairageChange", "> positioneclairageChange", "< positioneclairageChange",
                        "< choixeclairageChange", "> choixcapteurChange", "> tramesimplifieChange",
                        "< tramesimplifieChange", "> tramecompleteChange", "< tramecompleteChange",
                        "< choixcapteurChange"});
}

void TestMockupSelection::changeOfMockupNesting()
{
    QFETCH(QStringList, before);
    QFETCH(QString, choice);
    QFETCH(QStringList, handlers);

    HeadlessForm form;
    play(form, before);
    form.logging = true;
    play(form, {choice});
    QCOMPARE(handlerTrace(form.log), handlers);
}

// Each row picks the button already checked in its group. Two of them move the dial or the slider
// first, so that a handler run by mistake would have something to reset and log.
void TestMockupSelection::reselectingRunsNothing_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("choice");

    QTest::newRow("sensor at start") << QStringList() << "check choixcapteur";
    QTest::newRow("sensor with the dial at 37°") << QStringList({"dial rotationvolant 37"}) << "check choixcapteur";
    QTest::newRow("lighting in position 2")
        << QStringList({"check choixeclairage", "slider 2"}) << "check choixeclairage";
    QTest::newRow("complete display") << QStringList({"check choixeclairage"}) << "check tramecomplete";
}

void TestMockupSelection::reselectingRunsNothing()
{
    QFETCH(QStringList, before);
    QFETCH(QString, choice);

    HeadlessForm form;
    play(form, before);
    form.logging = true;
    play(form, {choice});
    // The whole log is compared, not just the handler trace: it may hold the user's action and
    // nothing more, so a stray text or animation entry fails too.
    QCOMPARE(qlist(form.log), QStringList({choice}));
}

// The two mock-ups turn in opposite directions: what is the start of each animation for the
// lighting is its stop for the sensor.
void TestMockupSelection::turnAnimationsRestartWithTheIncomingValues_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<float>("panneauStart");
    QTest::addColumn<float>("panneauStop");
    QTest::addColumn<float>("signalisationStart");
    QTest::addColumn<float>("signalisationStop");

    QTest::newRow("lighting") << QStringList({"check choixeclairage"}) << 360.0f << 0.0f << 0.0f << 180.0f;
    QTest::newRow("sensor") << QStringList({"check choixeclairage", "check choixcapteur"}) << 0.0f << 360.0f << 180.0f
                            << 0.0f;
}

void TestMockupSelection::turnAnimationsRestartWithTheIncomingValues()
{
    QFETCH(QStringList, actions);
    QFETCH(float, panneauStart);
    QFETCH(float, panneauStop);
    QFETCH(float, signalisationStart);
    QFETCH(float, signalisationStop);

    HeadlessForm form;
    play(form, actions.mid(0, actions.size() - 1));
    form.logging = true;
    play(form, actions.mid(actions.size() - 1));

    QCOMPARE(form.animation(Animation::rotationpanneau).start, panneauStart);
    QCOMPARE(form.animation(Animation::rotationpanneau).stop, panneauStop);
    QCOMPARE(form.animation(Animation::rotationsignalisation).start, signalisationStart);
    QCOMPARE(form.animation(Animation::rotationsignalisation).stop, signalisationStop);

    // Each handler sets the values, then switches off and on, the band's turn before the axle's.
    QStringList restarts;
    // rfind with position 0 can only match at the beginning of the entry, which makes it a prefix
    // test. The log also holds handler and text entries, and these are dropped.
    for (const std::string& e : form.log) {
        if (e.rfind("start ", 0) == 0 || e.rfind("stop ", 0) == 0 || e.rfind("enable ", 0) == 0)
            restarts << q(e);
    }
    // Two handlers, two animations each, four entries per animation (start, stop, enable 0, enable
    // 1) make 16. The first 8 come from the outgoing handler, so mid(8) is what the incoming one
    // sets last and what stays in force.
    QCOMPARE(restarts.size(), 16);
    QCOMPARE(restarts.mid(8),
             QStringList({QString("start rotationpanneau %1").arg(panneauStart),
                          QString("stop rotationpanneau %1").arg(panneauStop), "enable rotationpanneau 0",
                          "enable rotationpanneau 1", QString("start rotationsignalisation %1").arg(signalisationStart),
                          QString("stop rotationsignalisation %1").arg(signalisationStop),
                          "enable rotationsignalisation 0", "enable rotationsignalisation 1"}));
}

// One button of each group is checked at the start. Checking a button must clear only its own
// group: choixeclairage leaves tramecomplete checked, and tramesimplifie then clears tramecomplete
// but leaves choixeclairage.
void TestMockupSelection::theTwoRadioGroupsAreIndependent()
{
    HeadlessForm form;
    QVERIFY(form.widget(Widget::choixcapteur).checked);
    QVERIFY(form.widget(Widget::tramecomplete).checked);
    play(form, {"check choixeclairage"});
    QVERIFY(form.widget(Widget::tramecomplete).checked);
    play(form, {"check tramesimplifie"});
    QVERIFY(form.widget(Widget::choixeclairage).checked);
    QVERIFY(!form.widget(Widget::choixcapteur).checked);
    QVERIFY(!form.widget(Widget::tramecomplete).checked);
}

// The read-outs and the bus window's frame come from the same values: after any user's actions,
// the identifier and data read-outs are the texts of the frame that mockupFrame() gives for
// the controls as they stand, and its state is the angle or the lighting state shown.
void TestMockupSelection::readOutsShowTheFrameSent_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("data");

    QTest::newRow("at start") << QStringList() << "305"
                              << "00000007DB00";
    // The first two bytes are ten times the rounded angle in two's complement: -45 gives -450,
    // which is FE3E.
    QTest::newRow("dial -45") << QStringList({"dial rotationvolant -45"}) << "305"
                              << "FE3E0007DB00";
    // 179.6 is rounded to 180 before the scaling, so the data hold 1800, or 0708, and not 1796.
    QTest::newRow("dial 179.6") << QStringList({"dial rotationvolant 179.6"}) << "305"
                                << "07080007DB00";
    QTest::newRow("reset") << QStringList({"dial rotationvolant 30", "reset"}) << "305"
                           << "00000007DB00";
    QTest::newRow("lighting") << QStringList({"check choixeclairage"}) << "094"
                              << "0000000000";
    QTest::newRow("dipped beam") << QStringList({"check choixeclairage", "slider 2"}) << "094"
                                 << "8000100000";
    // The hexadecimal read-outs are hidden in the simplified display but must still carry the
    // texts of the frame.
    QTest::newRow("main beam, simplified")
        << QStringList({"check choixeclairage", "slider 3", "check tramesimplifie"}) << "094"
        << "0800300000";
    // The 90° set before the change must not come back: the angle bytes are 0000 again.
    QTest::newRow("back to the sensor, turned before")
        << QStringList({"dial rotationvolant 90", "check choixeclairage", "slider 1", "check choixcapteur"}) << "305"
        << "00000007DB00";
}

void TestMockupSelection::readOutsShowTheFrameSent()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, identifier);
    QFETCH(QString, data);

    HeadlessForm form;
    play(form, actions);
    // The frame is worked out from the controls after the actions, then both it and the read-outs
    // are compared with the row's literals, so the two cannot agree on a wrong value.
    const MockupFrame sent = mockupFrame(form);
    QCOMPARE(q(identifierText(sent.frame.identifier).view()), identifier);
    QCOMPARE(q(hexText(sent.frame.data)), data);
    QCOMPARE(q(form.widget(Widget::Edit1).text), identifier);
    QCOMPARE(q(form.widget(Widget::hexa).text), data);
    QCOMPARE(q(form.widget(sent.sensor ? Widget::angle : Widget::nomeclairage).text), q(sent.state));
}

// Supplies a main() that creates no application object. The .moc include below is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(TestMockupSelection)
#include "tst_mockupselection.moc"
