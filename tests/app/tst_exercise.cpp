// Exercise mode on the real windows: each answer hidden on its own in both windows ("?" in
// place, "masqué" to a listener, nothing on the clipboard), "Corrigé", leaving the mode back to
// the window as it was, the teacher's choice kept across a mock-up change and the bus window's
// reopening, and targets reached with the controls.

#include <QtTest>

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "app/busframelink.h"
#include "app/exercisemode.h"
#include "app/exercisepanel.h"
#include "ui/trace/traceview.h"
#include "ui/trace/tracewindow.h"
#include "windowfixture.h"

using sim::Widget;
using Answer = ExerciseMode::Answer;

Q_DECLARE_METATYPE(ExerciseMode::Answer)

namespace {

// Everything the two windows show as text: the read-outs as drawn, the bus window's heading,
// counts, bits and table (its "Copier" text) and the cursor's reading.
QString everythingShown(const WindowFixture& f)
{
    QStringList parts;
    for (Widget w : {Widget::Edit1, Widget::hexa, Widget::binaire}) {
        auto* box = f.form->widget<ui::EditBox>(w);
        parts << (box->isMasked() ? ui::EditBox::maskGlyph() : box->text());
    }
    ui::TraceWindow* bus = f.form->busFrame().window();
    parts << bus->copyText() << bus->reading()->text();
    return parts.join(QLatin1Char('\n'));
}

void onlyHide(ExerciseMode& mode, std::optional<Answer> hidden)
{
    for (int i = 0; i < ExerciseMode::answerCount; ++i)
        mode.setChosen(Answer(i), hidden && Answer(i) == *hidden);
}

QString accessibleValue(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Value) : QString();
}

} // namespace

class TestExercise : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QAccessible::setActive(true); }

    void hidesEachAnswerOnItsOwn_data();
    void hidesEachAnswerOnItsOwn();
    void revealAndLeaveGiveTheWindowBack();
    void choiceOutlivesMockupChangeAndReopening();
    void maskedReadOutGivesNothingAway();
    void targets();
    void refusedTargetSaysWhyAndKeepsTheLast();
};

void TestExercise::hidesEachAnswerOnItsOwn_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("lighting");      // the lighting mock-up, simplified frame, in front
    QTest::addColumn<QString>("answerText"); // shown without the mode, gone with it

    // The sensor at -45°: identifier 305, data FE3E0007DB00.
    QTest::newRow("identifier") << Answer::identifier << false << "identificateur 305";
    QTest::newRow("data") << Answer::data << false << "FE3E0007DB00";
    QTest::newRow("bits") << Answer::bits << true << "1111110000000";
    QTest::newRow("counts") << Answer::counts << false << "101 bits dans la trame";
    QTest::newRow("field labels") << Answer::fieldLabels << false << "0 01100000[1]101 0"; // SOF, identifier, RTR
    QTest::newRow("stuff bits") << Answer::stuffBits << false << "[";
    QTest::newRow("crc") << Answer::crc << false << "(the CRC's value)";
    QTest::newRow("field table") << Answer::fieldTable << false << "Identificateur\t";
    QTest::newRow("cursor reading") << Answer::cursorReading << false << "bit 1 sur";
}

