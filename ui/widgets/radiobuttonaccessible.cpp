/*
 * Adds a radio button's caption, check state and toggle action to what BandAccessible reports,
 * reading the button afresh on each query.
 */
#include "ui/widgets/radiobuttonaccessible.h"

#include "ui/widgets/radiobutton.h"

namespace ui {

RadioButtonAccessible::RadioButtonAccessible(RadioButton* button)
    : BandAccessible(button, QAccessible::RadioButton)
{}

QString RadioButtonAccessible::text(QAccessible::Text t) const
{
    // A non-empty accessibleName takes precedence over the caption, and BandAccessible then
    // answers.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return button()->text();
    return BandAccessible::text(t);
}

QAccessible::State RadioButtonAccessible::state() const
{
    QAccessible::State s = BandAccessible::state();
    s.checkable = true;
    s.checked = button()->isChecked();
    return s;
}

QStringList RadioButtonAccessible::actionNames() const
{
    return operable(widget()) ? QStringList(toggleAction()) << BandAccessible::actionNames() : QStringList();
}

void RadioButtonAccessible::doAction(const QString& name)
{
    if (!operable(widget()))
        return;
    // The press action is accepted too, though not added to the list above. Either one only
    // checks, so repeating it on a checked button changes and reports nothing.
    if (name == toggleAction() || name == pressAction())
        button()->setChecked(true);
    else
        BandAccessible::doAction(name);
}

RadioButton* RadioButtonAccessible::button() const { return static_cast<RadioButton*>(widget()); }

} // namespace ui
