#pragma once

// Animation: a property animation that goes once, linearly, from a start value to a stop value
// over a fixed duration, driven by an AnimationClock. Subclasses say what a value at normalised
// time t is and where it goes; this class owns the switching and advancing rules:
//
//   idle (not enabled, not running) --enable, parent shown--> running: writes t = 0
//   idle --enable, parent hidden--> finished, without writing and without ever retrying
//   running --tick--> running, or finished once the duration is reached: writes the stop value
//   running --tick with the parent hidden--> finished: writes the stop value
//   running --disable--> idle: writes t = 1 from the start and stop values as they are now
//   finished --disable--> idle, writing nothing
//   enabling an enabled animation, and disabling a disabled one, does nothing at all.
//
// So a finished animation plays again only after being disabled and enabled. Animations are
// created idle.

#include <QObject>

#include <functional>

namespace ui {

class AnimationClock;

class Animation : public QObject
{
    Q_OBJECT

public:
    explicit Animation(AnimationClock& clock, QObject* parent = nullptr);
    ~Animation() override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    bool isRunning() const { return m_running; }

    // Seconds. A negative or NaN duration counts as 0: such a run ends on its first tick.
    float duration() const { return m_duration; }
    void setDuration(float seconds);

    // Seconds since the run began, from 0 up to the duration.
    float elapsedTime() const { return m_elapsed; }

    // Whether the animated component itself is visible: its own flag, not whether its
    // ancestors are. Empty means shown.
    void setParentShown(std::function<bool()> parentShown);
    bool isParentShown() const;

protected:
    // Writes the animated property for normalised time t, 0 <= t <= 1.
    virtual void writeValue(float t) = 0;

private:
    friend class AnimationClock;

    void start();
    void stop();
    void advance(qint64 elapsedMs);
    // Ends the run on the stop value; `Enabled` is left as it is.
    void finish();

    AnimationClock* m_clock = nullptr;
    std::function<bool()> m_parentShown;
    float m_duration = 1.0f;
    float m_elapsed = 0.0f;
    // Measured time is summed in whole milliseconds, so that a run of 3 s ends on the tick
    // at which 3000 ms have really gone by, whatever the number of ticks.
    qint64 m_elapsedMs = 0;
    bool m_enabled = false;
    bool m_running = false;
};

} // namespace ui
