#include "ui/widgets/rectangle.h"

#include "ui/widgets/widgetfont.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

Rectangle::Rectangle(QWidget* parent)
    : QWidget(parent)
{
    setFont(widgetFont());
}

void Rectangle::setFill(const QImage& fill)
{
    m_fill = fill;
    update();
}

void Rectangle::paintEvent(QPaintEvent*)
{
    if (m_fill.isNull())
        return;
    QPainter p(this);
    // A texture brush tiles from the painter's origin, which is the widget's top-left corner.
    p.fillRect(rect(), QBrush(m_fill));
}

void Rectangle::mousePressEvent(QMouseEvent* event) { event->accept(); }

} // namespace ui
