#include "ui/widgets/bandpushbuttonaccessible.h"

namespace ui {

BandPushButtonAccessible::BandPushButtonAccessible(QPushButton* button)
    : PressableAccessible(button)
{}

QString BandPushButtonAccessible::text(QAccessible::Text t) const
{
    QString name = BandAccessible::text(t);
    if (t == QAccessible::Name && name.isEmpty()) {
        // The caption without its mnemonic marks; a doubled mark stands for itself.
        name = button()->text();
        for (qsizetype i = 0; i < name.size(); ++i) {
            if (name[i] == QLatin1Char('&'))
                name.remove(i, 1);
        }
    }
    return name;
}

QAccessible::State BandPushButtonAccessible::state() const
{
    QAccessible::State s = BandAccessible::state();
    if (button()->isCheckable()) {
        s.checkable = true;
        s.checked = button()->isChecked();
    }
    return s;
}

} // namespace ui
