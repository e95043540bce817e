#include "ui/form/screenband.h"

#include "ui/trace/smallscalehost.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsView>
#include <QStyleOptionGraphicsItem>
#include <QPainter>
#include <QVector3D>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// tan 15°: the screen projection has a 30° vertical field.
constexpr double tan15 = 0.26794919243112270;
// Below this the band's projected height is a fraction of a pixel: it is edge-on.
constexpr double edgeOn = 1e-3;
// Pixels: a band this close to its resting place everywhere is drawn exactly at rest.
constexpr double restTolerance = 1.0 / 64;
} // namespace

// The band's proxy. The view antialiases all it draws, which a band drawn through the
// projection needs; but a band drawn flat (at rest, or into its cache in its own pixels) is
// drawn with the hints a widget's own painter starts with, so that it looks exactly as its
// widgets draw themselves: one-pixel frames stay one pixel wide.
//
// Qt's own caches place their pictures on whole device-independent pixels with a margin of one
// such pixel, so at a fractional device pixel ratio the picture lands between device pixels
// and its frames blur away; and QPainter applies no ratio below 1, so below 100 % they are
// drawn at the wrong size. Under a zoomed view, Qt's cache in the band's own pixels would be
// drawn through the turn scaled up, its text blurred. In those cases the proxy keeps its own
// picture of the band, made at the device pixels the view shows it with (the view's ratio
// times its zoom) and drawn on whole device pixels at rest, through the turn otherwise.
class ScreenBand::Proxy : public QGraphicsProxyWidget
{
public:
    // `zoom`: the view's scale of the graphics scene.
    void setOwnCache(bool on, qreal zoom)
    {
        if (m_ownCache == on && m_zoom == zoom)
            return;
        m_ownCache = on;
        m_zoom = zoom;
        m_picture = QImage();
        update();
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* view) override
    {
        // Below a ratio of 1 the band scales its own drawing (see SmallScaleHost).
        const SmallScaleHost::Shrink shrink(painter, view);
        if (!m_ownCache)
            paintWidgets(painter, option, view);
        else
            paintFromPicture(painter, option, shrink.ratio());
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Every change of a widget in the band reaches the band's root as an update request
        // before Qt passes it on to this proxy.
        if (object == widget() && event->type() == QEvent::UpdateRequest)
            m_dirty = true;
        return QGraphicsProxyWidget::eventFilter(object, event);
    }

    // Qt's proxy passes a menu request on only while it holds the scene's focus. On the press
    // that activates the window the scene is not active yet, so the first secondary click on an
    // edit box would only focus it. The request goes to the widget under the pointer whatever
    // the focus, at the pointer's true screen position (where a parentless menu must open), and
    // climbs to its parents until one takes it, as for any widget.
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override
    {
        QWidget* root = widget();
        if (!root || !root->isVisible()) {
            event->ignore();
            return;
        }
        // From the keyboard, the request is for the widget holding the focus.
        QWidget* focused = root->focusWidget();
        QWidget* receiver =
            event->reason() == QGraphicsSceneContextMenuEvent::Keyboard && focused && focused->hasFocus()
            ? focused
            : root->childAt(event->pos().toPoint());
        if (!receiver)
            receiver = root;
        const QPoint local = receiver->mapFrom(root, event->pos()).toPoint();
        QContextMenuEvent request(QContextMenuEvent::Reason(event->reason()), local, event->screenPos(),
                                  event->modifiers());
        QApplication::sendEvent(receiver, &request);
        event->setAccepted(request.isAccepted());
    }

private:
    // Flat: drawn at one uniform scale without turn or mirror.
    static bool isFlat(const QTransform& t)
    {
        return t.type() <= QTransform::TxScale && t.m11() > 0 && qFuzzyCompare(t.m11(), t.m22());
    }

    void paintWidgets(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* view)
    {
        if (!isFlat(painter->transform())) {
            QGraphicsProxyWidget::paint(painter, option, view);
            return;
        }
        painter->save();
        painter->setRenderHints(~ownHints, false);
        painter->setRenderHints(ownHints, true);
        // Nothing beyond the band: a widget that reaches past the band's edge repaints its
        // whole area, and the part beyond would land in the margin that Qt's cache keeps
        // around the band's picture, drawn over the scene from then on.
        painter->setClipRect(rect(), Qt::IntersectClip);
        QGraphicsProxyWidget::paint(painter, option, view);
        painter->restore();
    }

