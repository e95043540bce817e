#include "ui/widgets/screenrect.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPolygonF>
#include <QWidget>

namespace ui {

QGraphicsView* viewShowing(const QWidget* widget)
{
    const QGraphicsProxyWidget* proxy = widget->window()->graphicsProxyWidget();
    if (!proxy || !proxy->scene())
        return nullptr;
    const QList<QGraphicsView*> views = proxy->scene()->views();
    return views.isEmpty() ? nullptr : views.first();
}

QRect screenRect(const QWidget* widget) { return screenRect(widget, QRectF(widget->rect())); }

QRect screenRect(const QWidget* widget, const QRectF& local)
{
    if (!widget->isVisible())
        return {};
    const QWidget* top = widget->window();
    // The box in its window's coordinates, cut by the widget and every ancestor as Qt clips it
    // when drawing.
    QRectF box(widget->mapTo(top, local.topLeft()), local.size());
    for (const QWidget* a = widget; a && !box.isEmpty(); a = a->parentWidget()) {
        box &= QRectF(a->mapTo(top, QPointF(0, 0)), QSizeF(a->size()));
        if (a == top)
            break;
    }
    if (box.isEmpty())
        return {};

    const QGraphicsView* view = viewShowing(widget);
    if (!view)
        return QRectF(top->mapToGlobal(box.topLeft()), box.size()).toAlignedRect();
    const QGraphicsProxyWidget* proxy = top->graphicsProxyWidget();
    // A band seen edge-on is made fully transparent rather than hidden (it keeps the focus).
    if (!proxy->isVisible() || qFuzzyIsNull(proxy->opacity()))
        return {};
    // Through the proxy's transform, projective while the band turns, into the view's viewport.
    const QTransform toViewport = proxy->sceneTransform() * view->viewportTransform();
    const QRectF seen = toViewport.map(QPolygonF(box)).boundingRect() & QRectF(view->viewport()->rect());
    if (seen.isEmpty())
        return {};
    return seen.translated(view->viewport()->mapToGlobal(QPointF(0, 0))).toAlignedRect();
}

std::optional<QPointF> fromScreen(const QWidget* widget, QPoint global)
{
    const QWidget* top = widget->window();
    const QGraphicsView* view = viewShowing(widget);
    if (!view)
        return widget->mapFromGlobal(QPointF(global));
    const QGraphicsProxyWidget* proxy = top->graphicsProxyWidget();
    bool invertible = false;
    const QTransform fromViewport = (proxy->sceneTransform() * view->viewportTransform()).inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    const QPointF inTop = fromViewport.map(QPointF(view->viewport()->mapFromGlobal(global)));
    return widget->mapFrom(top, inTop);
}

} // namespace ui
