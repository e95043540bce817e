#include "ui/form/glprobe.h"

#include "ui/form/form3d.h"
#include "ui/scene/glrenderer.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QRegularExpression>

#include <algorithm>

namespace ui {

GlProbe::GlProbe()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        m_problem.kind = GlProblem::Kind::windowlessPlatform;
        m_problem.platform = platform;
        return;
    }
    m_context = std::make_unique<QOpenGLContext>();
    QOpenGLContext& context = *m_context;
    context.setFormat(Form3D::surfaceFormat());
    if (!context.create()) {
        m_problem.kind = GlProblem::Kind::noContext;
        return;
    }
    m_surface = std::make_unique<QOffscreenSurface>();
    QOffscreenSurface& surface = *m_surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) {
        m_problem.kind = GlProblem::Kind::contextNotCurrent;
        return;
    }
    QOpenGLFunctions* gl = context.functions();
    const auto text = [gl](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(gl->glGetString(name));
        return s ? QString::fromLatin1(s) : QString();
    };
    const QString version = text(GL_VERSION);
    m_problem.renderer = text(GL_RENDERER);

    // GLSL 1.20 and the scene's state need OpenGL 2.1; an OpenGL ES context has no such version
    // and is judged by its shaders alone. The version is read from the driver: some platforms
    // report the version that was asked for in the context's format.
    const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("(\\d+)\\.(\\d+)")).match(version);
    const QPair<int, int> offered(number.captured(1).toInt(), number.captured(2).toInt());
    if (!context.isOpenGLES() && offered < qMakePair(2, 1)) {
        m_problem.kind = GlProblem::Kind::oldOpenGl;
        m_problem.majorVersion = offered.first;
        m_problem.minorVersion = offered.second;
    } else if (!gl->hasOpenGLFeature(QOpenGLFunctions::Framebuffers)) {
        // The scene is drawn into a framebuffer object and read back from it: without one the
        // view stays blank whatever the scene does.
        m_problem.kind = GlProblem::Kind::noFramebufferObjects;
    } else if (QOpenGLFramebufferObject fbo(QSize(64, 64), QOpenGLFramebufferObject::CombinedDepthStencil);
               !fbo.isValid()) {
        m_problem.kind = GlProblem::Kind::framebufferObjectFails;
    } else if (QString log; !GlRenderer::shadersLink(&log)) {
        m_problem.kind = GlProblem::Kind::shadersFail;
        m_problem.shaderLog = log.section(QLatin1Char('\n'), 0, 0);
    } else {
        GLint viewport[2] = {0, 0};
        GLint renderbuffer = 0;
        GLint texture = 0;
        gl->glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
        gl->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
        gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
        const int side = std::min({renderbuffer, texture});
        m_maximumPixels = QSize(std::min(viewport[0], side), std::min(viewport[1], side));
        if (m_maximumPixels.isEmpty())
            m_problem.kind = GlProblem::Kind::noImageSize;
    }
    context.doneCurrent();
}

GlProbe::~GlProbe() = default;

void GlProbe::giveContextTo(Form3D& form)
{
    if (isUsable() && m_context && m_surface)
        form.adoptContext(std::move(m_context), std::move(m_surface));
}

} // namespace ui
