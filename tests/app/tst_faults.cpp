// A wiring fault on the bus, chosen in the bus window of the real main window: for each fault
// what the window says and measures and whether the lamps keep their state when the switch
// moves (the main window then held against the reference model); the scope's faulty levels and
// error frames; the main window's title; the fault to find, with right and wrong answers; the
// panel's Tab order and what a screen reader reads; and changes of fault, bit rate, side or
// mock-up while frames are drawn, or the window closed with a fault on, which leave the main
// window as the reference model has it.

#include <QtTest>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTableWidget>

#include "app/busfaults.h"
#include "app/busframelink.h"
#include "app/designtext.h"
#include "app/exercisemode.h"
#include "app/faultpanel.h"
#include "ui/trace/traceview.h"
#include "ui/trace/tracewindow.h"
#include "ui/widgets/announcer.h"
#include "windowfixture.h"

using sim::BusFault;
using sim::BusSide;
using sim::Widget;
using Meter = FaultPanel::Meter;

Q_DECLARE_METATYPE(sim::BusFault)
Q_DECLARE_METATYPE(sim::BusSide)

namespace {

const QString plainTitle =
    QStringLiteral("Simulateur de multiplexage automobile — capteur d'angle volant et circuit de signalisation");

ui::TraceWindow& busWindow(const WindowFixture& f) { return *f.form->busFrame().window(); }
FaultPanel& panel(const WindowFixture& f) { return *f.form->busFaults().panel(); }

// Opened with F2, then the main window active again, as when the student goes back to the switch.
bool openBesideTheMainWindow(WindowFixture& f)
{
    f.keyClick(Qt::Key_F2);
    if (!f.form->busFrame().window() || !QTest::qWaitForWindowExposed(&busWindow(f)))
        return false;
    f.form->activateWindow();
    return QTest::qWaitForWindowActive(f.form.get());
}

// The fault chosen in the list, as a user does it; the reference model told the same.
void choose(WindowFixture& f, sim::HeadlessForm& reference, BusFault fault)
{
    QComboBox* list = panel(f).faultList();
    list->setCurrentIndex(list->findData(int(fault)));
    reference.setLightingBus(fault, busWindow(f).bitRate());
}

// The lighting mock-up in front, its turn over.
void chooseLighting(WindowFixture& f, sim::HeadlessForm& reference)
{
    f.click(f.centreOf(Widget::choixeclairage));
    reference.check(Widget::choixeclairage);
    f.finishAnimations();
}

// The switch moved one position with the keyboard.
void moveSwitch(WindowFixture& f, sim::HeadlessForm& reference, Qt::Key key)
{
    auto* slider = f.form->widget<ui::Slider>(Widget::positioneclairage);
    slider->setFocus(Qt::TabFocusReason);
    const float before = reference.sliderValue(Widget::positioneclairage);
    f.keyClick(key);
    reference.setSliderValue(Widget::positioneclairage, key == Qt::Key_Right ? before + 1 : before - 1);
}

bool lit(const WindowFixture& f, sim::Model lamp)
{
    return f.form->model(lamp)->meshCollection().front()->material() == f.form->material(sim::Material::lampeallume);
}

QString name(BusFault fault) { return unit2::translated(sim::busFaultName(fault)); }

// What the bus window shows in words: its heading and counts, the field table, the cursor's
// reading, and every text and accessible name of the fault panel.
QString everythingSaid(const WindowFixture& f)
{
    QStringList out{busWindow(f).copyText(), busWindow(f).reading()->text(), f.form->windowTitle()};
    for (QWidget* w : panel(f).findChildren<QWidget*>()) {
        out << w->accessibleName() << w->accessibleDescription() << w->toolTip();
        if (auto* label = qobject_cast<QLabel*>(w))
            out << label->text();
        if (auto* list = qobject_cast<QComboBox*>(w))
            out << list->currentText();
    }
    out << panel(f).announcer()->message();
    return out.join(QLatin1Char('\n'));
}

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT
private slots:
    void eachFault_data();
    void eachFault();
    void scopeShowsTheLevelsAtEitherSide_data();
    void scopeShowsTheLevelsAtEitherSide();
    void scopeShowsTheSendersErrorFrames();
    void noFaultIsTodaysWindow();
    void faultToFind();
    void labSheetFigures_data();
    void labSheetFigures();
    void tabOrderAndWhatIsHeard();
    void changesWhileFramesAreDrawn();
};