    void paintFromPicture(QPainter* painter, const QStyleOptionGraphicsItem* option, qreal ratio)
    {
        if (!widget() || !widget()->isVisible())
            return;
        // One band pixel is `scale` device pixels, of which the painter on the view applies
        // `flatScale` itself. The widgets paint into the picture as on a display of that scale
        // (styles and pictures choose their resolution by it), below a scale of 1 in device
        // pixels (see paint()). Drawn, the picture has the view's ratio (from 1 up).
        const qreal pictureRatio = std::max(1.0, ratio);
        const qreal scale = ratio * m_zoom;
        const qreal flatScale = scale / pictureRatio;
        const QSizeF size = rect().size();
        const QSize pixels(int(std::ceil(size.width() * scale - 1e-6)), int(std::ceil(size.height() * scale - 1e-6)));
        if (pixels.isEmpty())
            return;
        if (m_dirty || m_picture.size() != pixels || m_pictureScale != scale) {
            m_dirty = false;
            m_pictureScale = scale;
            if (m_picture.size() != pixels)
                m_picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            const qreal paintRatio = std::max(1.0, scale);
            m_picture.setDevicePixelRatio(paintRatio);
            m_picture.fill(Qt::transparent);
            {
                QPainter picturePainter(&m_picture);
                if (scale < 1)
                    picturePainter.scale(scale, scale);
                QStyleOptionGraphicsItem whole(*option);
                whole.exposedRect = rect();
                paintWidgets(&picturePainter, &whole, nullptr);
            }
            m_picture.setDevicePixelRatio(pictureRatio);
        }

        const QTransform t = painter->worldTransform();
        if (!isFlat(t) || std::abs(t.m11() - flatScale) > 1e-9 * flatScale) {
            painter->drawImage(QRectF(QPointF(0, 0), size), m_picture);
            return;
        }
        // One picture pixel on one device pixel: the band's corner on the nearest device pixel.
        const QPointF corner = t.map(QPointF(0, 0)) * pictureRatio;
        const QPointF snapped(std::round(corner.x()) / pictureRatio, std::round(corner.y()) / pictureRatio);
        painter->save();
        painter->setWorldTransform(QTransform());
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawImage(snapped, m_picture);
        painter->restore();
    }

    static constexpr QPainter::RenderHints ownHints = QPainter::TextAntialiasing;

    bool m_ownCache = false;
    qreal m_zoom = 1;
    bool m_dirty = true;
    QImage m_picture;
    qreal m_pictureScale = 0;
};

ScreenBand::ScreenBand(QGraphicsScene* scene, QWidget* root, Dock dock, int height, qreal z)
    : m_root(root)
    , m_dock(dock)
    , m_height(height)
{
    m_proxy = new Proxy;
    m_proxy->setWidget(m_root);
    // A press on the band itself (its background, a panel, a dial, a picture) must not pull the
    // scene's focus to this band: the band takes the focus only when one of its focusable
    // widgets does, through that widget. No press goes on to a band lying beneath either.
    m_proxy->setFocusPolicy(Qt::TabFocus);
    m_proxy->setFlag(QGraphicsItem::ItemStopsClickFocusPropagation);
    scene->addItem(m_proxy);
    m_proxy->setZValue(z);
    m_proxy->setPos(0, 0);
    m_proxy->setCacheMode(m_restCache);
}

QGraphicsProxyWidget* ScreenBand::proxy() const { return m_proxy; }

int ScreenBand::top() const { return m_dock == Dock::Top ? 0 : m_client.height() - m_height; }

void ScreenBand::layout(QSize clientSize)
{
    m_client = clientSize;
    m_root->setFixedSize(std::max(0, clientSize.width()), m_height);
    update();
}

void ScreenBand::setOrientation(const QQuaternion& orientation)
{
    m_orientation = orientation;
    update();
}

bool ScreenBand::isAtRest() const { return m_seen && m_proxy->transform().type() <= QTransform::TxTranslate; }

void ScreenBand::setCacheModes(QGraphicsItem::CacheMode atRest, QGraphicsItem::CacheMode turned)
{
    m_restCache = atRest;
    m_turnedCache = turned;
    update();
}

