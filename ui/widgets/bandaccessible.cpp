#include "ui/widgets/bandaccessible.h"

#include "ui/widgets/captioned.h"
#include "ui/widgets/label.h"
#include "ui/widgets/rectangle.h"
#include "ui/widgets/screenrect.h"

#include <QGraphicsView>

namespace ui {

namespace {

// Backgrounds say nothing to a listener: assistive tools are not shown them.
bool isDecorative(const QWidget* widget) { return qobject_cast<const Rectangle*>(widget) != nullptr; }

Label* shownCaption(const QWidget* widget)
{
    const Captioned* control = Captioned::of(widget);
    return control ? control->shownCaption() : nullptr;
}

} // namespace

BandAccessible::BandAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role)
{}

QRect BandAccessible::rect() const { return screenRect(widget()); }

QWindow* BandAccessible::window() const
{
    if (const QGraphicsView* view = viewShowing(widget()))
        return view->window()->windowHandle();
    return QAccessibleWidget::window();
}

QAccessible::State BandAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // Cut away by its parents, beyond the window's edge, or in a band seen edge-on.
    if (rect().isEmpty())
        s.offscreen = true;
    return s;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> BandAccessible::relations(QAccessible::Relation match) const
{
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> list = QAccessibleWidget::relations(match);
    if (match & QAccessible::Label) {
        if (Label* caption = shownCaption(widget()))
            list.append({QAccessible::queryAccessibleInterface(caption), QAccessible::Label});
    }
    if ((match & QAccessible::Labelled) && qobject_cast<Label*>(widget())) {
        QWidget* band = widget()->window();
        QList<QWidget*> candidates = band->findChildren<QWidget*>();
        candidates.append(band);
        for (QWidget* w : candidates) {
            if (shownCaption(w) == widget())
                list.append({QAccessible::queryAccessibleInterface(w), QAccessible::Labelled});
        }
    }
    return list;
}

int BandAccessible::childCount() const { return int(children().size()); }

QAccessibleInterface* BandAccessible::child(int index) const
{
    const QList<QWidget*> list = children();
    return index >= 0 && index < list.size() ? QAccessible::queryAccessibleInterface(list.at(index)) : nullptr;
}

int BandAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    return int(children().indexOf(qobject_cast<QWidget*>(child->object())));
}

QAccessibleInterface* BandAccessible::childAt(int x, int y) const
{
    // Later children are drawn over earlier ones.
    const QList<QWidget*> list = children();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->isVisible() && screenRect(*it).contains(x, y))
            return QAccessible::queryAccessibleInterface(*it);
    }
    return nullptr;
}

bool BandAccessible::operable(const QWidget* widget) { return widget->isVisible() && widget->isEnabled(); }

QList<QWidget*> BandAccessible::children() const
{
    QList<QWidget*> list;
    for (QObject* o : widget()->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow() && !isDecorative(w))
            list.append(w);
    }
    return list;
}

} // namespace ui