// A row a fault: the outcome in words, whether the lamps keep their state, and the ohmmeter at
// the sender's connector (from the circuit: 60 Ω healthy, about 120 Ω with one termination or a
// line cut, 15 kΩ with none, 0.6 Ω with the lines shorted, 0.35 Ω to ground where a line is).
void TestFaults::eachFault_data()
{
    QTest::addColumn<BusFault>("fault");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("lampsFreeze");
    QTest::addColumn<QStringList>("ohmmeter"); // CAN_H–CAN_L, CAN_H–masse, CAN_L–masse

    const QString received = QStringLiteral("Trame reçue.");
    const QString busOff = QStringLiteral("Aucune trame reçue : erreur de bit, le nœud passe en bus-off.");
    const QString noAck =
        QStringLiteral("Aucune trame reçue : pas d'acquittement, le nœud reste en erreur passive et répète la trame.");
    const QString arbitration = QStringLiteral("Aucune trame reçue : l'émetteur relit un bit récessif comme "
                                               "dominant, croit avoir perdu l'arbitrage et répète la trame.");
    const QStringList healthy = {"60,0 Ω", "OL", "OL"};
    QTest::newRow("none") << BusFault::none << received << false << healthy;
    QTest::newRow("one termination missing")
        << BusFault::oneTerminationMissing << received << false << QStringList{"119,0 Ω", "OL", "OL"};
    QTest::newRow("both terminations missing")
        << BusFault::bothTerminationsMissing << arbitration << true << QStringList{"15,0 kΩ", "OL", "OL"};
    QTest::newRow("CAN_H and CAN_L shorted")
        << BusFault::canHToCanL << busOff << true << QStringList{"0,60 Ω", "OL", "OL"};
    QTest::newRow("CAN_H to ground") << BusFault::canHToGround << busOff << true
                                     << QStringList{"60,0 Ω", "0,35 Ω", "60,1 Ω"};
    QTest::newRow("CAN_H to +12 V") << BusFault::canHToBattery << received << false << healthy;
    QTest::newRow("CAN_L to ground") << BusFault::canLToGround << received << false
                                     << QStringList{"60,0 Ω", "60,1 Ω", "0,35 Ω"};
    QTest::newRow("CAN_L to +12 V") << BusFault::canLToBattery << busOff << true << healthy;
    QTest::newRow("CAN_H cut") << BusFault::canHCut << noAck << true << QStringList{"119,5 Ω", "OL", "OL"};
    QTest::newRow("CAN_L cut") << BusFault::canLCut << noAck << true << QStringList{"119,5 Ω", "OL", "OL"};
}

void TestFaults::eachFault()
{
    QFETCH(BusFault, fault);
    QFETCH(QString, outcome);
    QFETCH(bool, lampsFreeze);
    QFETCH(QStringList, ohmmeter);

    WindowFixture f;
    sim::HeadlessForm reference;
    QVERIFY(f.show());
    chooseLighting(f, reference);
    moveSwitch(f, reference, Qt::Key_Right); // position lights
    QVERIFY(openBesideTheMainWindow(f));
    choose(f, reference, fault);

    FaultPanel& p = panel(f);
    QVERIFY2(p.outcome()->text().startsWith(outcome), qPrintable(p.outcome()->text()));
    QCOMPARE(p.outcome()->accessibleName().startsWith(QStringLiteral("Réception : ") + outcome), true);
    QCOMPARE((QStringList{p.meter(Meter::betweenLines)->text(), p.meter(Meter::canHToGround)->text(),
                          p.meter(Meter::canLToGround)->text()}),
             ohmmeter);
    QCOMPARE(f.form->windowTitle(),
             fault == BusFault::none ? plainTitle : plainTitle + QStringLiteral(" — panne simulée"));

    // The switch to dipped beam: its node sends the frame (read-outs), the lamps get it or not.
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    moveSwitch(f, reference, Qt::Key_Right);
    QCOMPARE(differences(*f.form, reference), QStringList());
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::hexa)->text(), QString("8000100000"));
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::nomeclairage)->text(), QString("feux de croisement"));
    QCOMPARE(lit(f, sim::Model::lampecroisement), !lampsFreeze);
    QCOMPARE(f.widget(Widget::temoinveilleuse)->isVisible(), lampsFreeze);
    QCOMPARE(f.widget(Widget::temoincroisement)->isVisible(), !lampsFreeze);

    // The fault removed: the lamps and the tell-tale in line at once, the title plain again.
    choose(f, reference, BusFault::none);
    QCOMPARE(differences(*f.form, reference), QStringList());
    QVERIFY(lit(f, sim::Model::lampecroisement));
    QVERIFY(f.widget(Widget::temoincroisement)->isVisible());
    QCOMPARE(f.form->windowTitle(), plainTitle);
}

