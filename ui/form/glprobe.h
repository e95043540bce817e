#pragma once

#include <QSize>
#include <QString>

namespace ui {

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

    bool isUsable() const { return m_problem.isEmpty(); }
    // What is missing, in French, for a message to the user; empty when usable.
    QString problem() const { return m_problem; }
    // The largest viewport, renderbuffer and texture the driver allows (the smallest of the
    // three, in device pixels): the most a form's viewport may cover. Empty when not usable.
    QSize maximumPixels() const { return m_maximumPixels; }

private:
    QString m_problem;
    QSize m_maximumPixels;
};

} // namespace ui
