/*
 * Checks how radio buttons exclude one another, report their changes, answer the pointer and the
 * keys, and draw themselves. init() builds a fresh window before each test function and each data
 * row, and make() sends the buttons' changed signals to m_log. Tests compare the log with an exact
 * list, so a stray report or a wrong order fails as surely as a missing one. Key presses go to the
 * window, not to a button, so they need the focus and an active window.
 */
#include "pointer.h"

#include "ui/widgets/band.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/radiobutton.h"

#include <QTest>

#include <memory>

using ui::RadioButton;

// Two bands in one window, as the top and bottom bands are: band A holds a1 and a2 directly
// and a3 inside a panel; band B holds b1 and b2. Every report goes to one log as "<name>:<0|1>".
class TestRadioButton : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checkingUnchecksTheOthersOfItsBandFirst();
    void bandsNeverAffectEachOther();
    void groupNamesCompareWithoutCase();
    void uncheckingReportsForThatButtonOnly();
    void loadCheckedIsSilentAndLeavesTheGroupAlone();
    void clickAnywhereInTheBoxChecks();
    void clickOnACheckedButtonReportsNothing();
    void releaseOutsideReportsNothing();
    void keysCheck_data();
    void keysCheck();
    void ringTurnsBlueUnderThePointer();
    void captionIsCutOnlyWhenItDoesNotFit();

private:
    RadioButton* make(QWidget* parent, const QString& name, QRect geometry, bool checked);

    QStringList m_log;
    // Owns the bands, panel and buttons as child widgets; the raw pointers below dangle from
    // cleanup() until the next init().
    std::unique_ptr<QWidget> m_host;
    QWidget* m_bandA = nullptr;
    QWidget* m_bandB = nullptr;
    RadioButton* m_a1 = nullptr;
    RadioButton* m_a2 = nullptr;
    RadioButton* m_a3 = nullptr;
    RadioButton* m_b1 = nullptr;
    RadioButton* m_b2 = nullptr;
    Pointer m_pointer;
};

RadioButton* TestRadioButton::make(QWidget* parent, const QString& name, QRect geometry, bool checked)
{
    auto* button = new RadioButton(name, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // Loaded before the connection is made, so the starting state cannot reach the log.
    button->loadChecked(checked);
    // The state is read when the signal arrives, so the button must have switched before it emits
    // changed().
    connect(button, &RadioButton::changed, this,
            [this, button] { m_log << button->objectName() + (button->isChecked() ? ":1" : ":0"); });
    return button;
}

void TestRadioButton::init()
{
    m_log.clear();
    m_host = std::make_unique<QWidget>();
    m_host->resize(400, 300);
    m_bandA = new ui::Band(m_host.get());
    m_bandA->setGeometry(0, 0, 400, 100);
    m_bandB = new ui::Band(m_host.get());
    m_bandB->setGeometry(0, 150, 400, 100);

    m_a1 = make(m_bandA, "a1", {10, 10, 150, 23}, true);
    m_a2 = make(m_bandA, "a2", {10, 40, 150, 23}, false);
    auto* panel = new ui::Panel(m_bandA);
    panel->setGeometry(200, 0, 200, 100);
    // In the panel's coordinates: (10, 10) here is (210, 10) in band A.
    m_a3 = make(panel, "a3", {10, 10, 150, 23}, false);
    m_b1 = make(m_bandB, "b1", {10, 10, 150, 23}, true);
    m_b2 = make(m_bandB, "b2", {10, 40, 150, 23}, false);
    QVERIFY(showAndActivate(*m_host));
    // Showing and activating the window may move the focus, but must check nothing.
    QVERIFY(m_log.isEmpty());
}

void TestRadioButton::cleanup() { m_host.reset(); }

void TestRadioButton::checkingUnchecksTheOthersOfItsBandFirst()
{
    m_a2->setChecked(true);
    // a1 was checked by init() and gives way first; a3, unchecked before and after, must not
    // report.
    QCOMPARE(m_log, (QStringList{"a1:0", "a2:1"}));
    m_log.clear();
    m_a3->setChecked(true); // inside a panel, still in band A
    QCOMPARE(m_log, (QStringList{"a2:0", "a3:1"}));
    QVERIFY(!m_a1->isChecked() && !m_a2->isChecked() && m_a3->isChecked());
}

void TestRadioButton::bandsNeverAffectEachOther()
{
    // a1 and b1 both start checked, so a change that crossed over would show as an extra report or
    // a lost check.
    m_b2->setChecked(true);
    QCOMPARE(m_log, (QStringList{"b1:0", "b2:1"}));
    QVERIFY(m_a1->isChecked());
    m_log.clear();
    m_a2->setChecked(true);
    QCOMPARE(m_log, (QStringList{"a1:0", "a2:1"}));
    QVERIFY(m_b2->isChecked());
}

void TestRadioButton::groupNamesCompareWithoutCase()
{
    m_a1->setGroupName("Trame");
    m_a2->setGroupName("tRAME");
    m_a3->setGroupName("autre");
    m_a3->setChecked(true); // alone in its group
    // The log is not cleared after the names are set, so this also shows that regrouping reports
    // nothing and that a1 keeps its check.
    QCOMPARE(m_log, (QStringList{"a3:1"}));
    m_log.clear();
    m_a2->setChecked(true);
    QCOMPARE(m_log, (QStringList{"a1:0", "a2:1"}));
    QVERIFY(m_a3->isChecked());
}

void TestRadioButton::uncheckingReportsForThatButtonOnly()
{
    m_a1->setChecked(false);
    QCOMPARE(m_log, (QStringList{"a1:0"}));
    m_a1->setChecked(false); // the current state again
    QCOMPARE(m_log, (QStringList{"a1:0"}));
    // A group may be left with no checked button: no other one steps in.
    QVERIFY(!m_a2->isChecked() && !m_a3->isChecked());
}

void TestRadioButton::loadCheckedIsSilentAndLeavesTheGroupAlone()
{
    m_a2->loadChecked(true);
    // Two checked buttons in one group: loadChecked() does not enforce the exclusion, so its
    // caller must load states that fit together.
    QVERIFY(m_a1->isChecked() && m_a2->isChecked());
    QVERIFY(m_log.isEmpty());
}

void TestRadioButton::clickAnywhereInTheBoxChecks()
{
    // Far right in the box, beyond the caption's end.
    m_pointer.press(m_a2, QPoint(145, 20));
    QVERIFY(m_a2->hasFocus());
    QVERIFY(m_log.isEmpty()); // a press alone does nothing
    m_pointer.release(m_a2, QPoint(145, 20));
    QCOMPARE(m_log, (QStringList{"a1:0", "a2:1"}));
}

void TestRadioButton::clickOnACheckedButtonReportsNothing()
{
    m_pointer.click(m_a1, QPoint(5, 11));
    m_pointer.click(m_a1, QPoint(80, 11));
    QVERIFY(m_a1->isChecked());
    QVERIFY(m_log.isEmpty());
}

void TestRadioButton::releaseOutsideReportsNothing()
{
    m_pointer.press(m_a2, QPoint(9, 11));
    m_pointer.move(m_a2, QPoint(9, 30));
    m_pointer.release(m_a2, QPoint(9, 30)); // just below the box, over nothing
    QVERIFY(!m_a2->isChecked());
    // Back inside before the release, it does check.
    m_pointer.press(m_a2, QPoint(9, 11));
    // Leaving the 23 px high box does not end the press; only the place of the release counts.
    m_pointer.move(m_a2, QPoint(9, 40));
    m_pointer.move(m_a2, QPoint(9, 12));
    m_pointer.release(m_a2, QPoint(9, 12));
    // The list also covers the first attempt, since the log was not cleared between the two.
    QCOMPARE(m_log, (QStringList{"a1:0", "a2:1"}));
}

void TestRadioButton::keysCheck_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("checks");

    // init() runs before each row, so each key meets a1 checked and a2 unchecked.
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("A") << int(Qt::Key_A) << false;
}

