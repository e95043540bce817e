#pragma once
// Where a band's widgets are seen on the screen. A band is a window of its own to Qt, embedded
// in a graphics proxy that a view shows, turned or not; assistive tools ask in global screen
// coordinates, which Qt's own mapping would give for the band's unembedded, unturned window.

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <optional>

class QGraphicsView;
class QWidget;

namespace ui {

// Where `widget` is seen, in global screen coordinates: its box cut by its ancestors' boxes,
// mapped through the graphics proxy that embeds its window (turned or not) and that proxy's
// view, and cut by the view. Empty when nothing of it can be seen (hidden, in a band seen
// edge-on, or cut away).
QRect screenRect(const QWidget* widget);
// The same for a part of the widget, given in its own coordinates.
QRect screenRect(const QWidget* widget, const QRectF& local);

// Where a point on the screen falls in `widget`'s coordinates, through the band's turn; none
// while the band is seen edge-on.
std::optional<QPointF> fromScreen(const QWidget* widget, QPoint global);

// The view that shows the graphics proxy embedding the widget's window, if there is one.
QGraphicsView* viewShowing(const QWidget* widget);

} // namespace ui