// The last sample of a bit is the level it settles on, read at either connector: the circuit's
// figures (sim/buscircuit.h and its references), within 10 mV.
void TestFaults::scopeShowsTheLevelsAtEitherSide_data()
{
    QTest::addColumn<BusFault>("fault");
    QTest::addColumn<BusSide>("side");
    QTest::addColumn<double>("dominantH");
    QTest::addColumn<double>("dominantL");
    QTest::addColumn<double>("recessiveH");
    QTest::addColumn<double>("recessiveL");
    QTest::newRow("healthy bus, sender") << BusFault::none << BusSide::sender << 3.5 << 1.5 << 2.5 << 2.5;
    QTest::newRow("one termination, receiver")
        << BusFault::oneTerminationMissing << BusSide::receiver << 3.79 << 1.21 << 2.5 << 2.5;
    QTest::newRow("CAN_H to +12 V, sender")
        << BusFault::canHToBattery << BusSide::sender << 11.98 << 7.74 << 12.0 << 11.925;
    QTest::newRow("CAN_L to ground, sender")
        << BusFault::canLToGround << BusSide::sender << 3.07 << 0.01 << 0.02 << 0.0;
    // The sender reads its own bits through its own termination; the receiver sees nothing.
    QTest::newRow("CAN_H cut, sender") << BusFault::canHCut << BusSide::sender << 3.79 << 1.21 << 2.5 << 2.5;
    QTest::newRow("CAN_H cut, receiver") << BusFault::canHCut << BusSide::receiver << 1.22 << 1.21 << 2.5 << 2.5;
}

void TestFaults::scopeShowsTheLevelsAtEitherSide()
{
    QFETCH(BusFault, fault);
    QFETCH(BusSide, side);
    QFETCH(double, dominantH);
    QFETCH(double, dominantL);
    QFETCH(double, recessiveH);
    QFETCH(double, recessiveL);

    WindowFixture f;
    sim::HeadlessForm reference;
    QVERIFY(f.show());
    QVERIFY(openBesideTheMainWindow(f));
    choose(f, reference, fault);
    panel(f).sideButton(side)->click();
    QCOMPARE(f.form->busFaults().side(), side);

    // The SOF is a long dominant bit after the idle bus; the last bit a long recessive run's end.
    const ui::Trace& t = busWindow(f).trace();
    const qsizetype last = t.bits.size() - 1;
    const ui::TraceLevel sof = t.levelAt(0, 1);
    const ui::TraceLevel idle = t.levelAt(int(last), 1);
    QCOMPARE(t.bits[0].level, 0);
    QCOMPARE(t.bits[last].level, 1);
    const auto near = [](double a, double b) { return std::abs(a - b) <= 0.01; };
    QVERIFY2(near(sof.high, dominantH) && near(sof.low, dominantL),
             qPrintable(QString("%1 %2").arg(sof.high).arg(sof.low)));
    QVERIFY2(near(idle.high, recessiveH) && near(idle.low, recessiveL),
             qPrintable(QString("%1 %2").arg(idle.high).arg(idle.low)));

    // The volt axes hold every level drawn; the textbook ones stay 0–4 V and -1–3 V.
    const ui::TraceView::VoltScale wires = busWindow(f).view()->wireScale();
    QVERIFY(wires.bottom <= 0 && wires.bottom + 4 * wires.perDivision >= std::max(dominantH, recessiveH));
    if (fault == BusFault::none) {
        QCOMPARE(wires, (ui::TraceView::VoltScale{0, 1}));
        QCOMPARE(busWindow(f).view()->differenceScale(), (ui::TraceView::VoltScale{-1, 1}));
    }
    // The cursor reads the bit's own voltages, to the hundredth.
    busWindow(f).view()->setCursorBit(int(last));
    if (fault != BusFault::none) {
        QVERIFY2(
            busWindow(f).reading()->text().contains(QStringLiteral("niveau récessif : CAN_H %1 V")
                                                        .arg(QLocale(QLocale::French).toString(idle.high, 'f', 2))),
            qPrintable(busWindow(f).reading()->text()));
    }
}

