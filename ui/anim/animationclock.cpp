#include "ui/anim/animationclock.h"

#include "ui/anim/animation.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace ui {

AnimationClock::AnimationClock(std::function<qint64()> now, QObject* parent)
    : QObject(parent)
    , m_now(std::move(now))
{
    m_monotonic.start();
    m_timer.setInterval(TickInterval);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AnimationClock::timerTick);
}

AnimationClock::~AnimationClock()
{
    // Animations outlive their clock only at the very end of a run; they must not try to
    // leave a list that no longer exists.
    for (const Entry& entry : std::as_const(m_running))
        entry.animation->m_clock = nullptr;
}

AnimationClock& AnimationClock::instance()
{
    // Parented to the application object so that it goes away with the event loop it ticks
    // in, rather than after it during static destruction.
    static QPointer<AnimationClock> clock;
    if (!clock)
        clock = new AnimationClock({}, QCoreApplication::instance());
    return *clock;
}

bool AnimationClock::contains(const Animation* animation) const
{
    return std::any_of(m_running.cbegin(), m_running.cend(),
                       [animation](const Entry& entry) { return entry.animation == animation; });
}

void AnimationClock::tick()
{
    if (m_running.isEmpty())
        return;
    const qint64 current = now();
    const qint64 elapsed = current - m_lastTick;
    if (elapsed <= 0)
        return;
    m_lastTick = current;

    // An animation's write may start, stop or destroy animations, this one included. Walk a
    // copy and advance only those still in the list under the same join; those that joined
    // during the walk have just started and wait for the next tick.
    const QList<Entry> snapshot = m_running;
    for (const Entry& entry : snapshot) {
        if (holds(entry))
            entry.animation->advance(elapsed);
    }
}

void AnimationClock::timerTick()
{
    if (!m_paced || !m_paced()) {
        tick();
        return;
    }
    const qint64 t = now();
    const qint64 earliest = m_frameEnd < 0 ? t : m_frameEnd + m_frameCost;
    if (t < earliest) {
        m_timer.start(int(earliest - t));
        return;
    }
    m_tickStart = t;
    m_frameEnd = -1;
    tick();
    if (!m_timer.isActive())
        return;
    if (m_timer.interval() != TickInterval)
        m_timer.start(TickInterval);
    // Posted after the frame that the tick asked for, this runs once that frame is drawn.
    QTimer::singleShot(0, this, [this] {
        m_frameEnd = now();
        m_frameCost = m_frameEnd - m_tickStart;
    });
}

void AnimationClock::add(Animation* animation)
{
    if (contains(animation))
        return;
    if (m_running.isEmpty()) {
        // The first tick after idling counts from this moment.
        m_lastTick = now();
        m_timer.start();
    }
    m_running.append({animation, m_nextSerial++});
}

void AnimationClock::remove(Animation* animation)
{
    m_running.removeIf([animation](const Entry& entry) { return entry.animation == animation; });
    if (m_running.isEmpty())
        m_timer.stop();
}

bool AnimationClock::holds(const Entry& entry) const
{
    return std::any_of(m_running.cbegin(), m_running.cend(), [&entry](const Entry& held) {
        return held.animation == entry.animation && held.serial == entry.serial;
    });
}

qint64 AnimationClock::now() const { return m_now ? m_now() : m_monotonic.elapsed(); }

} // namespace ui
