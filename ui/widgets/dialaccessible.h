#pragma once

#include "ui/widgets/bandaccessible.h"

namespace ui {

class Dial;

// A dial to assistive tools: its value in whole degrees, from -180 to 180 by steps of 1, which a
// tool may set as a turn made on the user's behalf.
class DialAccessible : public BandAccessible, public QAccessibleValueInterface
{
public:
    explicit DialAccessible(Dial* dial);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override { return 180.0; }
    QVariant minimumValue() const override { return -180.0; }
    QVariant minimumStepSize() const override { return 1.0; }

private:
    Dial* dial() const;
};

} // namespace ui
