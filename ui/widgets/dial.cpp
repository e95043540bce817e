#include "ui/widgets/dial.h"

#include "ui/widgets/bandpalette.h"
#include "ui/widgets/assistivefocus.h"
#include "ui/widgets/widgetfont.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <numbers>

namespace ui {

namespace {

constexpr double threshold = 1e-4; // smaller pointer movements leave the value as it is
constexpr double dotDiameter = 5.0;
constexpr double dotInset = 2.0 + dotDiameter / 2.0; // from the rim to the dot's centre

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Exact for whole quarter turns, so that the directions straight above, below and beside the
// centre map to exactly 0, 90, -90 and 180 on dials turned by a multiple of 90 degrees.
void sinCos(double degrees, double& s, double& c)
{
    const double quarters = degrees / 90.0;
    if (quarters == std::floor(quarters) && std::abs(quarters) < 1e9) {
        static constexpr double sines[] = {0.0, 1.0, 0.0, -1.0};
        const auto q = static_cast<long long>(quarters);
        const int i = static_cast<int>(((q % 4) + 4) % 4);
        s = sines[i];
        c = sines[(i + 1) % 4];
        return;
    }
    s = std::sin(radians(degrees));
    c = std::cos(radians(degrees));
}

} // namespace

Dial::Dial(QWidget* parent)
    : QWidget(parent)
    , Captioned(this)
{
    setFont(widgetFont());
    setFocusPolicy(Qt::NoFocus);
    reachableWithAssistiveTechnology(this);
}

bool Dial::event(QEvent* event)
{
    captionEvent(event);
    return QWidget::event(event);
}

// Dial normalisation, the window's copy. The reference is sim::normaliseDialValue
// (sim/headlessform.cpp), a second implementation kept apart on purpose: the oracle test compares
// the window with it. Keep them independent: neither calls the other.
float Dial::normalized(double v)
{
    const double a = (v - 180.0) / 360.0;
    const auto result = static_cast<float>(360.0 * (a - std::ceil(a) + 1.0) - 180.0);
    // Guards the open end of the interval against rounding on the way to float.
    return result <= -180.0f ? 180.0f : result;
}

void Dial::setValue(float v)
{
    if (!std::isfinite(v))
        return; // there is no direction to take from it
    const float n = normalized(v);
    if (n == m_value)
        return;
    take(n);
    emit changed();
}

void Dial::loadValue(float v)
{
    if (!std::isfinite(v))
        return;
    const float n = normalized(v);
    if (n != m_value)
        take(n);
}

void Dial::turnTo(float v)
{
    if (!std::isfinite(v))
        return;
    const float n = normalized(v);
    if (n == m_value)
        return;
    take(n);
    emit changed();
    emit userChanged(n);
}

void Dial::take(float v)
{
    m_value = v;
    update();
    QAccessibleValueChangeEvent event(this, double(v));
    QAccessible::updateAccessibility(&event);
}

void Dial::setRotationAngle(float angle)
{
    if (!std::isfinite(angle) || angle == m_rotationAngle)
        return;
    m_rotationAngle = angle;
    update();
}

double Dial::valueAt(QPointF pos) const
{
    // The pointer, relative to the centre, turned back into the dial's own frame.
    const QPointF d0 = pos - QRectF(rect()).center();
    double s = 0.0;
    double c = 1.0;
    sinCos(-double(m_rotationAngle), s, c);
    const double dx = c * d0.x() - s * d0.y();
    const double dy = s * d0.x() + c * d0.y();
    // On the centre itself the direction counts as straight along the frame's y axis.
    const double a = (dx == 0.0 && dy == 0.0) ? 90.0 : std::atan2(std::abs(dy), dx) * 180.0 / std::numbers::pi;
    return dy >= 0.0 ? -a : a;
}

void Dial::mousePressEvent(QMouseEvent* event)
{
    // The dial takes every press, so none reaches what lies beneath; only the primary button
    // turns it.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_valueAtPress = m_value;
}

void Dial::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    event->accept();
    const double candidate = valueAt(event->position());
    if (std::abs(candidate - double(m_value)) <= threshold)
        return;
    const float n = normalized(candidate);
    if (n == m_value)
        return;
    take(n);
    emit changed();
    emit userChanged(n);
}

void Dial::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_dragging = false;
    if (m_value != m_valueAtPress)
        emit changed();
}

void Dial::wheelEvent(QWheelEvent* event)
{
    // Taken and dropped: it must not scroll whatever holds the dial.
    event->accept();
}

void Dial::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const double v = m_value;
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up: turnTo(float(v + 1.0)); break;
    case Qt::Key_Left:
    case Qt::Key_Down: turnTo(float(v - 1.0)); break;
    case Qt::Key_PageUp: turnTo(float(v + 15.0)); break;
    case Qt::Key_PageDown: turnTo(float(v - 15.0)); break;
    case Qt::Key_Home: turnTo(0.0f); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void Dial::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void Dial::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void Dial::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    const QPointF centre = QRectF(rect()).center();
    const double side = std::min(width(), height());
    const double radius = side / 2.0 - 0.5; // keeps the outline inside the box
    if (radius <= dotInset)
        return;

    if (hasFocus()) {
        // The same dotted frame as a focused slider's, round the whole dial.
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(bandpalette::focusFrame, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.restore();
    }

    p.translate(centre);
    p.rotate(m_rotationAngle);

    QLinearGradient shade(0.0, -radius, 0.0, radius);
    shade.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
    shade.setColorAt(0.5, QColor(0xee, 0xee, 0xee));
    shade.setColorAt(1.0, QColor(0xa0, 0xa0, 0xa0));
    p.setBrush(shade);
    p.setPen(QPen(hasFocus() ? bandpalette::accent : bandpalette::rim, 1.0));
    p.drawEllipse(QPointF(0.0, 0.0), radius, radius);

    // Positive values turn the dot towards the frame's top, against the y axis.
    const double along = radius + 0.5 - dotInset;
    double s = 0.0;
    double c = 1.0;
    sinCos(m_value, s, c);
    const QPointF dot(c * along, -s * along);
    p.setBrush(Qt::black);
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 0.8));
    p.drawEllipse(dot, dotDiameter / 2.0, dotDiameter / 2.0);
}

} // namespace ui
