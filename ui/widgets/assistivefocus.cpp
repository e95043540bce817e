#include "ui/widgets/assistivefocus.h"

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

constexpr const char* ownPolicyProperty = "ui_ownFocusPolicy";

void follow(QWidget* widget, bool active)
{
    const auto own = Qt::FocusPolicy(widget->property(ownPolicyProperty).toInt());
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
        m_widgets.removeAll(nullptr);
        m_widgets.append(widget);
        follow(widget, QAccessible::isActive());
    }

    void accessibilityActiveChanged(bool active) override
    {
        m_widgets.removeAll(nullptr);
        for (const QPointer<QWidget>& w : m_widgets)
            follow(w, active);
    }

private:
    QList<QPointer<QWidget>> m_widgets;
};

Observer& observer()
{
    static Observer o;
    return o;
}

} // namespace

void reachableWithAssistiveTechnology(QWidget* widget)
{
    if (!widget || widget->property(ownPolicyProperty).isValid())
        return;
    widget->setProperty(ownPolicyProperty, int(widget->focusPolicy()));
    observer().add(widget);
}

} // namespace ui
