#include "ui/widgets/band.h"

namespace ui {

Band::Band(QWidget* parent)
    : QWidget(parent)
    , Captioned(this)
{}

bool Band::event(QEvent* event)
{
    captionEvent(event);
    return QWidget::event(event);
}

Band* bandOf(const QWidget* widget)
{
    for (auto* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
        if (auto* band = qobject_cast<Band*>(w))
            return band;
    }
    return nullptr;
}

} // namespace ui
