/*
 * Exercises the edit box's context menu, clipboard use, focus handling and look, with two boxes
 * side by side on a parent that records the key presses reaching it. The parent and boxes are
 * rebuilt for every test function and data row, and the clipboard is emptied because it outlives
 * them. Menu tests build the menu directly and inspect or trigger its actions, except one that
 * sends a real context menu event and looks at the popup from inside its event loop. Focus tests
 * send their keys to the window, so that they take the normal route to whichever box has the
 * focus.
 */
#include "pointer.h"

#include "ui/widgets/editbox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <limits>
#include <memory>

using ui::EditBox;

namespace {

// Stands for the band around the boxes: sees the keys that the boxes let through.
class KeySink : public QWidget
{
public:
    using QWidget::QWidget;
    // Qt passes a key press that the focused child ignores on to its parent, so an empty list
    // means that the box accepted them all.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

// Separators are listed as "-", so comparing the list also checks where the separator stands.
QStringList entries(QMenu& menu)
{
    QStringList names;
    for (QAction* action : menu.actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return names;
}

// Gives one digit per real entry and skips the separator: six actions make five digits. "11011"
// means that only the third entry, paste, is disabled.
QString enabledFlags(QMenu& menu)
{
    QString flags;
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator())
            flags += action->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    }
    return flags;
}

} // namespace

class TestEditBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuEntriesAndTheirEnabling_data();
    void menuEntriesAndTheirEnabling();
    void menuEntriesAct();
    void secondaryButtonOpensATopLevelPopupAtThePointer();
    void noLengthLimit();
    void megabytePaste();
    void enterKeepsTheFocus();
    void keyboardFocusSelectsAll();
    void borderTurnsBlueWithTheFocus();

private:
    // Owns both boxes as its children; the two raw pointers are valid only until cleanup().
    std::unique_ptr<KeySink> m_host;
    EditBox* m_first = nullptr;
    EditBox* m_second = nullptr;
    Pointer m_pointer;
};

void TestEditBox::init()
{
    // The clipboard is shared by the whole application. Text left by an earlier test would enable
    // the paste entry in rows that expect it disabled.
    QGuiApplication::clipboard()->clear();
    m_host = std::make_unique<KeySink>();
    m_host->resize(300, 120);
    m_first = new EditBox(m_host.get());
    m_first->setGeometry(8, 16, 113, 49);
    m_second = new EditBox(m_host.get());
    m_second->setGeometry(150, 16, 113, 49);
    QVERIFY(showAndActivate(*m_host));
}

void TestEditBox::cleanup() { m_host.reset(); }

void TestEditBox::menuEntriesAndTheirEnabling_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart"); // -1: no selection
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("enabled"); // cut, copy, paste, delete, select all

    QTest::newRow("empty box, empty clipboard") << "" << -1 << 0 << "" << false << "00000";
    QTest::newRow("text, no selection") << "0011" << -1 << 0 << "" << false << "00001";
    QTest::newRow("part selected") << "0011" << 1 << 2 << "" << false << "11011";
    // With everything selected already, select all has nothing to add and is disabled.
    QTest::newRow("all selected") << "0011" << 0 << 4 << "" << false << "11010";
    QTest::newRow("something on the clipboard") << "0011" << -1 << 0 << "x" << false << "00101";
    QTest::newRow("empty box, clipboard") << "" << -1 << 0 << "x" << false << "00100";
    // Read-only turns off every entry that would change the text, even with a selection and a
    // filled clipboard; copy and select all remain.
    QTest::newRow("read-only, part selected") << "0011" << 1 << 2 << "x" << true << "01001";
}

void TestEditBox::menuEntriesAndTheirEnabling()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, clipboard);
    QFETCH(bool, readOnly);
    QFETCH(QString, enabled);

    m_first->setText(text);
    m_first->setReadOnly(readOnly);
    if (selectionStart >= 0)
        m_first->setSelection(selectionStart, selectionLength);
    if (!clipboard.isEmpty())
        QGuiApplication::clipboard()->setText(clipboard);

    // The menu has no parent to delete it, as checked below, so the caller must own it.
    const std::unique_ptr<QMenu> menu(m_first->createEditMenu());
    // The order matters as well as the names, because menuEntriesAct() picks its entries by index.
    QCOMPARE(entries(*menu), (QStringList{"Couper", "Copier", "Coller", "Supprimer", "-", "Tout sélectionner"}));
    QCOMPARE(enabledFlags(*menu), enabled);
    QCOMPARE(menu->parent(), nullptr);
}

void TestEditBox::menuEntriesAct()
{
    // A new menu is built for every action, so that it matches the text, selection and clipboard
    // of that moment. Indexes count the separator at 4, which puts the last entry at 5.
    auto trigger = [this](int index) {
        const std::unique_ptr<QMenu> menu(m_first->createEditMenu());
        menu->actions().at(index)->trigger();
    };
    m_first->setText("abcdef");
    m_first->setSelection(1, 2);
    trigger(1); // Copier
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("bc"));
    trigger(0); // Couper
    QCOMPARE(m_first->text(), QString("adef"));
    m_first->setSelection(0, 1);
    trigger(3); // Supprimer
    QCOMPARE(m_first->text(), QString("def"));
    // Deleting "a" must leave the clipboard alone: it still holds the "bc" that was cut before.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("bc"));
    // Puts the caret after "def", so that the paste appends and gives "defbc".
    m_first->setCursorPosition(3);
    trigger(2); // Coller
    QCOMPARE(m_first->text(), QString("defbc"));
    trigger(5); // Tout sélectionner
    QCOMPARE(m_first->selectedText(), QString("defbc"));
}

