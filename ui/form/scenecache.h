#pragma once

#include <QList>
#include <QMatrix4x4>
#include <QRect>
#include <QSize>

#include <memory>

class QOpenGLFramebufferObject;

namespace ui {

// An image of the 3D scene as last drawn, kept in a framebuffer of its own, so that a frame in
// which only the 2D items over the scene changed copies the scene from it instead of drawing it
// again, and only where items lie or lay in the frame before. The image is not taken while the
// scene changes frame after frame, which then costs nothing more. Every call but the
// constructor and the destructor needs the OpenGL context that the image was made in current.
class SceneCache
{
public:
    SceneCache();
    ~SceneCache();
    SceneCache(const SceneCache&) = delete;
    SceneCache& operator=(const SceneCache&) = delete;

    // Starts a frame of `pixels` (device pixels) seen through `view`, in which the 2D items lie
    // over `items`; `sceneChanged` says whether the scene itself changed since the last frame.
    // When the image still shows the scene, copies what the frame needs of it into the
    // framebuffer `target` and returns true; otherwise the caller draws the scene into `target`
    // and calls sceneDrawn(). `caching` off draws every frame.
    bool copyScene(unsigned target, const QSize& pixels, const QMatrix4x4& view, bool sceneChanged,
                   const QList<QRect>& items, bool caching);
    // The frame's scene was drawn into `target`: keeps a copy of it as the image, unless the scene
    // changed in this frame and in the one before.
    void sceneDrawn(unsigned target);
    // The next frame draws the scene.
    void invalidate() { m_valid = false; }
    // Releases the image in the current context; the framebuffer no longer holds the scene.
    void release();

    // How many device pixels of the image the last frame copied (0 when it drew the scene).
    qint64 copiedPixels() const { return m_copiedPixels; }

    // Whether the current context copies between framebuffers (OpenGL 3.0 or its extension).
    static bool canCopyFramebuffers();
    // Copies `area` (device pixels, rows from the top of a framebuffer `height` high) from the
    // framebuffer `from` to `to`.
    static void copyPixels(unsigned from, unsigned to, const QRect& area, int height);

private:
    std::unique_ptr<QOpenGLFramebufferObject> m_image;
    bool m_valid = false;
    // A size at which the driver could give no image: not asked again until the context changes.
    QSize m_noImageFor;

    // The frame in progress and the one before.
    bool m_caching = false;
    bool m_unchanged = false;
    bool m_changedBefore = false;
    QSize m_pixels;
    QMatrix4x4 m_view;
    // The framebuffer shows the image wherever no item lay in the last frame.
    bool m_framebufferHoldsScene = false;
    QList<QRect> m_items;
    qint64 m_copiedPixels = 0;
};

} // namespace ui