// A bit error at the start of frame: the scope shows the SOF, the error flag, the delimiter, the
// intermission and the retry, named in the strip and the table; a missing termination's slow
// recessive edge decays through the bit the sender reads wrong.
void TestFaults::scopeShowsTheSendersErrorFrames()
{
    WindowFixture f;
    sim::HeadlessForm reference;
    QVERIFY(f.show());
    QVERIFY(openBesideTheMainWindow(f));
    ui::TraceWindow& w = busWindow(f);
    choose(f, reference, BusFault::canHToGround);
    QStringList fields;
    for (int row = 0; row < w.fieldTable()->rowCount(); ++row)
        fields << w.fieldTable()->item(row, 0)->text();
    const QStringList attempt = {"SOF", "Drapeau d'erreur", "Délimiteur d'erreur", "Intertrame"};
    QCOMPARE(fields, attempt + attempt);
    QCOMPARE(w.countsText(),
             QStringLiteral("Ce que l'émetteur met sur le bus : 36 bits en 2 tentatives ; durée "
                            "72 µs à 500 kbit/s (un bit : 2 µs)"));
    QVERIFY(panel(f).outcome()->text().contains(QStringLiteral("L'émetteur voit l'erreur au bit 1 (SOF).")));
    QVERIFY(panel(f).outcome()->text().contains(QStringLiteral("256 après 32 tentatives")));

    // Exercise mode's hidden CRC stays hidden in every try shown.
    choose(f, reference, BusFault::canLCut);
    ExerciseMode& exercise = f.form->exercise();
    for (int i = 0; i < ExerciseMode::answerCount; ++i)
        exercise.setChosen(ExerciseMode::Answer(i), ExerciseMode::Answer(i) == ExerciseMode::Answer::crc);
    exercise.setOn(true);
    QList<int> crcRows;
    for (int row = 0; row < w.trace().fields.size(); ++row) {
        if (w.trace().fields[row].name == QStringLiteral("CRC"))
            crcRows << row;
    }
    QCOMPARE(crcRows.size(), 2);
    QCOMPARE(w.mask().hiddenValues, crcRows);
    QVERIFY(!w.copyText().contains(w.trace().fields[crcRows[1]].value));
    exercise.setOn(false);

    choose(f, reference, BusFault::bothTerminationsMissing);
    const ui::Trace& t = w.trace();
    QCOMPARE(t.bits.size(), 3); // SOF, then the identifier's 0 and the 1 it reads as dominant
    QCOMPARE(t.attempts, 1);
    const ui::TraceSamples& decay = t.samples[2];
    for (qsizetype k = 1; k < decay.high.size(); ++k)
        QVERIFY(decay.high[k] - decay.low[k] < decay.high[k - 1] - decay.low[k - 1]);
    // Still above the 0.5 V a recessive bit needs at the sample point: read as dominant.
    QVERIFY(decay.high[17] - decay.low[17] > 0.5);
}