void ScreenBand::update()
{
    QTransform t;
    m_seen = projection(m_client, top(), m_height, m_orientation, &t);
    // Seen edge-on, the band is neither drawn nor found under the pointer (the scene passes
    // over fully transparent items). It is not hidden: hiding the proxy would hide its widgets
    // and take the keyboard focus from the one holding it, for good.
    m_proxy->setOpacity(m_seen ? 1.0 : 0.0);
    if (!m_seen)
        return;
    m_proxy->setTransform(t);
    updateFiltering();
    const QGraphicsItem::CacheMode mode = isAtRest() ? m_restCache : m_turnedCache;
    // Qt's caches are exact only at whole device pixel ratios of 1 and more, in an unzoomed view.
    const qreal ratio = viewRatio();
    const qreal zoom = viewZoom();
    const bool whole = ratio >= 1 && ratio == std::floor(ratio) && zoom == 1;
    const bool own = mode != QGraphicsItem::NoCache && !whole;
    m_proxy->setCacheMode(own ? QGraphicsItem::NoCache : mode);
    m_proxy->setOwnCache(own, zoom);
}

void ScreenBand::updateFiltering() const
{
    // A band cached in its own pixels and drawn through its turn needs its picture filtered, or
    // thin strokes and text break up. A band at rest is blitted from its cache on whole pixels,
    // where filtering must stay off: on a single-sampled viewport its rounding shifts some
    // pixels of the text by one level.
    QGraphicsScene* scene = m_proxy->scene();
    if (!scene)
        return;
    bool turned = false;
    for (const QGraphicsItem* item : scene->items())
        turned = turned || item->transform().type() > QTransform::TxTranslate;
    for (QGraphicsView* view : scene->views())
        view->setRenderHint(QPainter::SmoothPixmapTransform, turned);
}

qreal ScreenBand::viewRatio() const
{
    const QList<QGraphicsView*> views = m_proxy->scene() ? m_proxy->scene()->views() : QList<QGraphicsView*>();
    return views.isEmpty() ? m_root->devicePixelRatioF() : views.first()->devicePixelRatioF();
}

qreal ScreenBand::viewZoom() const
{
    const QList<QGraphicsView*> views = m_proxy->scene() ? m_proxy->scene()->views() : QList<QGraphicsView*>();
    // A view zooms by a uniform scale.
    return views.isEmpty() ? 1.0 : views.first()->transform().m11();
}

bool ScreenBand::projection(QSize clientSize, int top, int bandHeight, const QQuaternion& orientation, QTransform* out)
{
    const double half = bandHeight / 2.0;
    const double cx = clientSize.width() / 2.0;
    const double cy = clientSize.height() / 2.0;
    const double centreLine = top + half;
    // Eye distance in pixels. In a client area too low for the band, the eye would come closer
    // than the band's half height and points would pass behind it: keep it beyond.
    const double d = std::max(clientSize.height() / (2.0 * tan15), double(bandHeight));

    // The band's downward axis after the turn: its y component squeezes the band, its z
    // component (positive away from the viewer) gives the depth of each row.
    const QVector3D down = orientation.rotatedVector(QVector3D(0, 1, 0));
    // Only its direction counts: a turn built from many small turns is a little off unit length
    // (Qt leaves quaternions within 1e-5 of unit length as they are).
    const double length = std::hypot(double(down.y()), double(down.z()));
    if (length < edgeOn)
        return false;
    const double c = down.y() / length;
    const double s = down.z() / length;
    const double k = s / d;

    // For a band point (u, v), with y = v - half its offset from the centre line:
    //   X = u + cx * k * y,  Y = centreLine + c * y + cy * k * y,  W = 1 + k * y
    const double m22 = c + cy * k;
    const QTransform t(1.0, 0.0, 0.0, cx * k, m22, k, -cx * k * half, centreLine - m22 * half, 1.0 - k * half);
    if (std::abs(c) < edgeOn || !t.isInvertible())
        return false;

    // A whole turn made of many small ones ends a hair away from rest. Drawn through that
    // near-identity projective transform the band would be resampled and its text go soft, so
    // a band that lies within a small fraction of a pixel of its resting place is drawn at rest.
    const QTransform rest = QTransform::fromTranslate(0, top);
    const double width = std::max(1, clientSize.width());
    bool atRest = c > 0;
    for (const QPointF corner :
         {QPointF(0, 0), QPointF(width, 0), QPointF(0, bandHeight), QPointF(width, bandHeight)}) {
        const QPointF offset = t.map(corner) - rest.map(corner);
        atRest = atRest && std::abs(offset.x()) < restTolerance && std::abs(offset.y()) < restTolerance;
    }
    *out = atRest ? rest : t;
    return true;
}

} // namespace ui
