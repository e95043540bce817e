#pragma once

#include "ui/scene/glrenderer.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QString>
#include <QSurfaceFormat>
#include <QThread>
#include <QWaitCondition>

#include <memory>
#include <optional>

class QOffscreenSurface;
class QOpenGLContext;

namespace ui {

// Draws scenes (DrawList) into images on a thread of its own, with an OpenGL context of its own
// on an offscreen surface, so that the thread that asks spends nothing on drawing and stays free
// for its events while a drawing is made. One drawing is made at a time; a drawing asked for
// while one is being made replaces any other that waits, so the images follow the latest scene
// without falling behind. Made and used on the GUI thread (the offscreen surface must be).
class SceneWorker : public QObject
{
    Q_OBJECT

public:
    // Drawings are made in a context of `format`, with `samples` samples per pixel when asked.
    SceneWorker(const QSurfaceFormat& format, int samples, QObject* parent = nullptr);
    // Waits for the drawing being made, if any, and releases every OpenGL object in its context.
    ~SceneWorker() override;

    // Draws in `context` on `surface` (made on this thread, current nowhere) instead of a context
    // of its own; before the first drawing only.
    void adopt(std::unique_ptr<QOpenGLContext> context, std::unique_ptr<QOffscreenSurface> surface);

    // Asks for `scene` drawn at `pixels` (device pixels), with the samples or with one. Returns
    // the drawing's number, which drawn() gives back; numbers grow.
    quint64 draw(DrawList scene, const QSize& pixels, bool multisampled);
    // Whether a drawing asked for has not been delivered yet.
    bool busy() const { return m_delivered < m_asked; }
    // Waits up to `ms` for the last drawing asked for, and delivers it (drawn()) before
    // returning, rather than from the event loop. Returns whether it was delivered.
    bool waitForDrawing(int ms);

    // The OpenGL that makes the drawings ("version, renderer"), once one was made.
    QString openGlDescription() const;

signals:
    // A drawing, as an opaque image of the pixels asked for; a null image when OpenGL could not
    // make it (no context could be made current, or no framebuffer of that size).
    void drawn(const QImage& image, quint64 number, bool multisampled);

private:
    struct Request {
        DrawList scene;
        QSize pixels;
        bool multisampled = true;
        quint64 number = 0;
    };

    // Emits drawn() for the last drawing made, if not yet.
    void deliver();

    // On the drawing thread.
    void drawWaiting();
    QImage render(const Request& request);
    bool makeCurrent();
    // Notes the current context's version and renderer.
    void describe();
    void releaseGl();

    const QSurfaceFormat m_format;
    const int m_samples;
    std::unique_ptr<QOffscreenSurface> m_surface;
    QThread m_thread;
    // Lives in the drawing thread: what is asked of that thread is queued to it.
    std::unique_ptr<QObject> m_inThread;

    // Shared with the drawing thread.
    mutable QMutex m_mutex;
    std::optional<Request> m_waiting;
    struct Drawing {
        QImage image;
        quint64 number = 0;
        bool multisampled = true;
    };
    std::optional<Drawing> m_made;
    QWaitCondition m_madeCondition;
    QString m_description;

    // The asking thread's own.
    quint64 m_asked = 0;
    quint64 m_delivered = 0;

    // The drawing thread's own.
    struct Gl;
    std::unique_ptr<Gl> m_gl;
};

} // namespace ui
