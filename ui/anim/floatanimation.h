#pragma once

// FloatAnimation: animates one float property, linearly from StartValue to StopValue. It
// writes through the setter its owner gives, the same setter any other code uses, so every
// side effect of the property (a node turning by the change of its angle) applies.

#include "ui/anim/animation.h"

#include <functional>

namespace ui {

class FloatAnimation : public Animation
{
    Q_OBJECT

public:
    explicit FloatAnimation(AnimationClock& clock, QObject* parent = nullptr);

    // Plain assignments: the next value written uses them, even in the middle of a run.
    float startValue() const { return m_startValue; }
    void setStartValue(float value) { m_startValue = value; }
    float stopValue() const { return m_stopValue; }
    void setStopValue(float value) { m_stopValue = value; }

    // Empty means the animation writes nowhere.
    void setPropertySetter(std::function<void(float)> setter);

    // start + (stop - start) * t, rounded to float; exactly start at t = 0, exactly stop at 1.
    static float valueAt(float start, float stop, float t);

protected:
    void writeValue(float t) override;

private:
    std::function<void(float)> m_setter;
    float m_startValue = 0.0f;
    float m_stopValue = 0.0f;
};

} // namespace ui
