#include "ui/form/scenecache.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QRegion>

namespace ui {

SceneCache::SceneCache() = default;

// The image must have been released in its context (release()) before.
SceneCache::~SceneCache() = default;

bool SceneCache::copyScene(unsigned target, const QSize& pixels, const QMatrix4x4& view, bool sceneChanged,
                           const QList<QRect>& items, bool caching)
{
    m_unchanged = !sceneChanged && pixels == m_pixels && view == m_view;
    m_pixels = pixels;
    m_view = view;
    if (!m_unchanged)
        m_valid = false;
    // Without copies between framebuffers every frame draws the scene.
    m_caching = caching && canCopyFramebuffers();

    const QList<QRect> lastItems = m_items;
    m_items = items;
    if (!m_caching || !m_unchanged || !m_valid)
        return false;

    // Where no item lay in the last frame and none lies now, the framebuffer still shows the
    // scene as it is in the image.
    if (m_framebufferHoldsScene) {
        m_copiedPixels = 0;
        QRegion stale;
        for (const QRect& area : lastItems + m_items)
            stale += area;
        for (const QRect& area : stale) {
            copyPixels(m_image->handle(), target, area, pixels.height());
            m_copiedPixels += qint64(area.width()) * area.height();
        }
    } else {
        copyPixels(m_image->handle(), target, QRect(QPoint(0, 0), pixels), pixels.height());
        m_copiedPixels = qint64(pixels.width()) * pixels.height();
    }
    m_framebufferHoldsScene = true;
    m_changedBefore = false;
    return true;
}

void SceneCache::sceneDrawn(unsigned target)
{
    m_copiedPixels = 0;
    m_framebufferHoldsScene = true;
    // Kept unless the scene changed in this frame and in the one before: while it changes frame
    // after frame (a turn, a drag) the image would be thrown away at the next frame; a single
    // change (a switch) is followed by frames in which only a band changes (a caret blink).
    const bool keep = m_unchanged || !m_changedBefore;
    m_changedBefore = !m_unchanged;
    if (!m_caching || !keep || m_pixels.isEmpty() || m_pixels == m_noImageFor)
        return;
    if (!m_image || m_image->size() != m_pixels)
        m_image = std::make_unique<QOpenGLFramebufferObject>(m_pixels);
    if (!m_image->isValid()) {
        m_image.reset();
        m_noImageFor = m_pixels;
        return;
    }
    copyPixels(target, m_image->handle(), QRect(QPoint(0, 0), m_pixels), m_pixels.height());
    m_valid = true;
}

void SceneCache::release()
{
    m_image.reset();
    m_noImageFor = QSize();
    m_valid = false;
    m_framebufferHoldsScene = false;
}

bool SceneCache::canCopyFramebuffers()
{
    const QOpenGLContext* context = QOpenGLContext::currentContext();
    return context->format().version() >= qMakePair(3, 0)
        || context->hasExtension(QByteArrayLiteral("GL_ARB_framebuffer_object"));
}

void SceneCache::copyPixels(unsigned from, unsigned to, const QRect& area, int height)
{
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    // A blit is cut by the scissor box, which the painter may have left on.
    const GLboolean scissor = gl->glIsEnabled(GL_SCISSOR_TEST);
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // OpenGL counts rows from the bottom.
    const int x0 = area.left();
    const int y0 = height - area.bottom() - 1;
    const int x1 = area.right() + 1;
    const int y1 = height - area.top();
    gl->glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissor)
        gl->glEnable(GL_SCISSOR_TEST);
}

} // namespace ui