void TestRadioButton::keysCheck()
{
    QFETCH(int, key);
    QFETCH(bool, checks);

    m_a2->setFocus(Qt::TabFocusReason);
    QVERIFY(m_a2->hasFocus());
    QTest::keyClick(m_host->windowHandle(), Qt::Key(key));
    QCOMPARE(m_log, (checks ? QStringList{"a1:0", "a2:1"} : QStringList()));
    m_log.clear();
    QTest::keyClick(m_host->windowHandle(), Qt::Key(key)); // checked already
    QVERIFY(m_log.isEmpty());
}

void TestRadioButton::ringTurnsBlueUnderThePointer()
{
    // How much bluer than red the round box is, summed over the indicator column.
    auto blueness = [this] {
        const QImage shot = m_a2->grab().toImage();
        int sum = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < RadioButton::indicatorColumn; ++x) {
                const QColor c = shot.pixelColor(x, y);
                // White and grey pixels add 0; only a tint moves the sum.
                sum += c.blue() - c.red();
            }
        }
        return sum;
    };
    // Below band B, which ends at y 250, so over no button.
    m_pointer.move(m_host.get(), QPoint(300, 280));
    const int away = blueness();
    m_pointer.move(m_a2, QPoint(120, 11)); // over the button, away from the round box
    const int over = blueness();
    QVERIFY2(over > away + 200, qPrintable(QString("%1 vs %2").arg(over).arg(away)));
    m_pointer.move(m_host.get(), QPoint(300, 280));
    QCOMPARE(blueness(), away);
}

void TestRadioButton::captionIsCutOnlyWhenItDoesNotFit()
{
    m_a1->setText("Trame complète (hexa)");
    QCOMPARE(m_a1->shownText(), QString("Trame complète (hexa)"));
    m_a1->resize(60, 23);
    // The cut affects the shown text only: text() still holds the longer caption, which is why the
    // lengths can be compared.
    QVERIFY(m_a1->shownText().endsWith(QChar(0x2026)));
    QVERIFY(m_a1->shownText().size() < m_a1->text().size());
}

QTEST_MAIN(TestRadioButton)
#include "tst_radiobutton.moc"
