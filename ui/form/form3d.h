#pragma once

#include "ui/form/tabcycle.h"
#include "ui/scene/camerarig.h"

#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QMatrix4x4>
#include <QPointer>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QSurfaceFormat>
#include <QTimer>

#include <functional>
#include <memory>

class QGraphicsScene;
class QOffscreenSurface;
class QOpenGLContext;

namespace ui {

class SceneWorker;
class WindowSizeLimit;
class Node;

// A window area that shows a 3D scene with 2D items over it. The scene is drawn with OpenGL,
// multisampled, into an image on a thread of its own (see SceneWorker); the image is the
// background of a graphics scene that always covers the view's viewport exactly, so items added
// to graphicsScene() sit on top and take the pointer where they are; the 3D scene itself takes
// none. The viewport is an ordinary widget: the scene's image and the items are put together in
// one pass into the window's picture. A frame that needs the scene drawn anew waits for its
// image, while the thread that asked stays free for its events; a frame in which only items
// changed draws the image again only where items lie or lay. The form can be zoomed: the graphics
// scene is then shown at the zoom times its size, while the items, the scene rect and the client
// size stay in unscaled units, and the 3D scene is drawn at the viewport's full size.
class Form3D : public QGraphicsView
{
    Q_OBJECT

public:
    explicit Form3D(QWidget* parent = nullptr);
    ~Form3D() override;

    // The surface of the context that draws the scene: one sample (the samples are the scene's
    // framebuffer's), 24-bit depth.
    static QSurfaceFormat surfaceFormat();

    // The context, made current on `surface` before and current nowhere now, in which the scene
    // is to be drawn, instead of one of its own. Before the first frame only.
    void adoptContext(std::unique_ptr<QOpenGLContext> context, std::unique_ptr<QOffscreenSurface> surface);

    // The largest picture, in device pixels, that the GL driver renders (see GlProbe). The
    // view's maximum size follows it at the screen's pixel ratio, so that no size a window
    // manager asks for goes beyond it (see WindowSizeLimit). Empty: no limit.
    void setMaximumPixels(const QSize& pixels);

    // The tree to draw; not owned, and must outlive the view or be replaced first. Any change
    // in it that the tree reports redraws the view (a material's own settings are not
    // reported: materials are not changed once in use).
    void setSceneRoot(Node* root);

    // The zoom (1 at 100 %): the view shows the graphics scene `zoom` times as large. A window
    // that is neither maximised nor full screen keeps its client size in unscaled units, so its
    // viewport grows or shrinks by the change of zoom (moved back onto its screen if it no
    // longer lies there); otherwise the client size in units is what the viewport holds.
    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);
    // The client area in unscaled units: the viewport's size divided by the zoom, rounded; the
    // graphics scene covers exactly the viewport divided by the zoom.
    QSize clientSize() const;
    // The client area, in unscaled units, that the window must show whole at any zoom it takes
    // (the design's); empty, the client size at the time of asking.
    void setDesignClientSize(const QSize& units) { m_designClient = units; }
    // Whether the window shows the design's client area whole at `zoom` on its screen (the
    // screen's available area, with the window's frame) and within its maximum size.
    bool fitsAtZoom(qreal zoom) const;

    CameraRig& camera() { return m_camera; }
    const CameraRig& camera() const { return m_camera; }

    QGraphicsScene* graphicsScene() const { return m_scene; }
    // The OpenGL that draws the scene ("version, renderer"), once it has drawn it.
    QString openGlDescription() const;

    // The colour behind the scene: opaque white.
    QRgb backgroundColor() const;

    // Whether a frame in which only the 2D items changed shows the image of the scene's last
    // drawing instead of drawing it again. Setting it, even to what it was, throws that image
    // away: the next frame draws the scene.
    void setSceneCaching(bool on);
    bool sceneCaching() const { return m_sceneCaching; }
    // While `moving()` holds (an animation runs), a frame in which the scene changed, right after
    // a frame in which it changed too, draws it with one sample: under a software renderer the
    // samples cost a turn's frame about 40 % of its time, and in motion their smoother edges go
    // unseen. The first frame of a change and every frame of a still scene have all the samples
    // (the picture at rest is the same); a scene last drawn in motion is drawn again with them at
    // the next frame, which comes within stillAfterMs even if nothing else asks for one.
    void setMotion(std::function<bool()> moving) { m_moving = std::move(moving); }
    static constexpr int stillAfterMs = 150;
    // How many drawings of the scene had one sample; whether the last one did.
    int sceneDrawingsInMotion() const { return m_drawingsInMotion; }
    bool sceneShownInMotion() const { return m_shownInMotion; }

