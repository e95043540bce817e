#pragma once

// BitmapAnimation: cross-fades the picture an image widget displays from a start picture to a
// stop picture. At each write it takes the widget's current picture, makes it a transparent
// canvas of the start picture's size, draws the start picture at opacity 1 - t and the stop
// picture over it at opacity t, and hands the result back to the widget.

#include "ui/anim/animation.h"

#include <QImage>

#include <functional>

namespace ui {

class BitmapAnimation : public Animation
{
    Q_OBJECT

public:
    explicit BitmapAnimation(AnimationClock& clock, QObject* parent = nullptr);

    QImage startValue() const { return m_startValue; }
    void setStartValue(const QImage& picture) { m_startValue = picture; }
    QImage stopValue() const { return m_stopValue; }
    void setStopValue(const QImage& picture) { m_stopValue = picture; }

    // The picture the animated image displays now, and the way to give it a new one.
    void setPictureGetter(std::function<QImage()> getter);
    void setPictureSetter(std::function<void(const QImage&)> setter);

    // The picture at normalised time t, in premultiplied ARGB of the start picture's size and
    // device pixel ratio. With opaque pictures its alpha is 1 - t + t^2 and its premultiplied
    // colour t * stop + (1 - t)^2 * start: exactly the start picture at t = 0, the stop picture at 1.
    // An empty start picture gives an empty picture.
    static QImage crossFade(const QImage& start, const QImage& stop, float t);

protected:
    void writeValue(float t) override;

private:
    // Clears `canvas` and draws the two pictures into it.
    static void paintCrossFade(QImage& canvas, const QImage& start, const QImage& stop, float t);

    std::function<QImage()> m_getter;
    std::function<void(const QImage&)> m_setter;
    QImage m_startValue;
    QImage m_stopValue;
};

} // namespace ui
