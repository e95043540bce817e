#include "ui/anim/floatanimation.h"

namespace ui {

FloatAnimation::FloatAnimation(AnimationClock& clock, QObject* parent)
    : Animation(clock, parent)
{}

void FloatAnimation::setPropertySetter(std::function<void(float)> setter) { m_setter = std::move(setter); }

float FloatAnimation::valueAt(float start, float stop, float t)
{
    // The ends are taken as they are: start + (stop - start) need not give back stop exactly.
    if (t <= 0.0f)
        return start;
    if (t >= 1.0f)
        return stop;
    const double from = start;
    return static_cast<float>(from + (static_cast<double>(stop) - from) * t);
}

void FloatAnimation::writeValue(float t)
{
    if (m_setter)
        m_setter(valueAt(m_startValue, m_stopValue, t));
}

} // namespace ui
