/*
 * Answers assistive tools' questions about a slider by reading the widget afresh on each call, so
 * no copy of its value can go stale; requests without a slider-specific answer go to
 * BandAccessible.
 */
#include "ui/widgets/slideraccessible.h"

#include "ui/widgets/slider.h"

namespace ui {

SliderAccessible::SliderAccessible(Slider* slider)
    : BandAccessible(slider, QAccessible::Slider)
{}

void* SliderAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast must come before the conversion to void*: the value interface is a second base,
    // whose address can differ from this.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return BandAccessible::interface_cast(type);
}

QString SliderAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value) {
        const QString text = slider()->valueText();
        return text.isEmpty() ? QString::number(slider()->value()) : text;
    }
    // The platform bridge may not pass the value's text on (Qt 6.4's AT-SPI bridge does not):
    // the description carries it too.
    if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
        return slider()->valueText();
    // A description set on the widget itself takes this path, ahead of the value's text.
    return BandAccessible::text(t);
}

QVariant SliderAccessible::currentValue() const { return double(slider()->value()); }

void SliderAccessible::setCurrentValue(const QVariant& value)
{
    // setValue() limits and steps the request: with range 0 to 10 and step 1, 12 becomes 10.
    if (operable(widget()))
        slider()->setValue(value.toFloat());
}

QVariant SliderAccessible::maximumValue() const { return double(slider()->maximum()); }

QVariant SliderAccessible::minimumValue() const { return double(slider()->minimum()); }

QVariant SliderAccessible::minimumStepSize() const { return double(slider()->frequency()); }

// The unchecked cast relies on the constructor accepting only a Slider.
Slider* SliderAccessible::slider() const { return static_cast<Slider*>(widget()); }

} // namespace ui
