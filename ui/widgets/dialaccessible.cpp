/*
 * Presents a Dial to assistive tools as a value they can read and set. Writes go through the
 * dial's turnTo(), so its signals and accessibility event follow.
 */
#include "ui/widgets/dialaccessible.h"

#include "ui/widgets/dial.h"

#include <cmath>

namespace ui {

DialAccessible::DialAccessible(Dial* dial)
    : BandAccessible(dial, QAccessible::Dial)
{}

void* DialAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return BandAccessible::interface_cast(type);
}

QString DialAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return QStringLiteral("%1°").arg(std::lround(dial()->value()));
    return BandAccessible::text(t);
}

QVariant DialAccessible::currentValue() const { return double(dial()->value()); }

// turnTo() wraps the number: 270 becomes -90, and the advertised minimum, -180, lands on 180.
void DialAccessible::setCurrentValue(const QVariant& value)
{
    if (operable(widget()))
        dial()->turnTo(value.toFloat());
}

Dial* DialAccessible::dial() const { return static_cast<Dial*>(widget()); }

} // namespace ui
