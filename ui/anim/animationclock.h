#pragma once

// AnimationClock: the one clock that moves every running animation. It keeps the list of
// running animations and ticks them through the event loop every 20 ms, but only while that
// list is not empty, so an idle program wakes up for nothing. Motion follows measured time,
// not the number of ticks: a late or irregular tick advances the animations by the
// milliseconds that really went by.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

namespace ui {

class Animation;

class AnimationClock : public QObject
{
    Q_OBJECT

public:
    // 50 ticks a second: a 3 s turn gets at most 150 frames.
    static constexpr int TickInterval = 20;

    // `now` returns milliseconds from any fixed origin; empty means a monotonic clock started
    // here. Tests inject their own so that they never wait for real time.
    explicit AnimationClock(std::function<qint64()> now = {}, QObject* parent = nullptr);
    ~AnimationClock() override;

    // The program's one clock, owned by the application object once one exists.
    static AnimationClock& instance();

    bool contains(const Animation* animation) const;
    qsizetype runningCount() const { return m_running.size(); }
    bool isTimerActive() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }

    // While `paced()` holds, each tick of the timer waits, after the frame that the previous
    // tick caused has been drawn, as long as that tick and its frame took: the event loop is
    // then free at least half the time for what must not wait behind the drawing (a screen
    // reader's questions). Motion still follows measured time. Empty: never paced.
    void setPacing(std::function<bool()> paced) { m_paced = std::move(paced); }

public slots:
    // Advances every running animation by the milliseconds since the previous tick (or since
    // the first animation joined an idle clock). Does nothing when no time went by.
    void tick();
    // What the timer does at each timeout: tick(), after the wait that pacing asks for.
    void timerTick();

private:
    friend class Animation;

    // Entries carry the serial of the join, so that a tick recognises an animation that left
    // and joined again (or a new one at a freed address) while the list was being walked.
    struct Entry {
        Animation* animation = nullptr;
        quint64 serial = 0;
    };

    void add(Animation* animation);
    void remove(Animation* animation);
    bool holds(const Entry& entry) const;
    qint64 now() const;

    std::function<qint64()> m_now;
    QElapsedTimer m_monotonic;
    QTimer m_timer;
    QList<Entry> m_running;
    quint64 m_nextSerial = 1;
    qint64 m_lastTick = 0;
    std::function<bool()> m_paced;
    // Clock milliseconds: when the last paced tick began, when its frame was drawn (-1: not yet),
    // and what the two took.
    qint64 m_tickStart = 0;
    qint64 m_frameEnd = -1;
    qint64 m_frameCost = 0;
};

} // namespace ui
