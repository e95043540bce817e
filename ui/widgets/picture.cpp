/*
 * Paints one image shrunk to fit its box: drawFitted asks fittedRect for the target and scales the
 * image into it. Both are static and use only their arguments, so another widget can draw a
 * picture the same way.
 */
#include "ui/widgets/picture.h"

#include "ui/widgets/widgetfont.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui {

Picture::Picture(QWidget* parent)
    : QWidget(parent)
{
    setFont(widgetFont());
}

void Picture::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

QRectF Picture::fittedRect(QSize box, QSizeF picture)
{
    // Also keeps the divisions below from meeting a zero width or height.
    if (picture.isEmpty() || box.isEmpty())
        return {};
    // A 200x100 picture in a 100x100 box gives min(1, 0.5, 1) = 0.5, so it lands as 100x50 at (0,
    // 25).
    const double scale = std::min({1.0, box.width() / picture.width(), box.height() / picture.height()});
    const QSizeF size = picture * scale;
    // std::floor(x + 0.5) rounds halves the same way on both sides of the box.
    const double left = std::floor((box.width() - size.width()) / 2.0 + 0.5);
    const double top = std::floor((box.height() - size.height()) / 2.0 + 0.5);
    return {QPointF(left, top), size};
}

void Picture::drawFitted(QPainter& painter, QSize box, const QImage& picture)
{
    if (picture.isNull())
        return;
    const QRectF target = fittedRect(box, picture.deviceIndependentSize());
    if (target.isEmpty())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
}

void Picture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFitted(p, size(), m_picture);
}

void Picture::mousePressEvent(QMouseEvent* event) { event->accept(); }

} // namespace ui
