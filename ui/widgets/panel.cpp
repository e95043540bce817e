/*
 * Draws a bordered grey box, and shows each event to Captioned before QWidget handles it.
 */
#include "ui/widgets/panel.h"

#include "ui/widgets/bandpalette.h"
#include "ui/widgets/widgetfont.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

Panel::Panel(QWidget* parent)
    : QWidget(parent)
    , Captioned(this)
{
    setFont(widgetFont());
}

bool Panel::event(QEvent* event)
{
    captionEvent(event);
    return QWidget::event(event);
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(bandpalette::border);
    p.setBrush(QColor(0xf0, 0xf0, 0xf0));
    // The 1-px outline reaches one pixel past the rectangle's size, so without the shrink the
    // right and bottom edges would be clipped.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Panel::mousePressEvent(QMouseEvent* event) { event->accept(); }

} // namespace ui
