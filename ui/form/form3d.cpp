#include "ui/form/form3d.h"

#include "ui/form/focusreturn.h"
#include "ui/form/windowsizelimit.h"
#include "ui/scene/glrenderer.h"
#include "ui/scene/node.h"
#include "ui/scene/sceneworker.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>

#include <algorithm>

namespace ui {

Form3D::Form3D(QWidget* parent)
    : QGraphicsView(parent)
    , m_worker(new SceneWorker(surfaceFormat(), sceneSamples, this))
{
    connect(m_worker, &SceneWorker::drawn, this,
            [this](const QImage& image, quint64, bool multisampled) { sceneDrawn(image, multisampled); });
    // The picture covers every pixel of the viewport, and the window keeps what it showed: no
    // fill with the palette's colour before each frame (see drawBackground).
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    m_scene = new QGraphicsScene(this);
    // A press that reaches no focusable widget (the 3D view, a band's background, a dial) keeps
    // the keyboard focus where it is.
    m_scene->setStickyFocus(true);
    setScene(m_scene);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHint(QPainter::Antialiasing);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    m_scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(viewport()->size())));

    m_stillAgain.setSingleShot(true);
    m_stillAgain.setInterval(stillAfterMs);
    connect(&m_stillAgain, &QTimer::timeout, this, [this] {
        if (m_imageInMotion) {
            m_drawAgain = true;
            viewport()->update();
        }
    });

    m_sizeLimit = new WindowSizeLimit(this, viewport());
    m_tabCycle.takeTabKeysOf(this);
    new FocusReturn(this, &m_tabCycle);
}

QSurfaceFormat Form3D::surfaceFormat()
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSamples(0);
    format.setDepthBufferSize(24);
    return format;
}

void Form3D::adoptContext(std::unique_ptr<QOpenGLContext> context, std::unique_ptr<QOffscreenSurface> surface)
{
    m_worker->adopt(std::move(context), std::move(surface));
}

void Form3D::setMaximumPixels(const QSize& pixels) { m_sizeLimit->setMaximumPixels(pixels); }

void Form3D::setZoom(qreal zoom)
{
    if (!(zoom > 0) || zoom == m_zoom)
        return;
    // The viewport covers the whole widget (no frame, no scroll bars), and is laid out only once
    // shown: the widget's size is the client area's.
    const QSizeF units = QSizeF(size()) / m_zoom;
    m_zoom = zoom;
    setTransform(QTransform::fromScale(zoom, zoom));
    const bool sized = isWindow() && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    if (sized) {
        resize(QSize(qRound(qRound(units.width()) * zoom), qRound(qRound(units.height()) * zoom))
                   .boundedTo(maximumSize()));
        keepOnScreen();
    }
    // Whether the window system has answered the resize yet or not: the scene and the bands
    // follow the viewport as it is now, and again at its resize.
    fitSceneToViewport();
    emit zoomChanged(zoom);
}

QSize Form3D::clientSize() const
{
    const QSize pixels = viewport()->size();
    return QSize(qRound(pixels.width() / m_zoom), qRound(pixels.height() / m_zoom));
}

bool Form3D::fitsAtZoom(qreal zoom) const
{
    const QSize units = m_designClient.isEmpty() ? clientSize() : m_designClient;
    const QSize client(qRound(units.width() * zoom), qRound(units.height() * zoom));
    // The GL driver's limit (setMaximumPixels) holds whatever the screen.
    if (client.width() > maximumWidth() || client.height() > maximumHeight())
        return false;
    const QScreen* screen = this->screen();
    if (!isWindow() || !screen)
        return true;
    const QSize frame = frameGeometry().size() - size();
    const QSize available = screen->availableGeometry().size();
    return client.width() + frame.width() <= available.width()
        && client.height() + frame.height() <= available.height();
}

void Form3D::keepOnScreen()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = frameGeometry();
    QPoint corner = frame.topLeft();
    corner.setX(std::max(available.left(), std::min(corner.x(), available.right() + 1 - frame.width())));
    corner.setY(std::max(available.top(), std::min(corner.y(), available.bottom() + 1 - frame.height())));
    if (corner != frame.topLeft())
        move(corner);
}

