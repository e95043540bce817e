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
    // Pixels, not device-independent units: the start picture is drawn at its own size.
    canvas.setDevicePixelRatio(1.0);
    paintCrossFade(canvas, m_startValue, m_stopValue, t);
    m_setter(canvas);
}

void BitmapAnimation::paintCrossFade(QImage& canvas, const QImage& start, const QImage& stop, float t)
{
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // A picture at opacity 0 is skipped rather than blended, so that the ends are exact.
    if (t < 1.0f) {
        painter.setOpacity(1.0 - t);
        painter.drawImage(QPoint(0, 0), start);
    }
    if (t > 0.0f && !stop.isNull()) {
        painter.setOpacity(t);
        painter.drawImage(QPoint(0, 0), stop);
    }
}

} // namespace ui
