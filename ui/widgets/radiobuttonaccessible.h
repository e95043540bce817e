#pragma once

#include "ui/widgets/bandaccessible.h"

namespace ui {

class RadioButton;

// A radio button to assistive tools: named by its text, checkable, and checked by the toggle or
// press action as a click checks it (a checked one stays checked).
class RadioButtonAccessible : public BandAccessible
{
public:
    explicit RadioButtonAccessible(RadioButton* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& name) override;

private:
    RadioButton* button() const;
};

} // namespace ui
