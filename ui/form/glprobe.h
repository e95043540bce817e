#pragma once

#include <QSize>
#include <QString>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;

namespace ui {

class Form3D;

// What keeps the OpenGL driver from serving a 3D form, with the details a message to the user
// names; the caller words it.
struct GlProblem {
    enum class Kind {
        none,
        // The platform draws windows into memory only (`platform`): a GL context may be made
        // there, but the view's picture cannot be composed into its window.
        windowlessPlatform,
        noContext,         // no context of the form's format could be made
        contextNotCurrent, // the context could not be made current
        // The driver offers an OpenGL older than 2.1 (`majorVersion`.`minorVersion`).
        oldOpenGl,
        noFramebufferObjects,   // the driver lacks framebuffer objects
        framebufferObjectFails, // it has them but cannot make one
        shadersFail,            // the renderer's shaders do not link (`shaderLog`)
        noImageSize,            // the driver gives no largest image size
    };
    Kind kind = Kind::none;
    QString platform;
    QString renderer; // the driver's renderer text, once a context was made current
    int majorVersion = 0;
    int minorVersion = 0;
    QString shaderLog; // the first line of the shader compiler's log
};

// What the OpenGL driver offers a 3D form, learned once before any form is shown: whether a
// context of the form's format can be made with what the form's viewport needs (OpenGL 2.1,
// framebuffer objects, the renderer's shaders), and the largest picture it can render. A form
// that the driver cannot serve would otherwise crash inside the window's compositing or stay
// black; the caller says why instead.
class GlProbe
{
public:
    // Probes now, with a context of Form3D's format on an offscreen surface; needs a
    // QGuiApplication.
    GlProbe();
    ~GlProbe();
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;

    bool isUsable() const { return m_problem.kind == GlProblem::Kind::none; }
    // What is missing; of kind none when usable.
    const GlProblem& problem() const { return m_problem; }
    // The largest viewport, renderbuffer and texture the driver allows (the smallest of the
    // three, in device pixels): the most a form's viewport may cover. Empty when not usable.
    QSize maximumPixels() const { return m_maximumPixels; }
    // When usable: the probed context, with its surface, goes to `form` to draw its scene in, as
    // a second context would cost the memory of one more (some megabytes under a software
    // renderer). Once only.
    void giveContextTo(Form3D& form);

private:
    GlProblem m_problem;
    QSize m_maximumPixels;
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOffscreenSurface> m_surface;
};

} // namespace ui