    // Whether the window has yet to show the scene as it is: a drawing is being made or needed,
    // or a frame waits for one.
    bool framePending() const;
    // How many drawings of the 3D scene have been made.
    int sceneDrawings() const { return m_sceneDrawings; }
    // How many device pixels of the scene's image the last frame copied again when it showed an
    // image shown before: only where 2D items lie or lay in the frame before. 0 when it showed a
    // new drawing, which is copied whole.
    qint64 sceneCopyPixels() const { return m_copiedPixels; }

    // The widgets of the items that Tab and Shift+Tab go round, in order. While it is empty the
    // keys go to the graphics scene as in any view. The widget of the cycle that held the focus
    // gets it back when the view does (see FocusReturn).
    TabCycle& tabCycle() { return m_tabCycle; }
    const TabCycle& tabCycle() const { return m_tabCycle; }

signals:
    // The client area has a new size in unscaled units (clientSize()), by a resize or a zoom;
    // the graphics scene already matches it.
    void clientResized(QSize size);
    // The zoom changed (setZoom()); the client area was laid out again before.
    void zoomChanged(qreal zoom);
    // A frame that shows the scene as it is has reached the window (queued after its drawing).
    void frameShown();

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The scene rect for the viewport's size and the zoom; tells of the client size.
    void fitSceneToViewport();
    // Keeps a top-level window whole on its screen's available area, where it can.
    void keepOnScreen();
    // The scene, the camera or the size changed since the last drawing asked for.
    bool sceneChanged() const;
    // The scene's image must be drawn again (changed, thrown away, or not to be shown twice).
    bool sceneStale() const;
    // The image shows the scene as it is: no drawing is needed or being made (one not to be
    // shown twice aside).
    bool imageCurrent() const;
    // Asks for a drawing when the scene's image is stale and none is being made; returns
    // whether one is being made.
    bool askForDrawing();
    void sceneDrawn(const QImage& image, bool multisampled);
    QSize viewportPixels() const;
    // Where the 2D items lie, in device pixels of a viewport of `pixels`.
    QList<QRect> itemPixels(const QSize& pixels) const;

    QGraphicsScene* m_scene = nullptr;
    Node* m_root = nullptr;
    CameraRig m_camera;
    SceneWorker* m_worker = nullptr;
    static constexpr int sceneSamples = 4;

    bool m_sceneCaching = true;
    // The scene changed since the last drawing asked for (a node); the camera and the size are
    // compared with that drawing's.
    bool m_sceneChanged = true;
    // The next frame draws the scene whatever changed (its image was thrown away).
    bool m_drawAgain = false;
    QSize m_askedPixels;
    QMatrix4x4 m_askedView;
    bool m_changedLastAsked = false;
    std::function<bool()> m_moving;
    QTimer m_stillAgain;

    // The scene's latest drawing; whether a frame has shown it yet.
    QImage m_image;
    bool m_imageInMotion = false;
    bool m_imageShown = true;
    // A frame was held until a drawing comes.
    bool m_frameHeld = false;
    // Null once that window is gone (it may be the view itself).
    QPointer<QWidget> m_filteredWindow;

    // The window's picture holds the image wherever no item lay in the last frame.
    bool m_pictureHoldsImage = false;
    const QPaintDevice* m_pictureDevice = nullptr;
    QPoint m_pictureOffset;
    QList<QRect> m_lastItems;
    qint64 m_copiedPixels = 0;
    bool m_painting = false;
    bool m_frameShowsScene = false;
    // How long a paint that no frame asked for waits for the scene's drawing, at most.
    static constexpr int drawingWaitMs = 10000;

    int m_sceneDrawings = 0;
    int m_drawingsInMotion = 0;
    bool m_shownInMotion = false;
    TabCycle m_tabCycle;
    WindowSizeLimit* m_sizeLimit = nullptr;
    qreal m_zoom = 1;
    QSize m_designClient;
};

} // namespace ui