void Form3D::fitSceneToViewport()
{
    const QSizeF pixels = viewport()->size();
    m_scene->setSceneRect(QRectF(QPointF(0, 0), pixels / m_zoom));
    emit clientResized(clientSize());
}

Form3D::~Form3D()
{
    if (m_root)
        m_root->setChangeCallback({});
    // The worker, a child, goes after this body: no drawing reaches the view from here on.
    QObject::disconnect(m_worker, nullptr, this, nullptr);
}

void Form3D::setSceneRoot(Node* root)
{
    if (m_root)
        m_root->setChangeCallback({});
    m_root = root;
    if (m_root)
        m_root->setChangeCallback([this] {
            m_sceneChanged = true;
            viewport()->update();
        });
    m_sceneChanged = true;
    viewport()->update();
}

QRgb Form3D::backgroundColor() const { return GlRenderer::backgroundColor(); }

QString Form3D::openGlDescription() const { return m_worker->openGlDescription(); }

void Form3D::setSceneCaching(bool on)
{
    m_sceneCaching = on;
    m_drawAgain = true;
    viewport()->update();
}

QSize Form3D::viewportPixels() const { return viewport()->size() * viewport()->devicePixelRatio(); }

void Form3D::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    m_pictureHoldsImage = false;
    // Frames are asked of the top-level window, which may change while the view is hidden.
    if (window() != m_filteredWindow) {
        if (m_filteredWindow)
            m_filteredWindow->removeEventFilter(this);
        m_filteredWindow = window();
        m_filteredWindow->installEventFilter(this);
    }
}

bool Form3D::eventFilter(QObject* watched, QEvent* event)
{
    // A frame with a new drawing to show goes ahead even while the next one is being made.
    if (watched == m_filteredWindow && event->type() == QEvent::UpdateRequest && isVisible() && askForDrawing()
        && m_imageShown) {
        // Asked again once the drawing comes (see sceneDrawn); the window's pending changes stay
        // marked and are all drawn then.
        m_frameHeld = true;
        return true;
    }
    return QGraphicsView::eventFilter(watched, event);
}

bool Form3D::sceneChanged() const
{
    return m_sceneChanged || viewportPixels() != m_askedPixels || m_camera.viewMatrix() != m_askedView;
}

bool Form3D::sceneStale() const { return sceneChanged() || m_drawAgain || (!m_sceneCaching && m_imageShown); }

bool Form3D::askForDrawing()
{
    const bool changed = sceneChanged();
    const bool stale = sceneStale();
    if (!stale)
        m_changedLastAsked = false;
    const QSize pixels = viewportPixels();
    if (stale && !m_worker->busy() && !pixels.isEmpty()) {
        // A scene that changed in this frame and in the one before is in motion: drawn with one
        // sample. A still scene has them all.
        const bool moving = changed && m_changedLastAsked && m_moving && m_moving();
        m_changedLastAsked = changed;
        m_sceneChanged = false;
        m_drawAgain = false;
        m_askedPixels = pixels;
        m_askedView = m_camera.viewMatrix();
        m_stillAgain.stop();
        m_worker->draw(DrawList::of(m_root, m_camera), pixels, !moving);
    }
    return m_worker->busy();
}

bool Form3D::imageCurrent() const { return !m_worker->busy() && !sceneChanged() && !m_drawAgain; }

bool Form3D::framePending() const { return m_frameHeld || (isVisible() && !imageCurrent()); }