// "Aucune panne", chosen again after a fault, gives the window as it is without the panel's
// choices: the same trace to the bit and the volt, the same counts and reading.
void TestFaults::noFaultIsTodaysWindow()
{
    WindowFixture f;
    sim::HeadlessForm reference;
    QVERIFY(f.show());
    f.form->widget<ui::Dial>(Widget::rotationvolant)->setValue(-45);
    QVERIFY(openBesideTheMainWindow(f));
    ui::TraceWindow& w = busWindow(f);
    const ui::Trace before = w.trace();
    const QString counts = w.countsText();
    QCOMPARE(before, BusFrameLink::traceOf(sim::sensorCanFrame(-45)));
    choose(f, reference, BusFault::canLCut);
    panel(f).sideButton(BusSide::receiver)->click();
    QVERIFY(!(w.trace() == before));
    choose(f, reference, BusFault::none);
    panel(f).sideButton(BusSide::sender)->click();
    QCOMPARE(w.trace(), before);
    QCOMPARE(w.countsText(), counts);
    w.view()->setCursorBit(0);
    QVERIFY(
        w.reading()->text().endsWith(QStringLiteral("niveau dominant : CAN_H 3,5 V, CAN_L 1,5 V, différence 2,0 V")));
}

void TestFaults::faultToFind()
{
    WindowFixture f;
    sim::HeadlessForm reference;
    QVERIFY(f.show());
    QVERIFY(openBesideTheMainWindow(f));
    BusFaults& faults = f.form->busFaults();
    FaultPanel& p = panel(f);

    // The draw is one of the ten faults, never "Aucune panne", and not always the same.
    QRandomGenerator generator(2024);
    QSet<int> drawn;
    for (int i = 0; i < 40; ++i) {
        faults.hideRandomFault(generator);
        QVERIFY(faults.fault() != BusFault::none);
        drawn << int(faults.fault());
    }
    QVERIFY2(drawn.size() >= 8, qPrintable(QString::number(drawn.size())));

    // The button: a fault on the bus, its name nowhere in the window, the list says "Panne
    // inconnue" and cannot be used; the answer is asked for.
    faults.setFault(BusFault::none);
    busWindow(f).activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&busWindow(f)));
    p.findButton()->click();
    QVERIFY(faults.isHidden());
    const BusFault hidden = faults.fault();
    QVERIFY(hidden != BusFault::none);
    QCOMPARE(p.faultList()->currentText(), QString("Panne inconnue"));
    QVERIFY(!p.faultList()->isEnabled());
    QVERIFY(!p.findButton()->isEnabled());
    QVERIFY(p.answerList()->hasFocus());
    QCOMPARE(f.form->windowTitle(), plainTitle + QStringLiteral(" — panne simulée"));
    QVERIFY(!everythingSaid(f).contains(name(hidden)));
    // The instruments still work, at either side, and the fault stays hidden.
    p.sideButton(BusSide::receiver)->click();
    QCOMPARE(faults.side(), BusSide::receiver);
    QVERIFY(faults.isHidden());
    QCOMPARE(faults.fault(), hidden);
    QVERIFY(!everythingSaid(f).contains(name(hidden)));

    // A wrong answer, then the right one; each heard.
    const BusFault wrong = hidden == BusFault::canLCut ? BusFault::canHCut : BusFault::canLCut;
    p.answerList()->setCurrentIndex(p.answerList()->findData(int(wrong)));
    p.checkButton()->click();
    QCOMPARE(p.verdict()->text(), QString("Ce n'est pas la bonne panne, essayez encore."));
    QCOMPARE(p.announcer()->message(), p.verdict()->text());
    QVERIFY(faults.isHidden());
    QVERIFY(!everythingSaid(f).contains(name(hidden)));
    p.answerList()->setCurrentIndex(p.answerList()->findData(int(hidden)));
    p.checkButton()->click();
    QCOMPARE(p.verdict()->text(), QStringLiteral("Bonne réponse : %1.").arg(name(hidden)));
    QCOMPARE(p.announcer()->message(), p.verdict()->text());
    QCOMPARE(p.verdict()->accessibleName(), QStringLiteral("Résultat : Bonne réponse : %1.").arg(name(hidden)));
    QVERIFY(!faults.isHidden());
    QCOMPARE(faults.fault(), hidden); // still on the bus, now named
    QCOMPARE(p.faultList()->currentText(), name(hidden));
    QVERIFY(p.faultList()->isEnabled());
    QVERIFY(!p.checkButton()->isEnabled());
    QVERIFY(p.findButton()->hasFocus());

    // Given up: "Voir la réponse" names it.
    faults.hideFault(BusFault::canLToBattery);
    QCOMPARE(p.verdict()->text(), QString("Mesurez, puis choisissez votre réponse et appuyez sur « Vérifier »."));
    p.revealButton()->click();
    QCOMPARE(p.verdict()->text(), QString("La panne était : CAN_L en court-circuit avec le +12 V."));
    QCOMPARE(p.faultList()->currentText(), QString("CAN_L en court-circuit avec le +12 V"));
    QCOMPARE(f.form->windowTitle(), plainTitle + QStringLiteral(" — panne simulée"));
    // An answer after the end counts for nothing.
    QVERIFY(!faults.checkAnswer(BusFault::canLToBattery));
}