void TestExercise::hidesEachAnswerOnItsOwn()
{
    QFETCH(Answer, answer);
    QFETCH(bool, lighting);
    QFETCH(QString, answerText);

    WindowFixture f;
    QVERIFY(f.show());
    if (lighting) {
        f.form->widget<ui::RadioButton>(Widget::choixeclairage)->setChecked(true);
        f.finishAnimations();
        f.form->widget<ui::RadioButton>(Widget::tramesimplifie)->setChecked(true);
    } else {
        f.form->widget<ui::Dial>(Widget::rotationvolant)->setValue(-45);
    }
    f.form->busFrame().open();
    ui::TraceWindow* bus = f.form->busFrame().window();
    bus->view()->setCursorBit(0);
    if (answer == Answer::crc) {
        for (const ui::TraceField& field : bus->trace().fields) {
            if (field.name == QStringLiteral("CRC"))
                answerText = QStringLiteral("\t%1\t").arg(field.value);
        }
    }
    const QString before = everythingShown(f);
    QVERIFY2(before.contains(answerText), qPrintable(before));

    ExerciseMode& mode = f.form->exercise();
    onlyHide(mode, answer);
    mode.setOn(true);
    const QString hidden = everythingShown(f);
    QVERIFY2(!hidden.contains(answerText), qPrintable(hidden));
    // The fields' names show only on the trace, where a "?" stands over the whole frame.
    QVERIFY(hidden.contains(QLatin1Char('?')) || answer == Answer::fieldLabels);

    // The others still show: the same text once this answer is back.
    onlyHide(mode, std::nullopt);
    QCOMPARE(everythingShown(f), before);

    // A listener hears "masqué" where the eye sees "?".
    onlyHide(mode, answer);
    switch (answer) {
    case Answer::identifier: QCOMPARE(accessibleValue(f.widget(Widget::Edit1)), QString("masqué")); break;
    case Answer::data: QCOMPARE(accessibleValue(f.widget(Widget::hexa)), QString("masqué")); break;
    case Answer::bits: QCOMPARE(accessibleValue(f.widget(Widget::binaire)), QString("masqué")); break;
    case Answer::counts: QVERIFY(bus->findChildren<QLabel*>().size() > 0); [[fallthrough]];
    case Answer::stuffBits: {
        bool heard = false;
        for (QLabel* label : bus->findChildren<QLabel*>())
            heard = heard || label->accessibleName().contains(QStringLiteral("masqué bits"));
        QVERIFY(heard);
        break;
    }
    case Answer::fieldTable:
        QCOMPARE(bus->fieldTable()->item(1, 2)->data(Qt::AccessibleTextRole).toString(), QString("masqué"));
        break;
    case Answer::cursorReading:
    case Answer::fieldLabels:
    case Answer::crc:
        if (answer == Answer::crc)
            bus->view()->setCursorBit(bus->trace().fields[bus->mask().hiddenValues.value(0)].first);
        if (answer != Answer::fieldLabels)
            QVERIFY2(bus->view()->accessibleDescription().contains(QStringLiteral("masqué")),
                     qPrintable(bus->view()->accessibleDescription()));
        break;
    }
}

void TestExercise::revealAndLeaveGiveTheWindowBack()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.form->widget<ui::Dial>(Widget::rotationvolant)->setValue(30);
    f.form->busFrame().open();
    const QString before = everythingShown(f);
    const ui::Trace trace = f.form->busFrame().window()->trace();

    ExerciseMode& mode = f.form->exercise();
    f.keyClick(Qt::Key_F3);
    QVERIFY(mode.isOn());
    QVERIFY(mode.panel() && mode.panel()->isVisible());
    QVERIFY(f.form->exercise().status()->isVisible());
    QVERIFY(everythingShown(f) != before);

    mode.panel()->revealButton()->click();
    QCOMPARE(everythingShown(f), before);
    mode.panel()->revealButton()->click();
    QVERIFY(everythingShown(f) != before);

    // Off again, from the bus window's own button this time: the window as it was, its trace
    // untouched.
    QPushButton* busToggle = nullptr;
    for (QPushButton* b : f.form->busFrame().window()->findChildren<QPushButton*>()) {
        if (b->text() == QStringLiteral("Mode e&xercice"))
            busToggle = b;
    }
    QVERIFY(busToggle && busToggle->isChecked());
    busToggle->click();
    QVERIFY(!mode.isOn());
    QCOMPARE(everythingShown(f), before);
    QCOMPARE(f.form->busFrame().window()->trace(), trace);
    QCOMPARE(f.form->busFrame().window()->mask(), ui::TraceMask{});
    QVERIFY(!mode.status()->isVisible());
    QVERIFY(!mode.panel()->isVisible());
}

void TestExercise::choiceOutlivesMockupChangeAndReopening()
{
    WindowFixture f;
    QVERIFY(f.show());
    ExerciseMode& mode = f.form->exercise();
    mode.setOn(true);
    onlyHide(mode, Answer::crc);
    mode.setChosen(Answer::identifier, true);
    f.form->busFrame().open();

    f.click(f.centreOf(Widget::choixeclairage));
    f.finishAnimations();
    QVERIFY(f.form->widget<ui::EditBox>(Widget::Edit1)->isMasked());
    QVERIFY(!f.form->widget<ui::EditBox>(Widget::hexa)->isMasked());
    f.form->busFrame().topLevel()->close();
    f.form->busFrame().open();
    ui::TraceWindow* bus = f.form->busFrame().window();
    QCOMPARE(bus->mask().hiddenValues.size(), 1);
    QCOMPARE(bus->trace().fields[bus->mask().hiddenValues[0]].name, QString("CRC"));
    QVERIFY(!bus->mask().counts);
    // The mode off and on again: the same choice, and the panel shows it.
    mode.setOn(false);
    mode.setOn(true);
    QVERIFY(mode.panel()->answerBox(Answer::crc)->isChecked());
    QVERIFY(!mode.panel()->answerBox(Answer::counts)->isChecked());
    QVERIFY(f.form->widget<ui::EditBox>(Widget::Edit1)->isMasked());
}

