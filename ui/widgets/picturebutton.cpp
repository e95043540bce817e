#include "ui/widgets/picturebutton.h"

#include "ui/widgets/bandpalette.h"
#include "ui/widgets/assistivefocus.h"
#include "ui/widgets/boxgeometry.h"
#include "ui/widgets/picture.h"

#include "ui/widgets/widgetfont.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

PictureButton::PictureButton(QWidget* parent)
    : QWidget(parent)
{
    setFont(widgetFont());
    setFocusPolicy(Qt::NoFocus);
    reachableWithAssistiveTechnology(this);
}

void PictureButton::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Picture::drawFitted(p, size(), m_picture);
    if (hasFocus()) {
        p.setPen(QPen(bandpalette::focusFrame, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureButton::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const int key = event->key();
    if (plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        if (!event->isAutoRepeat())
            emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PictureButton::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void PictureButton::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    // Every press stops here, as on a plain picture; only the primary one can make a click.
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void PictureButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt replaces the second press of a double click by this event; QWidget would turn it back
    // into a press, which would make a second click at its release.
    event->accept();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    // Qt's implicit grab brings the release here even when it happens elsewhere; it is a click
    // only when the pointer is still over the button.
    if (insideBox(event->position(), size()))
        emit clicked();
}

} // namespace ui
