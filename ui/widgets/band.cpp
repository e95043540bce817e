#include "ui/widgets/band.h"

#include <QVariant>
#include <QWidget>

namespace ui {

namespace {
// A dynamic property rather than a subclass, so that any container can serve as a band.
constexpr const char* bandProperty = "ui_band";
} // namespace

void markAsBand(QWidget* widget)
{
    if (widget)
        widget->setProperty(bandProperty, true);
}

QWidget* bandOf(const QWidget* widget)
{
    for (auto* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
        if (w->property(bandProperty).toBool())
            return w;
    }
    return nullptr;
}

} // namespace ui