void TestEditBox::secondaryButtonOpensATopLevelPopupAtThePointer()
{
    m_first->setText("0011");
    const QPoint local(30, 20);
    const QPoint global = m_first->mapToGlobal(local);
    // The results are carried out of the timer's lambda in locals, because the menu is gone by the
    // time they are checked. If no menu opens, this stays false and the test fails.
    bool shown = false;
    bool parentless = false;
    QPoint shownAt;
    QStringList shownEntries;
    // The menu runs its own event loop and is deleted after it: look at it from inside that
    // loop, then close it. A local timer: should no menu run, the check dies with the test.
    QTimer look;
    look.setSingleShot(true);
    connect(&look, &QTimer::timeout, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        shown = true;
        parentless = menu->parentWidget() == nullptr;
        shownAt = menu->pos();
        shownEntries = entries(*menu);
        // Closing the menu ends its event loop, which lets the sendEvent() call below return.
        menu->close();
    });
    // Started before the event is sent: a timer fires only while an event loop runs, and here that
    // is the menu's own.
    look.start(0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, global);
    QApplication::sendEvent(m_first, &event);
    QVERIFY(shown);
    QVERIFY(parentless);
    QCOMPARE(shownEntries.size(), 6);
    QCOMPARE(shownAt, global);
    QVERIFY(event.isAccepted());
}

void TestEditBox::noLengthLimit() { QCOMPARE(m_first->maxLength(), std::numeric_limits<int>::max()); }

void TestEditBox::megabytePaste()
{
    QString big;
    big.reserve(1 << 20);
    // The piece is 22 characters long and does not divide 1,048,576 evenly, so the text overshoots
    // and is then cut to the exact size.
    while (big.size() < (1 << 20))
        big += QStringLiteral("1111110000000 données ");
    big.truncate(1 << 20);
    QGuiApplication::clipboard()->setText(big);

    m_first->setFocus();
    QTest::keyClicks(m_first, "ab");
    // Moves the caret between "a" and "b". The paste must land there, which is why the result is
    // two characters longer, starts with "a" and ends with "b".
    QTest::keyClick(m_first, Qt::Key_Left);
    QTest::keyClick(m_first, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_first->text().size(), big.size() + 2);
    QVERIFY(m_first->text().startsWith("a1111110000000"));
    QVERIFY(m_first->text().endsWith("b"));
    // Still usable: typing, moving and drawing go on.
    QTest::keyClick(m_first, Qt::Key_End);
    QTest::keyClick(m_first, Qt::Key_Z);
    QVERIFY(m_first->text().endsWith("bz"));
    QVERIFY(!m_first->grab().isNull());
    QTest::keyClick(m_first, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_first, Qt::Key_Delete);
    QVERIFY(m_first->text().isEmpty());
}

void TestEditBox::enterKeepsTheFocus()
{
    m_pointer.click(m_first, QPoint(20, 20));
    QVERIFY(m_first->hasFocus());
    // Return and the keypad's Enter are different key codes, so both are tried.
    QTest::keyClick(m_host->windowHandle(), Qt::Key_Return);
    QTest::keyClick(m_host->windowHandle(), Qt::Key_Enter);
    QVERIFY(m_first->hasFocus());
    QVERIFY(m_host->keys.isEmpty()); // and the key goes no further
}

void TestEditBox::keyboardFocusSelectsAll()
{
    m_first->setText("305");
    m_second->setText("00000007DB00");
    m_pointer.click(m_first, QPoint(100, 20));
    QVERIFY(m_first->hasFocus());
    QVERIFY(!m_first->hasSelectedText()); // a pointer press only places the caret
    // The key goes to the window, not to a box, so Qt's own focus chain has to move the focus to
    // the second box.
    QTest::keyClick(m_host->windowHandle(), Qt::Key_Tab);
    QVERIFY(m_second->hasFocus());
    QCOMPARE(m_second->selectedText(), QString("00000007DB00"));
    QTest::keyClick(m_host->windowHandle(), Qt::Key_Backtab);
    QVERIFY(m_first->hasFocus());
    QCOMPARE(m_first->selectedText(), QString("305"));
}

void TestEditBox::borderTurnsBlueWithTheFocus()
{
    // Reads a pixel of the left edge, 20 pixels down, which lies on the border line.
    auto corner = [](EditBox* box) { return box->grab().toImage().pixelColor(0, 20); };
    m_pointer.click(m_first, QPoint(20, 20));
    const QColor focused = corner(m_first);
    const QColor unfocused = corner(m_second);
    // The focused border must be clearly blue; the unfocused one must be pure grey and dark enough
    // to stand out from the white inside.
    QVERIFY(focused.blue() > focused.red() + 100);
    QCOMPARE(unfocused.saturation(), 0);
    QVERIFY(unfocused.lightness() < 200);
    QCOMPARE(m_first->grab().toImage().pixelColor(50, 5), QColor(Qt::white));
    QCOMPARE(m_first->cursor().shape(), Qt::IBeamCursor);
}

QTEST_MAIN(TestEditBox)
#include "tst_editbox.moc"