void Form3D::sceneDrawn(const QImage& image, bool multisampled)
{
    m_image = image;
    m_imageInMotion = !multisampled;
    m_imageShown = false;
    ++m_sceneDrawings;
    m_drawingsInMotion += m_imageInMotion;
    // Never left at rest with one sample: drawn again with every sample, even if nothing else
    // asks for a frame.
    if (m_imageInMotion && !m_worker->busy())
        m_stillAgain.start();
    // The viewport is marked for the image (a paint of the window in between may have left
    // nothing marked), unless the paint in progress waited for it; a frame held for it is asked
    // again.
    if (!m_painting)
        viewport()->update();
    if (m_frameHeld) {
        m_frameHeld = false;
        if (m_filteredWindow)
            QCoreApplication::postEvent(m_filteredWindow, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
}

void Form3D::paintEvent(QPaintEvent* event)
{
    m_painting = true;
    m_frameShowsScene = false;
    QGraphicsView::paintEvent(event);
    m_painting = false;
    if (m_frameShowsScene)
        QMetaObject::invokeMethod(this, &Form3D::frameShown, Qt::QueuedConnection);
}

void Form3D::drawBackground(QPainter* painter, const QRectF& rect)
{
    Q_UNUSED(rect);
    const QSize pixels = viewportPixels();
    // Painted in the viewport's device pixels, whatever the zoom. The painter scales what it
    // draws by the display's scale from 1 up only.
    painter->save();
    painter->resetTransform();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    const qreal scale = painter->deviceTransform().m11();
    const QRect whole(QPoint(0, 0), pixels);
    const auto logical = [scale](const QRect& area) {
        return QRectF(QPointF(area.topLeft()) / scale, QSizeF(area.size()) / scale);
    };
    const QColor background = QColor::fromRgba(backgroundColor());
    // Drawn into something else than the window's picture (a grab): whole, and nothing noted.
    QBackingStore* store = window()->backingStore();
    const bool intoWindow =
        m_painting && store && painter->paintEngine() && painter->paintEngine()->paintDevice() == store->paintDevice();
    // A paint that no frame asked for (the window shown or uncovered, a resize): waits for the
    // scene's drawing rather than show the window without it, or as it was.
    if (intoWindow && m_imageShown && askForDrawing())
        m_worker->waitForDrawing(drawingWaitMs);
    const QList<QRect> items = itemPixels(pixels);
    QRegion area(whole);
    // The window's picture, and where the viewport lies in it.
    const QPoint offset = viewport()->mapTo(window(), QPoint(0, 0));
    const bool samePicture = intoWindow && store->paintDevice() == m_pictureDevice && offset == m_pictureOffset;
    if (intoWindow && m_imageShown && m_pictureHoldsImage && samePicture && m_sceneCaching) {
        // The image shown last frame: the window still holds it but where items lie or lay.
        area = QRegion();
        for (const QRect& item : m_lastItems + items)
            area += item;
    }
    qint64 copied = 0;
    for (const QRect& part : area) {
        const QRect fromImage = part.intersected(m_image.rect());
        if (!fromImage.isEmpty()) {
            painter->drawImage(logical(fromImage), m_image, fromImage);
            copied += qint64(fromImage.width()) * fromImage.height();
        }
        // Beyond the image (a size not drawn yet), the background.
        for (const QRect& rest : QRegion(part).subtracted(QRegion(m_image.rect())))
            painter->fillRect(logical(rest), background);
    }
    painter->restore();
    if (!intoWindow)
        return;
    m_copiedPixels = m_imageShown ? copied : 0;
    m_imageShown = true;
    m_frameShowsScene = imageCurrent();
    m_shownInMotion = m_imageInMotion;
    m_lastItems = items;
    m_pictureHoldsImage = m_image.size() == pixels;
    m_pictureDevice = store->paintDevice();
    m_pictureOffset = offset;
}

QList<QRect> Form3D::itemPixels(const QSize& pixels) const
{
    const qreal ratio = viewport()->devicePixelRatioF();
    const QRect whole(QPoint(0, 0), pixels);
    QList<QRect> areas;
    for (const QGraphicsItem* item : m_scene->items()) {
        if (!item->isVisible())
            continue;
        const QRectF seen = viewportTransform().mapRect(item->sceneBoundingRect());
        // Antialiased edges and pictures placed on whole pixels reach a little beyond.
        const QRect area = QRectF(seen.topLeft() * ratio, seen.size() * ratio).toAlignedRect().adjusted(-2, -2, 2, 2);
        if (area.intersects(whole))
            areas.append(area.intersected(whole));
    }
    return areas;
}

void Form3D::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    m_pictureHoldsImage = false;
    fitSceneToViewport();
}

} // namespace ui