// The teachers' guide's lab sheet (docs/guide-enseignant.md, "trouver une panne"): CAN_H cut,
// hidden, the lighting frame of the dipped beam at 500 kbit/s, measured at either connector.
void TestFaults::labSheetFigures_data()
{
    QTest::addColumn<BusSide>("side");
    QTest::addColumn<QStringList>("meters"); // as the five read-outs show them
    QTest::addColumn<QString>("sof");        // what the cursor reads on the SOF
    QTest::newRow("sender") << BusSide::sender << QStringList{"119,5 Ω", "OL", "OL", "3,30 V", "1,70 V"}
                            << "CAN_H 3,78 V, CAN_L 1,22 V, différence 2,57 V";
    QTest::newRow("receiver") << BusSide::receiver << QStringList{"119,5 Ω", "OL", "OL", "1,71 V", "1,70 V"}
                              << "CAN_H 1,23 V, CAN_L 1,22 V, différence 0,01 V";
}

void TestFaults::labSheetFigures()
{
    QFETCH(BusSide, side);
    QFETCH(QStringList, meters);
    QFETCH(QString, sof);

    WindowFixture f;
    sim::HeadlessForm reference;
    QVERIFY(f.show());
    chooseLighting(f, reference);
    moveSwitch(f, reference, Qt::Key_Right); // position lights
    QVERIFY(openBesideTheMainWindow(f));
    f.form->busFaults().hideFault(BusFault::canHCut);
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    moveSwitch(f, reference, Qt::Key_Right); // dipped beam
    QVERIFY(lit(f, sim::Model::lampe) && !lit(f, sim::Model::lampecroisement));
    QVERIFY(f.widget(Widget::temoinveilleuse)->isVisible());

    FaultPanel& p = panel(f);
    p.sideButton(side)->click();
    QStringList shown;
    for (int i = 0; i < FaultPanel::meterCount; ++i)
        shown << p.meter(Meter(i))->text();
    QCOMPARE(shown, meters);
    QVERIFY(p.outcome()->text().contains(QStringLiteral("L'émetteur voit l'erreur au bit 84 (ACK).")));
    QVERIFY(p.outcome()->text().contains(QStringLiteral("128 après 17 tentatives")));
    busWindow(f).view()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(busWindow(f).view(), Qt::Key_Home);
    QVERIFY2(busWindow(f).reading()->text().endsWith(QStringLiteral("niveau dominant : ") + sof),
             qPrintable(busWindow(f).reading()->text()));
}

