#include "ui/anim/animation.h"

#include "ui/anim/animationclock.h"

#include <QPointer>

#include <cmath>

namespace ui {

Animation::Animation(AnimationClock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(&clock)
{}

Animation::~Animation()
{
    if (m_clock)
        m_clock->remove(this);
}

void Animation::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled)
        start();
    else
        stop();
}

void Animation::setDuration(float seconds) { m_duration = (seconds > 0.0f) ? seconds : 0.0f; }

void Animation::setParentShown(std::function<bool()> parentShown) { m_parentShown = std::move(parentShown); }

bool Animation::isParentShown() const { return !m_parentShown || m_parentShown(); }

void Animation::start()
{
    // A hidden parent leaves the animation enabled but not running; nothing retries it.
    if (!isParentShown())
        return;
    m_running = true;
    m_elapsedMs = 0;
    m_elapsed = 0.0f;

    // The write may switch or destroy this very animation.
    const QPointer<Animation> self(this);
    writeValue(0.0f);
    if (self && m_running && m_clock)
        m_clock->add(this);
}

void Animation::stop()
{
    if (!m_running)
        return;
    finish();
}

void Animation::finish()
{
    if (m_clock)
        m_clock->remove(this);
    m_elapsed = m_duration;
    // Cleared before the write, so that a write which restarts the animation is not undone.
    m_running = false;
    writeValue(1.0f);
}

void Animation::advance(qint64 elapsedMs)
{
    if (!isParentShown()) {
        finish();
        return;
    }

    m_elapsedMs += elapsedMs;
    const float elapsed = static_cast<float>(static_cast<double>(m_elapsedMs) / 1000.0);
    float t = 1.0f;
    if (elapsed >= m_duration) {
        m_elapsed = m_duration;
        m_running = false;
    } else {
        m_elapsed = elapsed;
        t = m_elapsed / m_duration;
    }

    const QPointer<Animation> self(this);
    writeValue(t);
    if (self && !m_running && m_clock)
        m_clock->remove(this);
}

} // namespace ui
