#include "ui/anim/bitmapanimation.h"

#include <QPainter>

namespace ui {

BitmapAnimation::BitmapAnimation(AnimationClock& clock, QObject* parent)
    : Animation(clock, parent)
{}

void BitmapAnimation::setPictureGetter(std::function<QImage()> getter) { m_getter = std::move(getter); }

void BitmapAnimation::setPictureSetter(std::function<void(const QImage&)> setter) { m_setter = std::move(setter); }

QImage BitmapAnimation::crossFade(const QImage& start, const QImage& stop, float t)
{
    if (start.isNull())
        return {};
    QImage canvas(start.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(start.devicePixelRatio());
    paintCrossFade(canvas, start, stop, t);
    return canvas;
}

void BitmapAnimation::writeValue(float t)
{
    if (!m_setter)
        return;
    if (m_startValue.isNull()) {
        m_setter(QImage());
        return;
    }
    // The displayed picture becomes the canvas when it already has the right shape; anything
    // else is replaced, since its content is cleared anyway.
    QImage canvas = m_getter ? m_getter() : QImage();
    if (canvas.size() != m_startValue.size() || canvas.format() != QImage::Format_ARGB32_Premultiplied) {
        canvas = QImage(m_startValue.size(), QImage::Format_ARGB32_Premultiplied);
    }
    // The start picture's pixels one for one: a picture drawn for a high-density display keeps
    // its ratio, and the widget shows the canvas at the start picture's device-independent size.
    canvas.setDevicePixelRatio(m_startValue.devicePixelRatio());
    paintCrossFade(canvas, m_startValue, m_stopValue, t);
    m_setter(canvas);
}

void BitmapAnimation::paintCrossFade(QImage& canvas, const QImage& start, const QImage& stop, float t)
{
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // A picture at opacity 0 is skipped rather than blended, so that the ends are exact.
    // Each picture at its own device-independent size from the top-left corner: with the
    // canvas's ratio, pixel for pixel.
    if (t < 1.0f) {
        painter.setOpacity(1.0 - t);
        painter.drawImage(QPointF(0, 0), start);
    }
    if (t > 0.0f && !stop.isNull()) {
        painter.setOpacity(t);
        painter.drawImage(QPointF(0, 0), stop);
    }
}

} // namespace ui
