#pragma once

// FocusReturn: the band widget that held the keyboard focus in a graphics view gets it back, and
// assistive tools follow it, when the focus comes back to the view (the window comes back to the
// front, a menu closes).
// - The scene gives the focus back to the widget that had it; Qt then tells assistive tools that
//   the view has the focus, after the widget. Told of the widget once more, they follow it rather
//   than the window.
// - A popup (a read-out's menu) takes the focus from the window twice: as it opens, then again
//   when a key moves to one of its entries. The scene keeps, at a focus-out, the item to give the
//   focus back to; told a second time, with no focus item left, it would forget it, and the focus
//   would not come back when the menu closes. The second focus-out does not reach the scene.

#include <QObject>

class QGraphicsScene;
class QGraphicsView;

namespace ui {

class TabCycle;

class FocusReturn : public QObject
{
    Q_OBJECT

public:
    // Watches `view` and its scene (set before); the widgets announced are those of `cycle`,
    // which must outlive this. Parented to `view`.
    FocusReturn(QGraphicsView* view, const TabCycle* cycle);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tells assistive tools again which widget of the cycle holds the focus, if one does.
    void announceFocus();

    QGraphicsView* m_view;
    QGraphicsScene* m_scene;
    const TabCycle* m_cycle;
};

} // namespace ui
