#include "ui/widgets/slider.h"

#include "ui/widgets/bandpalette.h"
#include "ui/widgets/boxgeometry.h"
#include "ui/widgets/widgetfont.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ui {

Slider::Slider(QWidget* parent)
    : QWidget(parent)
    , Captioned(this)
{
    setFont(widgetFont());
    setFocusPolicy(Qt::StrongFocus);
    // The thumb lights up under the pointer, so the pointer has to be followed without a button.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

bool Slider::event(QEvent* event)
{
    captionEvent(event);
    return QWidget::event(event);
}

// Slider stepping, the window's copy. The reference is sim::normaliseSliderValue
// (sim/headlessform.cpp), kept apart on purpose for the oracle test; keep them independent.
float Slider::constrained(double v) const
{
    const double lo = m_minimum;
    const double hi = m_maximum;
    v = std::clamp(v, lo, hi);
    if (m_frequency > 0.0f) {
        // nearbyint rounds halves to even under the default rounding mode.
        v = std::nearbyint(v / double(m_frequency)) * double(m_frequency);
        v = std::clamp(v, lo, hi);
    }
    return static_cast<float>(v);
}

void Slider::changeTo(double v, bool report)
{
    if (std::isnan(v))
        return;
    const float n = constrained(v);
    if (n == m_value)
        return;
    m_value = n;
    update();
    QAccessibleValueChangeEvent event(this, double(n));
    QAccessible::updateAccessibility(&event);
    if (!report)
        return;
    if (!m_valueTexts.isEmpty()) {
        // The description carries the value's text (see SliderAccessible).
        QAccessibleEvent description(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
    }
    emit changed();
}

QString Slider::valueText() const
{
    const double index = m_frequency > 0 ? std::round((m_value - m_minimum) / m_frequency) : -1.0;
    return index >= 0 && index < double(m_valueTexts.size()) ? m_valueTexts.at(qsizetype(index)) : QString();
}

void Slider::setValue(float v) { changeTo(v, true); }

void Slider::loadValue(float v) { changeTo(v, false); }

void Slider::setMinimum(float minimum)
{
    if (!std::isfinite(minimum))
        return;
    m_minimum = minimum;
    m_maximum = std::max(m_maximum, minimum);
    changeTo(m_value, true);
    update();
}

void Slider::setMaximum(float maximum)
{
    if (!std::isfinite(maximum))
        return;
    m_maximum = maximum;
    m_minimum = std::min(m_minimum, maximum);
    changeTo(m_value, true);
    update();
}

void Slider::setFrequency(float frequency)
{
    if (!std::isfinite(frequency))
        return;
    m_frequency = std::max(frequency, 0.0f);
    changeTo(m_value, true);
}

double Slider::thumbCentre() const
{
    const double span = double(m_maximum) - double(m_minimum);
    const double travel = width() - thumbWidth;
    if (span <= 0.0)
        return thumbWidth / 2.0;
    return thumbWidth / 2.0 + (double(m_value) - m_minimum) * travel / span;
}

QRectF Slider::thumbRect() const
{
    return {thumbCentre() - thumbWidth / 2.0, (height() - thumbHeight) / 2.0, thumbWidth, thumbHeight};
}

double Slider::valueAtCentre(double x) const
{
    const double travel = width() - thumbWidth;
    const double t = travel > 0.0 ? std::clamp((x - thumbWidth / 2.0) / travel, 0.0, 1.0) : 0.0;
    return m_minimum + (double(m_maximum) - m_minimum) * t;
}

void Slider::mousePressEvent(QMouseEvent* event)
{
    // Every press stops here; only the primary button moves the value.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->position();
    if (thumbRect().contains(pos)) {
        m_held = true;
        m_pressOffset = pos.x() - thumbCentre();
        update();
    } else {
        m_groovePressed = true;
    }
}

void Slider::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (m_held && (event->buttons() & Qt::LeftButton)) {
        changeTo(valueAtCentre(event->position().x() - m_pressOffset), true);
        return;
    }
    setHovered(thumbRect().contains(event->position()));
}

void Slider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const QPointF pos = event->position();
    if (m_groovePressed) {
        m_groovePressed = false;
        // The click acts only when it ends on the groove itself; the implicit grab brings the
        // release here wherever it happens.
        if (insideBox(pos, size()) && !thumbRect().contains(pos))
            changeTo(valueAtCentre(pos.x()), true);
    }
    if (m_held) {
        m_held = false;
        update();
    }
    setHovered(thumbRect().contains(pos));
}

void Slider::keyPressEvent(QKeyEvent* event)
{
    const double step = m_frequency > 0.0f ? double(m_frequency) : 1.0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: changeTo(double(m_value) - step, true); break;
    case Qt::Key_Right:
    case Qt::Key_Down: changeTo(double(m_value) + step, true); break;
    case Qt::Key_Home: changeTo(m_minimum, true); break;
    case Qt::Key_End: changeTo(m_maximum, true); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void Slider::wheelEvent(QWheelEvent* event)
{
    // Taken and dropped: it must not scroll whatever holds the slider.
    event->accept();
}

void Slider::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void Slider::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void Slider::leaveEvent(QEvent* event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

void Slider::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    update();
}

void Slider::paintEvent(QPaintEvent*)
{
    QPainter p(this);

    // Whole pixels keep the 1-px borders crisp; the thumb's exact place only matters to the
    // pointer, which uses thumbRect().
    const int grooveTop = static_cast<int>(std::floor((height() - grooveHeight) / 2.0));
    const QRect groove(0, grooveTop, width(), int(grooveHeight));
    // While it has the focus (and the keys move it), the groove's border turns blue as an edit
    // box's does, and a dotted frame goes round the whole slider, under the thumb.
    const bool focused = hasFocus();
    if (focused) {
        p.setPen(QPen(bandpalette::focusFrame, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    p.setPen(focused ? bandpalette::accent : QColor(0xb0, 0xb0, 0xb0));
    p.setBrush(QColor(0xe6, 0xe6, 0xe6));
    p.drawRect(groove.adjusted(0, 0, -1, -1));

    const QRectF t = thumbRect();
    const QRect thumb(static_cast<int>(std::lround(t.left())), static_cast<int>(std::floor(t.top())), int(thumbWidth),
                      int(thumbHeight));
    const bool lit = m_held || m_hovered;
    p.setPen(lit ? bandpalette::accent : bandpalette::rim);
    p.setBrush(lit ? bandpalette::accentFill : QColor(0xe8, 0xe8, 0xe8));
    p.drawRect(thumb.adjusted(0, 0, -1, -1));
}

} // namespace ui
