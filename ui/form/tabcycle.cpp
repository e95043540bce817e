#include "ui/form/tabcycle.h"

#include <QKeyEvent>

namespace ui {

void TabCycle::takeTabKeysOf(QWidget* view) { view->installEventFilter(this); }

bool TabCycle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_order.isEmpty())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool backtab =
        key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (!plain || !(key->key() == Qt::Key_Tab || backtab))
        return QObject::eventFilter(watched, event);
    step(!backtab);
    event->accept();
    return true;
}

void TabCycle::setOrder(const QList<QWidget*>& widgets)
{
    m_order.clear();
    for (QWidget* w : widgets)
        m_order.append(w);
}

QList<QWidget*> TabCycle::order() const
{
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : m_order) {
        if (w)
            out.append(w);
    }
    return out;
}

bool TabCycle::canTakeFocus(const QWidget* w)
{
    return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

QWidget* TabCycle::next(bool forward) const
{
    const qsizetype n = m_order.size();
    if (n == 0)
        return nullptr;
    qsizetype current = -1;
    for (qsizetype i = 0; i < n; ++i) {
        if (m_order[i] && m_order[i]->hasFocus())
            current = i;
    }
    // Without a current widget the walk starts just outside the cycle, so that its first step
    // lands on the first (or last) widget.
    qsizetype at = current >= 0 ? current : (forward ? n - 1 : 0);
    for (qsizetype k = 0; k < n; ++k) {
        at = (at + (forward ? 1 : n - 1)) % n;
        if (canTakeFocus(m_order[at]))
            return m_order[at];
    }
    return nullptr;
}

bool TabCycle::step(bool forward)
{
    QWidget* target = next(forward);
    if (!target)
        return false;
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace ui
