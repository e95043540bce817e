/*
 * Draws scenes with OpenGL in a thread of its own and hands the images back to the thread this
 * object lives in. draw() leaves a request in m_waiting, drawWaiting() takes it in the drawing
 * thread and leaves the result in m_made, and deliver() emits it from the object's own thread. The
 * mutex guards those two slots and the description. The OpenGL state in m_gl belongs to the
 * drawing thread once drawing has been asked for, so adopt() has to come before the first draw().
 */
#include "ui/scene/sceneworker.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

#include <array>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace ui {

// What the drawing thread keeps from one drawing to the next. The context is declared first so
// that it is destroyed after the members that depend on it.
struct SceneWorker::Gl {
    std::unique_ptr<QOpenGLContext> context;
    GlRenderer renderer;
    // The drawing with its samples, resolved into the plain framebuffer, which is read.
    std::unique_ptr<QOpenGLFramebufferObject> samples;
    std::unique_ptr<QOpenGLFramebufferObject> plain;
    // A size the driver could not give samples to: drawn without them rather than asked again.
    QSize noSamplesFor;
    // The images last read: one that nobody else holds any more is read into again, rather
    // than a new one allocated at every drawing.
    std::array<QImage, 2> images;
};

SceneWorker::SceneWorker(const QSurfaceFormat& format, int samples, QObject* parent)
    : QObject(parent)
    , m_format(format)
    , m_samples(samples)
    , m_surface(std::make_unique<QOffscreenSurface>())
    , m_inThread(std::make_unique<QObject>())
    , m_gl(std::make_unique<Gl>())
{
    m_surface->setFormat(format);
    m_surface->create();
    m_thread.setObjectName(QStringLiteral("scene drawing"));
    // Calls invoked on m_inThread run in the drawing thread; this object itself stays where it was
    // made.
    m_inThread->moveToThread(&m_thread);
    m_thread.start();
}

