#pragma once

#include "ui/widgets/bandaccessible.h"

namespace ui {

// A button of a band that the press action clicks, as the pointer does: a picture button, or a
// push button laid in a band.
template <class Button>
class PressableAccessible : public BandAccessible
{
public:
    explicit PressableAccessible(Button* button)
        : BandAccessible(button, QAccessible::PushButton)
    {}

    QStringList actionNames() const override
    {
        return operable(widget()) ? QStringList(pressAction()) << BandAccessible::actionNames() : QStringList();
    }

    void doAction(const QString& name) override
    {
        if (!operable(widget()))
            return;
        if (name == pressAction())
            button()->click();
        else
            BandAccessible::doAction(name);
    }

protected:
    Button* button() const { return static_cast<Button*>(widget()); }
};

} // namespace ui
