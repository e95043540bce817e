#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace ui {

// Stops the text caret's blinking once the keyboard and the pointer have been left alone for a
// while, as desktops do to save power (GNOME after 10 s): the caret then stays shown, steady,
// and the next key, click, wheel turn or focus change starts it blinking again. While it rests
// a focused edit box draws nothing at all. It works through the application's style hints, so
// it covers every edit box of the application, and it leaves a setting of no blinking alone.
class CaretRest : public QObject
{
public:
    static constexpr int defaultRestMs = 10000;

    // Watches the application's input from now on; the caret blinks as set until the first rest.
    explicit CaretRest(QObject* parent = nullptr);
    // The same, with the idle time measured by `now` (milliseconds from any fixed origin; empty
    // means a monotonic clock started here). Tests inject their own so that they never wait for
    // real time, and call restIfIdle() where the timer would.
    explicit CaretRest(std::function<qint64()> now, QObject* parent = nullptr);
    ~CaretRest() override;

    // Counts the idle time afresh from now.
    void setRestAfter(int ms);
    int restAfter() const { return m_restAfter; }
    bool isResting() const { return m_resting; }

    // What the timer does when it runs out: rests once no input has come for restAfter() by the
    // clock, and otherwise waits for what is left of that time.
    void restIfIdle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rest();
    void wake();
    // Input came: the idle time starts again.
    void restartIdleTime();

    std::function<qint64()> m_now;
    QElapsedTimer m_monotonic;
    QTimer m_timer;
    int m_restAfter = defaultRestMs;
    qint64 m_idleSince = 0;
    bool m_resting = false;
    int m_flashTime = 0; // the flash time in force before the rest
};

} // namespace ui
