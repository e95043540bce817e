#pragma once

#include "ui/widgets/pressableaccessible.h"

#include <QPushButton>

namespace ui {

// A plain push button laid in a band (beside the bands' own widgets): Qt's own interface places
// it by its widget's position alone, at its unscaled size and without the band's turn. Named by
// its caption without mnemonic marks; one that stays pressed (exercise mode's) says so.
class BandPushButtonAccessible : public PressableAccessible<QPushButton>
{
public:
    explicit BandPushButtonAccessible(QPushButton* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
};

} // namespace ui
