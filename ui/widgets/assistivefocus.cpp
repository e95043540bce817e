#include "ui/widgets/assistivefocus.h"

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

// A control that follows the assistive technology, with the focus policy it had of its own.
struct Follower {
    QPointer<QWidget> widget;
    Qt::FocusPolicy own = Qt::NoFocus;
};

void follow(QWidget* widget, Qt::FocusPolicy own, bool active)
{
    widget->setFocusPolicy(active ? Qt::FocusPolicy(own | Qt::TabFocus) : own);
    // A control that can no longer take the focus does not keep it.
    if (!active && widget->hasFocus() && !(own & Qt::TabFocus))
        widget->clearFocus();
}

class Observer : public QAccessible::ActivationObserver
{
public:
    Observer() { QAccessible::installActivationObserver(this); }
    ~Observer() override { QAccessible::removeActivationObserver(this); }

    void add(QWidget* widget)
    {
        forgetDeleted();
        for (const Follower& f : m_followers) {
            if (f.widget == widget)
                return;
        }
        m_followers.append({widget, widget->focusPolicy()});
        follow(widget, widget->focusPolicy(), QAccessible::isActive());
    }

    void accessibilityActiveChanged(bool active) override
    {
        forgetDeleted();
        // A copy: a focus change on the way may run code that adds a control.
        const QList<Follower> followers = m_followers;
        for (const Follower& f : followers) {
            if (f.widget)
                follow(f.widget, f.own, active);
        }
    }

private:
    void forgetDeleted()
    {
        m_followers.removeIf([](const Follower& f) { return f.widget.isNull(); });
    }

    QList<Follower> m_followers;
};

Observer& observer()
{
    static Observer o;
    return o;
}

} // namespace

void reachableWithAssistiveTechnology(QWidget* widget)
{
    if (widget)
        observer().add(widget);
}

} // namespace ui
