#pragma once

#include "ui/widgets/bandaccessible.h"

namespace ui {

class Slider;

// A slider to assistive tools: its value, its range and step, and the text of what its position
// selects, which a tool may set as a move made by the user.
class SliderAccessible : public BandAccessible, public QAccessibleValueInterface
{
public:
    explicit SliderAccessible(Slider* slider);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    Slider* slider() const;
};

} // namespace ui