SceneWorker::~SceneWorker()
{
    // OpenGL objects must be released in the thread where their context lives, and before its
    // event loop ends. Blocking here also lets drawings queued earlier finish while the members
    // still exist.
    QMetaObject::invokeMethod(
        m_inThread.get(), [this] { releaseGl(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void SceneWorker::adopt(std::unique_ptr<QOpenGLContext> context, std::unique_ptr<QOffscreenSurface> surface)
{
    // After the first request the drawing thread may already be using the surface and the context,
    // so they can no longer be exchanged. What is refused is destroyed with the arguments.
    if (m_asked > 0 || !context || !surface)
        return;
    context->moveToThread(&m_thread);
    m_surface = std::move(surface);
    m_gl->context = std::move(context);
}

quint64 SceneWorker::draw(DrawList scene, const QSize& pixels, bool multisampled)
{
    const quint64 number = ++m_asked;
    bool scheduled = false;
    {
        QMutexLocker lock(&m_mutex);
        scheduled = m_waiting.has_value();
        // Replaces a request not yet begun. If 4, 5 and 6 arrive while 3 is being drawn, 4
        // schedules the call, 5 and 6 only overwrite the slot, and 6 alone is drawn.
        m_waiting = Request{std::move(scene), pixels, multisampled, number};
    }
    // One call serves whatever waits when it runs.
    if (!scheduled)
        QMetaObject::invokeMethod(
            m_inThread.get(), [this] { drawWaiting(); }, Qt::QueuedConnection);
    return number;
}

QString SceneWorker::openGlDescription() const
{
    QMutexLocker lock(&m_mutex);
    return m_description;
}

void SceneWorker::drawWaiting()
{
    std::optional<Request> request;
    {
        QMutexLocker lock(&m_mutex);
        // Emptying the slot makes the next draw() schedule a new call. The rendering then runs
        // without the lock, so draw() does not wait for it.
        request.swap(m_waiting);
    }
    if (!request)
        return;
    // A failed rendering gives a null image but keeps its number, so a waiting caller still wakes
    // and drawn() is still emitted.
    Drawing made{render(*request), request->number, request->multisampled};
    {
        QMutexLocker lock(&m_mutex);
        m_made = std::move(made);
        m_madeCondition.wakeAll();
    }
    QMetaObject::invokeMethod(this, &SceneWorker::deliver, Qt::QueuedConnection);
}

void SceneWorker::deliver()
{
    std::optional<Drawing> made;
    {
        QMutexLocker lock(&m_mutex);
        made.swap(m_made);
    }
    // Delivered already by a wait.
    if (!made || made->number <= m_delivered)
        return;
    m_delivered = made->number;
    emit drawn(made->image, made->number, made->multisampled);
}

bool SceneWorker::waitForDrawing(int ms)
{
    if (!busy())
        return false;
    QDeadlineTimer deadline(ms);
    {
        QMutexLocker lock(&m_mutex);
        // An older drawing does not end the wait: with 7 asked for, the arrival of 6 wakes the
        // loop, which sleeps again for the time left until the same deadline.
        while (!(m_made && m_made->number >= m_asked)) {
            if (!m_madeCondition.wait(&m_mutex, deadline))
                return false;
        }
    }
    // Called after the lock is gone, because deliver() takes the same mutex. The queued call that
    // comes later then finds nothing to deliver.
    deliver();
    return true;
}

bool SceneWorker::makeCurrent()
{
    Gl& gl = *m_gl;
    if (gl.context && gl.context->makeCurrent(m_surface.get())) {
        if (m_description.isEmpty())
            describe();
        return true;
    }
    if (gl.context) {
        // Lost (a reset of the graphics driver): its objects went with it. A new context is made,
        // and what the renderer and the framebuffers held is forgotten in it.
        qWarning("SceneWorker: the OpenGL context was lost; making a new one");
    }
    // Kept local until it works, so a failure leaves gl.context as it was and the next drawing
    // tries again.
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(m_format);
    if (!context->create() || !context->makeCurrent(m_surface.get()))
        return false;
    gl.samples.reset();
    gl.plain.reset();
    gl.noSamplesFor = QSize();
    gl.renderer.cleanup();
    // Comes last, as this destroys the old context, after everything made in it has been dropped.
    gl.context = std::move(context);
    describe();
    return true;
}

void SceneWorker::describe()
{
    QOpenGLFunctions* f = m_gl->context->functions();
    const QString description =
        QStringLiteral("%1, %2").arg(QString::fromLatin1(reinterpret_cast<const char*>(f->glGetString(GL_VERSION))),
                                     QString::fromLatin1(reinterpret_cast<const char*>(f->glGetString(GL_RENDERER))));
    QMutexLocker lock(&m_mutex);
    m_description = description;
}

QImage SceneWorker::render(const Request& request)
{
    Gl& gl = *m_gl;
    const QSize& pixels = request.pixels;
    if (pixels.isEmpty() || !makeCurrent())
        return {};
    if (gl.plain && gl.plain->size() != pixels)
        gl.plain.reset();
    if (!gl.plain) {
        gl.plain = std::make_unique<QOpenGLFramebufferObject>(pixels, QOpenGLFramebufferObject::Depth);
        if (!gl.plain->isValid()) {
            gl.plain.reset();
            return {};
        }
    }
    // Dropped for a request without multisampling too, so below a non-null gl.samples means that
    // this drawing uses samples.
    if (gl.samples && (gl.samples->size() != pixels || !request.multisampled))
        gl.samples.reset();
    if (!gl.samples && request.multisampled && m_samples > 1 && pixels != gl.noSamplesFor) {
        QOpenGLFramebufferObjectFormat format;
        format.setSamples(m_samples);
        format.setAttachment(QOpenGLFramebufferObject::Depth);
        gl.samples = std::make_unique<QOpenGLFramebufferObject>(pixels, format);
        if (!gl.samples->isValid()) {
            gl.samples.reset();
            gl.noSamplesFor = pixels;
        }
    }

    QOpenGLExtraFunctions* f = gl.context->extraFunctions();
    const GLuint target = gl.samples ? gl.samples->handle() : gl.plain->handle();
    f->glBindFramebuffer(GL_FRAMEBUFFER, target);
    gl.renderer.render(request.scene, pixels);
    // Multisampled pixels cannot be read directly, so their colours are blitted into the plain
    // framebuffer first. Depth is not needed for reading.
    if (gl.samples) {
        // The resolve.
        f->glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.samples->handle());
        f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl.plain->handle());
        f->glBlitFramebuffer(0, 0, pixels.width(), pixels.height(), 0, 0, pixels.width(), pixels.height(),
                             GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    f->glBindFramebuffer(GL_FRAMEBUFFER, gl.plain->handle());
    // Rows come bottom row first; the scene is opaque. Desktop OpenGL gives the bytes in the
    // order of QImage's 32-bit formats, OpenGL ES in RGBA order.
    const bool es = gl.context->isOpenGLES();
    const QImage::Format format = es ? QImage::Format_RGBX8888 : QImage::Format_RGB32;
    QImage* free = nullptr;
    for (QImage& kept : gl.images) {
        // A kept image that is not detached is still shared with a receiver, and must not be
        // overwritten. If neither can be used, the first slot gets a new image and the receiver
        // keeps the old pixels.
        if (kept.isNull() || (kept.isDetached() && kept.size() == pixels && kept.format() == format)) {
            free = &kept;
            break;
        }
    }
    QImage& image = free ? *free : gl.images[0];
    if (!free || image.isNull())
        image = QImage(pixels, format);
    f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    f->glReadPixels(0, 0, pixels.width(), pixels.height(), es ? GL_RGBA : GL_BGRA, GL_UNSIGNED_BYTE, image.bits());
    f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Puts the top row first, as QImage expects.
    image.mirror();
    if (es)
        return image.convertedTo(QImage::Format_RGB32);
    return image;
}

void SceneWorker::releaseGl()
{
    Gl& gl = *m_gl;
    if (!gl.context)
        return;
    // In a context that cannot be made current the objects are gone already.
    gl.context->makeCurrent(m_surface.get());
    // The framebuffers and the renderer's objects go while the context still exists; the context
    // goes last.
    gl.samples.reset();
    gl.plain.reset();
    gl.renderer.cleanup();
    gl.images = {};
    gl.context->doneCurrent();
    gl.context.reset();
}

} // namespace ui
