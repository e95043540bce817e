#include "ui/form/form3d.h"

#include "ui/form/focusreturn.h"
#include "ui/form/windowsizelimit.h"
#include "ui/scene/glrenderer.h"
#include "ui/scene/node.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>

#include <algorithm>

namespace ui {

Form3D::Form3D(QWidget* parent)
    : QGraphicsView(parent)
    , m_renderer(std::make_unique<GlRenderer>())
{
    m_gl = new QOpenGLWidget;
    m_gl->setFormat(surfaceFormat());
    // The framebuffer keeps the last frame, so a frame in which only the 2D items changed
    // copies the scene's image only where items lie (see drawScene).
    m_gl->setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    setViewport(m_gl);
    // The scene covers every pixel of the view, and the framebuffer must keep what it showed:
    // no fill with the palette's colour before each frame.
    m_gl->setAutoFillBackground(false);
    m_gl->setAttribute(Qt::WA_OpaquePaintEvent);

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
    connect(&m_stillAgain, &QTimer::timeout, m_gl, qOverload<>(&QWidget::update));

    m_sizeLimit = new WindowSizeLimit(this, m_gl);
    m_tabCycle.takeTabKeysOf(this);
    new FocusReturn(this, &m_tabCycle);
}

QSurfaceFormat Form3D::surfaceFormat()
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    // One sample: a multisampled viewport would resolve the whole window at every frame, even
    // one in which only a caret blinked. The 3D scene is multisampled in a framebuffer of its
    // own (see drawScene).
    format.setSamples(0);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8); // QPainter clips complex paths with the stencil
    return format;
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
    // The viewport and its context die after this body; release while both still exist.
    QObject::disconnect(m_contextConnection);
    releaseGl();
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

QRgb Form3D::backgroundColor() const { return m_renderer->backgroundColor(); }

void Form3D::setSceneCaching(bool on)
{
    m_sceneCaching = on;
    m_sceneCache.invalidate();
    viewport()->update();
}

void Form3D::drawBackground(QPainter* painter, const QRectF& rect)
{
    QPaintEngine* engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::OpenGL2) {
        painter->fillRect(rect, QColor::fromRgba(m_renderer->backgroundColor()));
        return;
    }
    painter->beginNativePainting();
    if (!m_renderer->isInitialized()) {
        m_renderer->initialize();
        // A context may be replaced (for instance when the view moves to another window).
        QObject::disconnect(m_contextConnection);
        m_contextConnection = connect(QOpenGLContext::currentContext(), &QOpenGLContext::aboutToBeDestroyed, this,
                                      &Form3D::releaseGl, Qt::DirectConnection);
    }
    drawScene(viewport()->size() * viewport()->devicePixelRatio());
    QOpenGLContext::currentContext()->functions()->glBindFramebuffer(GL_FRAMEBUFFER, m_gl->defaultFramebufferObject());
    painter->endNativePainting();
}

void Form3D::drawScene(const QSize& pixels)
{
    const GLuint target = m_gl->defaultFramebufferObject();
    const bool changed = m_sceneChanged;
    m_sceneChanged = false;
    const bool moving = changed && m_changedLastFrame && m_moving && m_moving();
    m_changedLastFrame = changed;
    m_stillAgain.stop();
    if (m_sceneCache.copyScene(target, pixels, m_camera.viewMatrix(), changed, itemPixels(pixels), m_sceneCaching))
        return;
    renderScene(pixels, target, !moving);
    ++m_sceneDrawings;
    m_drawingsInMotion += moving;
    m_shownInMotion = moving;
    m_sceneCache.sceneDrawn(target);
    if (moving) {
        // Never copied at rest: the next frame in which the scene does not change draws it again
        // with every sample, and one comes even if nothing else asks for it.
        m_sceneCache.invalidate();
        m_stillAgain.start();
    }
}

void Form3D::renderScene(const QSize& pixels, GLuint target, bool multisampled)
{
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    if (!multisampled) {
        gl->glBindFramebuffer(GL_FRAMEBUFFER, target);
        m_renderer->render(m_root, m_camera, pixels);
        return;
    }
    if (m_sceneSamples && m_sceneSamples->size() != pixels)
        m_sceneSamples.reset();
    // A size the driver could not give samples to is drawn without them rather than asked again.
    if (!m_sceneSamples && SceneCache::canCopyFramebuffers() && !pixels.isEmpty() && pixels != m_noSamplesFor) {
        QOpenGLFramebufferObjectFormat format;
        format.setSamples(sceneSamples);
        format.setAttachment(QOpenGLFramebufferObject::Depth);
        m_sceneSamples = std::make_unique<QOpenGLFramebufferObject>(pixels, format);
        if (!m_sceneSamples->isValid()) {
            m_sceneSamples.reset();
            m_noSamplesFor = pixels;
        }
    }
    if (!m_sceneSamples) {
        gl->glBindFramebuffer(GL_FRAMEBUFFER, target);
        m_renderer->render(m_root, m_camera, pixels);
        return;
    }
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_sceneSamples->handle());
    m_renderer->render(m_root, m_camera, pixels);
    // The resolve.
    SceneCache::copyPixels(m_sceneSamples->handle(), target, QRect(QPoint(0, 0), pixels), pixels.height());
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
    fitSceneToViewport();
}

void Form3D::releaseGl()
{
    if (!m_renderer->isInitialized() || !m_gl)
        return;
    m_gl->makeCurrent();
    m_renderer->cleanup();
    m_sceneCache.release();
    m_sceneSamples.reset();
    m_noSamplesFor = QSize();
    m_gl->doneCurrent();
}

} // namespace ui
