/*
 * Shows a widget through a scene that holds one proxy item, and scales what that item paints by
 * the view's ratio when it lies between 0 and 1. The item paints while a Shrink is alive. Size
 * goes from the host to the content; hiding and title changes come back through an event filter.
 */
#include "ui/trace/smallscalehost.h"

#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QStyleOptionGraphicsItem>

namespace ui {

class SmallScaleHost::Item : public QGraphicsProxyWidget
{
public:
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        const Shrink shrink(painter, widget);
        if (!needed(shrink.ratio()))
            return QGraphicsProxyWidget::paint(painter, option, widget);
        // The whole widget: what the view asked for is in device pixels here.
        QStyleOptionGraphicsItem all(*option);
        all.exposedRect = boundingRect();
        QGraphicsProxyWidget::paint(painter, &all, widget);
    }
};

SmallScaleHost::Shrink::Shrink(QPainter* painter, const QWidget* view)
    : m_painter(painter)
    , m_ratio(view ? view->devicePixelRatioF() : painter->device()->devicePixelRatioF())
{
    if (!needed(m_ratio))
        return;
    m_painter->save();
    // The scale is multiplied on the right, so it acts after the transform already there: at a
    // ratio of 0.8, a point that landed on (100, 50) moves to (80, 40).
    m_painter->setWorldTransform(m_painter->worldTransform() * QTransform::fromScale(m_ratio, m_ratio));
}

SmallScaleHost::Shrink::~Shrink()
{
    // The same test on the same stored ratio as in the constructor, so that save() and restore()
    // stay paired.
    if (needed(m_ratio))
        m_painter->restore();
}

SmallScaleHost::SmallScaleHost(QWidget* content, QWidget* parent)
    : QGraphicsView(parent)
    , m_content(content)
{
    setScene(new QGraphicsScene(this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A change anywhere in the widget is drawn scaled elsewhere on the screen: draw it all.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
    m_item = new Item;
    m_item->setWidget(content);
    scene()->addItem(m_item);
    content->installEventFilter(this);
    setWindowTitle(content->windowTitle());
    setMinimumSize(content->minimumSizeHint());
    resize(content->size());
}

void SmallScaleHost::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    const QSizeF size = viewport()->size();
    // Item and scene rectangle both take the viewport's size, which leaves nothing to scroll.
    m_item->resize(size);
    scene()->setSceneRect(QRectF(QPointF(0, 0), size));
}

bool SmallScaleHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content) {
        // A Hide that comes while the host itself is not visible closes nothing.
        if (event->type() == QEvent::Hide && isVisible())
            close();
        else if (event->type() == QEvent::WindowTitleChange)
            setWindowTitle(m_content->windowTitle());
    }
    return QGraphicsView::eventFilter(watched, event);
}

} // namespace ui
