// The caret's rest: the idle time is measured by an injected clock that the test moves, and
// the rest timer's run-out is called by hand, so no test waits for the rest. What the edit boxes
// draw is Qt's own blinking, watched for a few blink periods of 50 ms.

#include "pointer.h"

#include "ui/widgets/caretrest.h"
#include "ui/widgets/editbox.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>
#include <utility>

using ui::CaretRest;
using ui::EditBox;

namespace {

// Counts the paint events a widget receives: a blinking caret paints its box at every blink.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

qint64 lightness(const QImage& image)
{
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum;
}

constexpr int flashMs = 100; // a blink every 50 ms
constexpr int restMs = 10000;

// A caret rest whose clock the test sets.
struct ManualRest {
    qint64 now = 1000;
    CaretRest caret{[this] { return now; }};

    ManualRest() { caret.setRestAfter(restMs); }
    // `ms` of idle time go by, then the rest timer runs out.
    void idle(qint64 ms)
    {
        now += ms;
        caret.restIfIdle();
    }
};

} // namespace

class TestCaretRest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void restsWithTheCaretShownAfterIdleTime();
    void idleTimeCountsFromTheLastInput();
    void timerRunOutAsksTheClock();
    void inputWakesTheCaret_data();
    void inputWakesTheCaret();
    void wakingKeepsTheFlashTimeThatWasSet_data();
    void wakingKeepsTheFlashTimeThatWasSet();

private:
    // The paint events of the first box over a few blink periods.
    int paintsOver(int ms);

    std::unique_ptr<QWidget> m_window;
    EditBox* m_first = nullptr;
    EditBox* m_second = nullptr;
    std::unique_ptr<PaintCounter> m_counter;
    int m_savedFlash = 0;
};

void TestCaretRest::init()
{
    m_savedFlash = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(flashMs);
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    m_first = new EditBox;
    m_first->setText(QStringLiteral("0305"));
    m_second = new EditBox;
    layout->addWidget(m_first);
    layout->addWidget(m_second);
    QVERIFY(showAndActivate(*m_window));
    m_first->setFocus();
    QTRY_VERIFY(m_first->hasFocus());
    m_counter = std::make_unique<PaintCounter>(m_first);
}

void TestCaretRest::cleanup()
{
    m_counter.reset();
    m_window.reset();
    QGuiApplication::styleHints()->setCursorFlashTime(-1);
    if (QGuiApplication::styleHints()->cursorFlashTime() != m_savedFlash)
        QGuiApplication::styleHints()->setCursorFlashTime(m_savedFlash);
}

int TestCaretRest::paintsOver(int ms)
{
    const int before = m_counter->paints;
    QTest::qWait(ms);
    return m_counter->paints - before;
}

void TestCaretRest::restsWithTheCaretShownAfterIdleTime()
{
    ManualRest rest;
    const CaretRest& caret = rest.caret;
    // Blinking, the box shows two pictures by turns; the one with the caret is the darker.
    QImage shown, hidden;
    for (int i = 0; i < 20 && shown == hidden; ++i) {
        shown = m_first->grab().toImage();
        QTest::qWait(flashMs / 2);
        hidden = m_first->grab().toImage();
    }
    QVERIFY(shown != hidden);
    if (lightness(shown) > lightness(hidden))
        std::swap(shown, hidden);

    QVERIFY(!caret.isResting());
    rest.idle(restMs);
    QVERIFY(caret.isResting());
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    paintsOver(flashMs); // the one update that shows the caret
    QCOMPARE(paintsOver(6 * flashMs), 0);
    QCOMPARE(m_first->grab().toImage(), shown);
}

// The whole idle time must pass after the last input; input short of it starts it again.
void TestCaretRest::idleTimeCountsFromTheLastInput()
{
    ManualRest rest;
    rest.idle(restMs - 1);
    QVERIFY(!rest.caret.isResting());
    QTest::keyClick(m_first, Qt::Key_Home);
    rest.idle(restMs - 1);
    QVERIFY(!rest.caret.isResting());
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flashMs);
    rest.idle(1);
    QVERIFY(rest.caret.isResting());
}

// The timer runs out on real time, but only the clock decides: run out early (the clock has not
// moved) it waits again, and once the clock says the idle time has passed it rests.
void TestCaretRest::timerRunOutAsksTheClock()
{
    ManualRest rest;
    rest.caret.setRestAfter(20);
    QTest::qWait(100);
    QVERIFY(!rest.caret.isResting());
    rest.now += 20;
    QTRY_VERIFY_WITH_TIMEOUT(rest.caret.isResting(), 5000);
}

void TestCaretRest::inputWakesTheCaret_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("key") << QStringLiteral("key");
    QTest::newRow("click") << QStringLiteral("click");
    QTest::newRow("wheel") << QStringLiteral("wheel");
    QTest::newRow("focus to another box") << QStringLiteral("focus");
}

void TestCaretRest::inputWakesTheCaret()
{
    QFETCH(QString, input);
    ManualRest rest;
    const CaretRest& caret = rest.caret;
    rest.idle(restMs);
    QVERIFY(caret.isResting());

    EditBox* blinking = m_first;
    if (input == QLatin1String("key")) {
        QTest::keyClick(m_first, Qt::Key_End);
    } else if (input == QLatin1String("click")) {
        Pointer().click(m_first, m_first->rect().center());
    } else if (input == QLatin1String("wheel")) {
        const QPointF at = m_first->rect().center();
        QWheelEvent wheel(at, m_first->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_first, &wheel);
    } else {
        m_second->setFocus();
        blinking = m_second;
    }
    QVERIFY(!caret.isResting());
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flashMs);
    QTRY_VERIFY(blinking->hasFocus());
    PaintCounter counter(blinking);
    QTest::qWait(4 * flashMs);
    QVERIFY2(counter.paints >= 4, qPrintable(QString::number(counter.paints)));
    // And it rests again after the same idle time.
    rest.idle(restMs);
    QVERIFY(caret.isResting());
}

void TestCaretRest::wakingKeepsTheFlashTimeThatWasSet_data()
{
    QTest::addColumn<int>("flash");
    QTest::newRow("set by the application") << 400;
    QTest::newRow("no blinking") << 0;
}

// The rest takes nothing away: the flash time in force before it comes back, and a setting of
// no blinking is never turned into blinking.
void TestCaretRest::wakingKeepsTheFlashTimeThatWasSet()
{
    QFETCH(int, flash);
    QGuiApplication::styleHints()->setCursorFlashTime(flash);
    {
        ManualRest rest;
        rest.idle(2 * restMs);
        QCOMPARE(rest.caret.isResting(), flash != 0);
        QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0);
        QTest::keyClick(m_first, Qt::Key_Home);
        QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flash);
        rest.idle(restMs);
        QCOMPARE(rest.caret.isResting(), flash != 0);
    }
    // Gone while resting, it gives the flash time back.
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flash);
}

QTEST_MAIN(TestCaretRest)
#include "tst_caretrest.moc"
