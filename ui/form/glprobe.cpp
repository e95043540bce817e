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
    // These platforms draw windows into memory only: a GL context may be made there, but the
    // view's picture cannot be composed into its window.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        m_problem = QStringLiteral("la plateforme graphique « %1 » ne peut pas afficher de vue OpenGL").arg(platform);
        return;
    }
    QOpenGLContext context;
    context.setFormat(Form3D::surfaceFormat());
    if (!context.create()) {
        m_problem = QStringLiteral("aucun contexte OpenGL n'a pu être créé (pilote OpenGL absent, "
                                   "ou affichage sans OpenGL)");
        return;
    }
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) {
        m_problem = QStringLiteral("le contexte OpenGL n'a pas pu être activé");
        return;
    }
    QOpenGLFunctions* gl = context.functions();
    const auto text = [gl](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(gl->glGetString(name));
        return s ? QString::fromLatin1(s) : QString();
    };
    const QString versionText = text(GL_VERSION);
    const QString renderer = text(GL_RENDERER);

    // GLSL 1.20 and the scene's state need OpenGL 2.1; an OpenGL ES context has no such version
    // and is judged by its shaders alone. The version is read from the driver: some platforms
    // report the version that was asked for in the context's format.
    const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("(\\d+)\\.(\\d+)")).match(versionText);
    const QPair<int, int> version(number.captured(1).toInt(), number.captured(2).toInt());
    if (!context.isOpenGLES() && version < qMakePair(2, 1)) {
        m_problem = QStringLiteral("OpenGL 2.1 est nécessaire, le pilote n'offre que OpenGL %1.%2 (%3)")
                        .arg(version.first)
                        .arg(version.second)
                        .arg(renderer);
    } else if (!gl->hasOpenGLFeature(QOpenGLFunctions::Framebuffers)) {
        // The viewport draws into a framebuffer object before it is put on the screen: without
        // one the window stays black whatever the scene does.
        m_problem = QStringLiteral("le pilote OpenGL n'offre pas les framebuffer objects "
                                   "(GL_ARB_framebuffer_object) (%1)")
                        .arg(renderer);
    } else if (QOpenGLFramebufferObject fbo(QSize(64, 64), QOpenGLFramebufferObject::CombinedDepthStencil);
               !fbo.isValid()) {
        m_problem = QStringLiteral("le pilote OpenGL ne peut pas créer de framebuffer object (%1)").arg(renderer);
    } else if (QString log; !GlRenderer::shadersLink(&log)) {
        m_problem = QStringLiteral("les shaders de la scène 3D ne se compilent pas avec ce pilote (%1) : %2")
                        .arg(renderer, log.section(QLatin1Char('\n'), 0, 0));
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
            m_problem =
                QStringLiteral("le pilote OpenGL n'indique pas la taille d'image qu'il peut rendre (%1)").arg(renderer);
    }
    context.doneCurrent();
}

} // namespace ui