// From the scope, Tab goes through the panel in reading order, then to the field table; each
// stop says what it is and its value with the unit.
void TestFaults::tabOrderAndWhatIsHeard()
{
    QAccessible::setActive(true);
    WindowFixture f;
    sim::HeadlessForm reference;
    QVERIFY(f.show());
    f.keyClick(Qt::Key_F2);
    QVERIFY(f.form->busFrame().window() && QTest::qWaitForWindowActive(&busWindow(f)));
    choose(f, reference, BusFault::canHToGround);
    FaultPanel& p = panel(f);

    QList<QWidget*> expected = {p.faultList(), p.sideButton(BusSide::sender)};
    for (int i = 0; i < FaultPanel::meterCount; ++i)
        expected << p.meter(Meter(i));
    expected << p.outcome() << p.findButton() << busWindow(f).fieldTable();
    busWindow(f).view()->setFocus(Qt::TabFocusReason);
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == next,
                 qPrintable(QStringLiteral("Tab went to %1 (%2), expected %3 (%4)")
                                .arg(QApplication::focusWidget()->metaObject()->className(),
                                     QApplication::focusWidget()->accessibleName(), next->metaObject()->className(),
                                     next->accessibleName())));
    }

    const auto heard = [](QWidget* w) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        return i ? i->text(QAccessible::Name) : QString();
    };
    // The list says the fault chosen, labelled "Panne :". Qt names a combo box by its current
    // text on Unix, where the label is told through the relation, and by its label elsewhere;
    // its value is the current text everywhere.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(p.faultList());
    const QString chosen = QStringLiteral("CAN_H en court-circuit avec la masse");
    QCOMPARE(list->text(QAccessible::Value), chosen);
#ifdef Q_OS_UNIX
    QCOMPARE(heard(p.faultList()), chosen);
#else
    QCOMPARE(heard(p.faultList()), QString("Panne :"));
#endif
    const auto labels = list->relations(QAccessible::Label);
    QVERIFY(!labels.isEmpty());
    QCOMPARE(labels.first().first->text(QAccessible::Name), QString("Panne :"));
    QCOMPARE(heard(p.meter(Meter::betweenLines)), QString("Résistance CAN_H – CAN_L, batterie débranchée : 60,0 ohms"));
    QCOMPARE(heard(p.meter(Meter::canHToGround)), QString("Résistance CAN_H – masse, batterie débranchée : 0,35 ohm"));
    QCOMPARE(heard(p.meter(Meter::canLToGround)), QString("Résistance CAN_L – masse, batterie débranchée : 60,1 ohms"));
    QVERIFY(heard(p.meter(Meter::canHVolts)).startsWith(QStringLiteral("Tension CAN_H – masse, contact mis : 0,0")));
    QVERIFY(heard(p.meter(Meter::canHVolts)).endsWith(QStringLiteral(" volt")));
    QVERIFY(heard(p.outcome()).startsWith(QStringLiteral("Réception : Aucune trame reçue : erreur de bit")));
    choose(f, reference, BusFault::bothTerminationsMissing);
    QCOMPARE(heard(p.meter(Meter::canHToGround)),
             QString("Résistance CAN_H – masse, batterie débranchée : OL, circuit ouvert"));
    QCOMPARE(heard(p.meter(Meter::betweenLines)),
             QString("Résistance CAN_H – CAN_L, batterie débranchée : 15,0 kilohms"));

    // A fault chosen from the keyboard is announced with the outcome and the measurements; the
    // focus stays in the list.
    p.faultList()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p.faultList(), Qt::Key_Down); // CAN_H and CAN_L shorted
    QCOMPARE(f.form->busFaults().fault(), BusFault::canHToCanL);
    const QString said = p.announcer()->message();
    QVERIFY2(said.startsWith(QStringLiteral("CAN_H et CAN_L en court-circuit. Réception : Aucune trame reçue : "
                                            "erreur de bit")),
             qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("Mesures côté émetteur : Résistance CAN_H – CAN_L, batterie débranchée : "
                                          "0,60 ohm ; Tension CAN_H – masse, contact mis : 2,5")),
             qPrintable(said));
    QTest::keyClick(p.faultList(), Qt::Key_End);
    QCOMPARE(f.form->busFaults().fault(), BusFault::canLCut);
    QCOMPARE(QApplication::focusWidget(), p.faultList());
    // Into the table, its current row is the cursor's field.
    busWindow(f).view()->setCursorBit(20);
    busWindow(f).fieldTable()->setFocus(Qt::TabFocusReason);
    QCOMPARE(busWindow(f).fieldTable()->currentRow(), busWindow(f).trace().bits[20].field);
}

