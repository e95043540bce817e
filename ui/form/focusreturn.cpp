#include "ui/form/focusreturn.h"

#include "ui/form/tabcycle.h"

#include <QAccessible>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTimer>

namespace ui {

FocusReturn::FocusReturn(QGraphicsView* view, const TabCycle* cycle)
    : QObject(view)
    , m_view(view)
    , m_scene(view->scene())
    , m_cycle(cycle)
{
    view->installEventFilter(this);
    // The view passes its focus-outs on to the scene by sending them: this filter sees them there.
    if (m_scene)
        m_scene->installEventFilter(this);
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event)
{
    // After the view has handled the focus-in, and the scene given the focus back.
    if (watched == m_view && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, this, &FocusReturn::announceFocus);
    if (watched == m_scene && event->type() == QEvent::FocusOut && !m_scene->hasFocus())
        return true;
    return QObject::eventFilter(watched, event);
}

void FocusReturn::announceFocus()
{
    if (!m_view->hasFocus())
        return;
    for (QWidget* w : m_cycle->order()) {
        if (w->hasFocus()) {
            QAccessibleEvent focus(w, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
            return;
        }
    }
}

} // namespace ui
