#pragma once
// A band of 2D controls laid over the 3D view: a plain QWidget tree embedded in one graphics
// proxy, docked at the top or bottom edge of the client area at a fixed height and drawn in
// client-area units (window pixels, unless the view zooms its scene). It can be turned about its
// horizontal centre line; it is then drawn with the screen projection (eye on the perpendicular
// through the centre of the client area, 30° vertical field), both faces visible, and Qt maps
// the pointer through the turn.

#include <QGraphicsItem>
#include <QQuaternion>
#include <QSize>
#include <QTransform>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QWidget;

namespace ui {

class ScreenBand
{
public:
    enum class Dock { Top, Bottom };

    // The band's widget tree hangs under `root`, which the band's proxy owns from now on.
    ScreenBand(QGraphicsScene* scene, QWidget* root, Dock dock, int height, qreal z);

    QWidget* root() const { return m_root; }
    QGraphicsProxyWidget* proxy() const;
    int height() const { return m_height; }

    // Places the band for a client area of the given size; the root widget takes the full width.
    void layout(QSize clientSize);
    // The band's turn about its horizontal centre line.
    void setOrientation(const QQuaternion& orientation);
    QQuaternion orientation() const { return m_orientation; }

    // The band's top-left corner in the client area, at rest.
    int top() const;
    // Whether the band lies in its resting place, drawn pixel for pixel.
    bool isAtRest() const;

    // How the proxy caches the band's picture: one mode while the band is at rest, another
    // while it is turned; the proxy switches as the band leaves and reaches its resting place.
    // By default a band at rest is cached in window pixels, drawn by the raster engine exactly
    // as the widgets draw themselves, and blitted; a turned band is cached once in its own
    // pixels and that picture is drawn through the turn (the view filters it), instead of
    // drawing every widget through the projection at every frame.
    // At a device pixel ratio that is fractional or below 1, where Qt's caches misplace the
    // picture, and in a zoomed view, either mode other than NoCache makes the band keep a
    // picture of its own at the view's ratio times its zoom instead. The modes are chosen again
    // at each layout(), which a view's owner calls after a change of zoom.
    void setCacheModes(QGraphicsItem::CacheMode atRest, QGraphicsItem::CacheMode turned);

    // The map from band coordinates to window pixels for a band of `bandHeight` whose top edge
    // lies at `top` (at rest) in a client area of `clientSize`, turned by `orientation` about its
    // horizontal centre line. Returns false when the band is seen edge-on (nothing to draw).
    static bool projection(QSize clientSize, int top, int bandHeight, const QQuaternion& orientation, QTransform* out);

private:
    class Proxy;

    void update();
    // Sets the views' filtering of pictures for the bands' turns (see the .cpp).
    void updateFiltering() const;
    qreal viewRatio() const;
    qreal viewZoom() const;

    QWidget* m_root = nullptr;
    Proxy* m_proxy = nullptr;
    Dock m_dock = Dock::Top;
    int m_height = 0;
    QSize m_client;
    QQuaternion m_orientation;
    bool m_seen = true; // false while the band is edge-on
    QGraphicsItem::CacheMode m_restCache = QGraphicsItem::DeviceCoordinateCache;
    QGraphicsItem::CacheMode m_turnedCache = QGraphicsItem::ItemCoordinateCache;
};

} // namespace ui
