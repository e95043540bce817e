#pragma once
// The order in which Tab and Shift+Tab visit the focusable widgets laid over a view: one cycle
// across every band, wrapping at both ends. Which widgets can take the focus is decided at each
// key: those hidden (themselves or through a parent), disabled or refusing Tab focus are passed
// over, so the cycle follows what the window shows.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ui {

class TabCycle : public QObject
{
    Q_OBJECT

public:
    // Tab and Shift+Tab (without Ctrl, Alt or Meta) pressed on `view` follow this cycle while it
    // holds widgets; while it is empty they reach the view as before. Left to a graphics view's
    // scene, each item's embedded widgets would keep the keys to themselves and stop at their
    // last one.
    void takeTabKeysOf(QWidget* view);

    void setOrder(const QList<QWidget*>& widgets);
    QList<QWidget*> order() const;

    // The widget that Tab (forward) or Shift+Tab (backward) moves the focus to now: the next one
    // after the widget holding the focus that can take it, or from the start (the end) when none
    // of the cycle holds it. nullptr when no widget of the cycle can take the focus.
    QWidget* next(bool forward) const;
    // Moves the focus there, with the Tab or Backtab reason as any keyboard move; false when no
    // widget can take it.
    bool step(bool forward);

    static bool canTakeFocus(const QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> m_order;
};

} // namespace ui
