#include "ui/form/form3d.h"

#include "ui/scene/node.h"

#include <QGraphicsScene>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>
#include <QSurfaceFormat>

namespace ui {

Form3D::Form3D(QWidget* parent)
    : QGraphicsView(parent)
{
    m_gl = new QOpenGLWidget;
    QSurfaceFormat format = m_gl->format();
    format.setSamples(4);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8); // QPainter clips complex paths with the stencil
    m_gl->setFormat(format);
    setViewport(m_gl);

    m_scene = new QGraphicsScene(this);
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
        m_root->setChangeCallback([this] { viewport()->update(); });
    viewport()->update();
}

void Form3D::setBackgroundColor(QRgb color)
{
    m_renderer.setBackgroundColor(color);
    viewport()->update();
}

void Form3D::drawBackground(QPainter* painter, const QRectF& rect)
{
    QPaintEngine* engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::OpenGL2) {
        painter->fillRect(rect, QColor::fromRgba(m_renderer.backgroundColor()));
        return;
    }
    painter->beginNativePainting();
    if (!m_renderer.isInitialized()) {
        m_renderer.initialize();
        // A context may be replaced (for instance when the view moves to another window).
        QObject::disconnect(m_contextConnection);
        m_contextConnection = connect(QOpenGLContext::currentContext(), &QOpenGLContext::aboutToBeDestroyed,
                                      this, &Form3D::releaseGl, Qt::DirectConnection);
    }
    const QSize pixels = viewport()->size() * viewport()->devicePixelRatio();
    m_renderer.render(m_root, m_camera, pixels);
    QOpenGLContext::currentContext()->functions()->glBindFramebuffer(GL_FRAMEBUFFER,
                                                                     m_gl->defaultFramebufferObject());
    painter->endNativePainting();
}

void Form3D::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    const QSize size = viewport()->size();
    m_scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(size)));
    emit clientResized(size);
}

void Form3D::releaseGl()
{
    if (!m_renderer.isInitialized() || !m_gl)
        return;
    m_gl->makeCurrent();
    m_renderer.cleanup();
    m_gl->doneCurrent();
}

} // namespace ui