void TestExercise::maskedReadOutGivesNothingAway()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.form->widget<ui::Dial>(Widget::rotationvolant)->setValue(-45);
    f.form->exercise().setOn(true);
    // The teacher closes the panel; the students work in the window.
    f.form->exercise().panel()->close();
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
    auto* hexa = f.form->widget<ui::EditBox>(Widget::hexa);
    QApplication::clipboard()->setText(QStringLiteral("avant"));
    f.click(f.centreOf(Widget::hexa));
    QVERIFY(hexa->hasFocus());
    QTest::keyClick(f.form->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.form->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(f.form->windowHandle(), Qt::Key_Delete);
    QCOMPARE(QApplication::clipboard()->text(), QString("avant"));
    QCOMPARE(hexa->text(), QString("FE3E0007DB00"));
    QVERIFY(!hexa->hasSelectedText());
    // No edit menu opens on it.
    QVERIFY(menuOpenedBy([&] { f.pointer.click(f.viewport(), f.centreOf(Widget::hexa), Qt::RightButton); }).isEmpty());
    // The box keeps its place and size, and a change under the mask is there once it lifts.
    const QRect place = hexa->geometry();
    f.form->widget<ui::Dial>(Widget::rotationvolant)->setValue(10);
    QCOMPARE(hexa->geometry(), place);
    f.form->exercise().setOn(false);
    QCOMPARE(hexa->text(), QString("00640007DB00"));
    QCOMPARE(accessibleValue(hexa), QString("00640007DB00"));
}

void TestExercise::targets()
{
    WindowFixture f;
    QVERIFY(f.show());
    ExerciseMode& mode = f.form->exercise();
    mode.setOn(true);
    ExercisePanel* panel = mode.panel();
    auto* dial = f.form->widget<ui::Dial>(Widget::rotationvolant);

    // An angle.
    panel->setTargetKind(sim::TargetKind::angle);
    panel->targetText()->setText(QStringLiteral("−45°"));
    QVERIFY(panel->applyTarget());
    QVERIFY(!mode.isTargetReached());
    QVERIFY(!mode.status()->text().contains(QStringLiteral("Atteint")));
    dial->setValue(-44.6f);
    QVERIFY(mode.isTargetReached());
    QVERIFY(mode.status()->text().contains(QStringLiteral("Atteint")));
    QVERIFY(mode.status()->accessibleName().contains(QStringLiteral("Atteint")));
    dial->setValue(-40);
    QVERIFY(!mode.status()->text().contains(QStringLiteral("Atteint")));

    // A frame in hex, reached in the other mock-up with the switch.
    panel->setTargetKind(sim::TargetKind::frame);
    panel->targetText()->setText(QStringLiteral("094 8000100000"));
    QVERIFY(panel->applyTarget());
    QVERIFY(!mode.isTargetReached());
    f.click(f.centreOf(Widget::choixeclairage));
    f.finishAnimations();
    QVERIFY(!mode.isTargetReached());
    f.form->widget<ui::Slider>(Widget::positioneclairage)->setValue(2);
    QVERIFY(mode.isTargetReached());
    QCOMPARE(mode.status()->text(), QString("Objectif : 094 8000100000\nAtteint"));

    // A position, not yet reached; cleared, the status says only the mode.
    panel->setTargetKind(sim::TargetKind::position);
    panel->targetText()->setText(QStringLiteral("feux de route"));
    QVERIFY(panel->applyTarget());
    QCOMPARE(mode.status()->text(), QString("Objectif : Feux de route"));
    panel->clearTargetButton()->click();
    QVERIFY(!mode.target());
    QCOMPARE(mode.status()->text(), QString("Réponses masquées"));
}

void TestExercise::refusedTargetSaysWhyAndKeepsTheLast()
{
    WindowFixture f;
    QVERIFY(f.show());
    ExerciseMode& mode = f.form->exercise();
    mode.setOn(true);
    ExercisePanel* panel = mode.panel();
    panel->setTargetKind(sim::TargetKind::angle);
    panel->targetText()->setText(QStringLiteral("90"));
    QVERIFY(panel->applyTarget());

    panel->setTargetKind(sim::TargetKind::frame);
    panel->targetText()->setText(QStringLiteral("305 FE3F0007DB00")); // -44.9°: no whole degree
    QVERIFY(!panel->applyTarget());
    QVERIFY2(panel->targetMessage()->text().contains(QStringLiteral("Aucun angle du volant")),
             qPrintable(panel->targetMessage()->text()));
    QCOMPARE(QString::fromStdString(mode.target()->text), QString("90°"));
    QCOMPARE(mode.status()->text(), QString("Objectif : 90°"));
}

QTEST_MAIN(TestExercise)
#include "tst_exercise.moc"