// Fault, bit rate, side and mock-up changed while a dial is dragged and while the bands turn; the
// window closed with a fault on and opened again: after each step the main window is what the
// reference model holds, the scope shows the frame in front on the faulty bus, and the title
// says whether a fault is on.
void TestFaults::changesWhileFramesAreDrawn()
{
    WindowFixture f;
    sim::HeadlessForm reference;
    QVERIFY(f.show());
    QVERIFY(openBesideTheMainWindow(f));
    BusFaults& faults = f.form->busFaults();

    const auto consistent = [&](const char* step) {
        const QStringList diff = differences(*f.form, reference);
        if (!diff.isEmpty())
            return QStringLiteral("%1: %2").arg(QLatin1String(step), diff.join("; "));
        const ui::Trace expected = BusFrameLink::traceOnTheBus(f.form->busFrame().currentFrame(), faults.fault(),
                                                               faults.side(), faults.bitRate());
        if (busWindow(f).isVisible() && !(busWindow(f).trace() == expected))
            return QStringLiteral("%1: the scope does not show the frame in front").arg(QLatin1String(step));
        const QString title = faults.fault() == BusFault::none ? plainTitle : plainTitle + " — panne simulée";
        if (f.form->windowTitle() != title)
            return QStringLiteral("%1: the title is %2").arg(QLatin1String(step), f.form->windowTitle());
        return QString();
    };
#define CONSISTENT(step) QCOMPARE(consistent(step), QString())

    // A drag on the steering dial, the bus changed between its moves.
    const QPoint centre = f.centreOf(Widget::rotationvolant);
    auto* dial = f.form->widget<ui::Dial>(Widget::rotationvolant);
    f.press(centre + QPoint(0, -40));
    reference.dragDial(Widget::rotationvolant, dial->value());
    const QList<std::function<void()>> changes = {
        [&] { choose(f, reference, BusFault::canHCut); },
        [&] {
            busWindow(f).bitRateButtons()[0]->click();
            reference.setLightingBus(faults.fault(), 125000);
        },
        [&] { panel(f).sideButton(BusSide::receiver)->click(); },
        [&] { choose(f, reference, BusFault::bothTerminationsMissing); },
    };
    const QList<QPoint> moves = {{-40, 0}, {0, 40}, {40, 0}, {-30, -30}};
    for (qsizetype i = 0; i < moves.size(); ++i) {
        f.move(centre + moves[i]);
        reference.dragDial(Widget::rotationvolant, dial->value());
        changes[i]();
        CONSISTENT("during the drag");
    }
    f.release(centre + moves.last());
    CONSISTENT("after the drag");

    // The lighting mock-up chosen, the fault changed while the bands turn, the switch moved
    // while the frames do not get through.
    f.click(f.centreOf(Widget::choixeclairage));
    reference.check(Widget::choixeclairage);
    f.advance(500);
    choose(f, reference, BusFault::canLToBattery);
    CONSISTENT("mid-turn");
    f.finishAnimations();
    moveSwitch(f, reference, Qt::Key_Right);
    moveSwitch(f, reference, Qt::Key_Right);
    QVERIFY(!lit(f, sim::Model::lampecroisement));
    CONSISTENT("switch moved on the faulty bus");

    // The window closed with the fault on: the fault stays, and the lamps with it.
    busWindow(f).close();
    QVERIFY(!busWindow(f).isVisible());
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    QCOMPARE(faults.fault(), BusFault::canLToBattery);
    moveSwitch(f, reference, Qt::Key_Right);
    QVERIFY(!lit(f, sim::Model::lamperoute));
    CONSISTENT("window closed");
    // Opened again: the same fault in the list, side and bit rate as left; removed there, the
    // lamps come in line.
    f.keyClick(Qt::Key_F2);
    QVERIFY(QTest::qWaitForWindowExposed(&busWindow(f)));
    QCOMPARE(panel(f).faultList()->currentText(), name(BusFault::canLToBattery));
    QVERIFY(panel(f).sideButton(BusSide::receiver)->isChecked());
    QCOMPARE(busWindow(f).bitRate(), 125000);
    CONSISTENT("window opened again");
    choose(f, reference, BusFault::none);
    QVERIFY(lit(f, sim::Model::lamperoute));
    CONSISTENT("fault removed");
#undef CONSISTENT
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
