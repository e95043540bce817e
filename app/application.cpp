#include "app/application.h"

#include "ui/form/accessibleview.h"
#include "ui/form/glprobe.h"
#include "ui/widgets/caretrest.h"

#include <QLocale>
#include <QMessageBox>

#include <cstdio>
#include <exception>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The application name becomes the X11 window class, and the desktop file name the id that
    // Wayland compositors see; both are the installed desktop entry's id, so that a task bar
    // shows that entry's icon and name for the window.
    useFrenchLocale();
    setApplicationName(QStringLiteral(APP_ID));
    setDesktopFileName(QStringLiteral(APP_ID));
    ui::installViewAccessibility(displayName());
    // Qt's own cache of compiled shaders would be the one file the program writes
    // (~/.cache/<id>/qtshadercache-*); Mesa's shared cache (~/.cache/mesa_shader_cache) already
    // holds what matters: with llvmpipe, the first frame comes ~0.3 s sooner with Mesa's cache
    // warm and no later without Qt's (bench/startup-caches.sh).
    setAttribute(Qt::AA_DisableShaderDiskCache);
    // A caret left blinking in a read-out would keep every idle classroom PC drawing frames.
    new ui::CaretRest(this);
}

QString Application::displayName() { return tr("Simulateur de multiplexage automobile"); }

void Application::useFrenchLocale() { QLocale::setDefault(QLocale(QLocale::French)); }

QString Application::describe(const ui::GlProblem& problem)
{
    using Kind = ui::GlProblem::Kind;
    switch (problem.kind) {
    case Kind::windowlessPlatform:
        return tr("la plateforme graphique « %1 » ne peut pas afficher de vue OpenGL").arg(problem.platform);
    case Kind::noContext:
        return tr("aucun contexte OpenGL n'a pu être créé (pilote OpenGL absent, ou affichage sans OpenGL)");
    case Kind::contextNotCurrent: return tr("le contexte OpenGL n'a pas pu être activé");
    case Kind::oldOpenGl:
        return tr("OpenGL 2.1 est nécessaire, le pilote n'offre que OpenGL %1.%2 (%3)")
            .arg(problem.majorVersion)
            .arg(problem.minorVersion)
            .arg(problem.renderer);
    case Kind::noFramebufferObjects:
        return tr("le pilote OpenGL n'offre pas les framebuffer objects (GL_ARB_framebuffer_object) (%1)")
            .arg(problem.renderer);
    case Kind::framebufferObjectFails:
        return tr("le pilote OpenGL ne peut pas créer de framebuffer object (%1)").arg(problem.renderer);
    case Kind::shadersFail:
        return tr("les shaders de la scène 3D ne se compilent pas avec ce pilote (%1) : %2")
            .arg(problem.renderer, problem.shaderLog);
    case Kind::noImageSize:
        return tr("le pilote OpenGL n'indique pas la taille d'image qu'il peut rendre (%1)").arg(problem.renderer);
    case Kind::none: break;
    }
    return {};
}

QString Application::noOpenGlMessage(const ui::GlProblem& problem)
{
#ifdef Q_OS_WIN
    // On Windows the program brings its own software OpenGL (opengl32sw.dll), which Qt takes
    // where the PC's OpenGL is too old: this message means that file is missing or failed, or
    // that the graphics driver offers a broken OpenGL 2 or later. A teacher can act on either.
    return tr("Le simulateur ne peut pas afficher sa vue 3D : %1.\n\n"
              "Sur un PC sans pilote graphique (machine virtuelle, bureau à distance), il dessine avec "
              "l'OpenGL logiciel livré dans son dossier, opengl32sw.dll, qui manque ou n'a pas pu "
              "démarrer : réinstallez le simulateur (ou décompressez de nouveau tout le zip). "
              "Si le PC a une carte graphique, installez son pilote, ou démarrez le simulateur avec "
              "la variable d'environnement QT_OPENGL=software pour essayer l'OpenGL logiciel.")
        .arg(describe(problem));
#else
    return tr("Le simulateur ne peut pas afficher sa vue 3D : %1. Il lui faut OpenGL 2.1 avec les framebuffer "
              "objects (le rendu logiciel de Mesa suffit).")
        .arg(describe(problem));
#endif
}

int Application::refuseToStart(const ui::GlProblem& problem)
{
    const QString message = noOpenGlMessage(problem);
    std::fprintf(stderr, "simulateur : %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    // Platforms without a screen that a person watches would leave the box waiting forever.
    const QString platform = platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QMessageBox::critical(nullptr, displayName(), message);
    return 2;
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        QMessageBox::critical(activeWindow(), displayName(), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        QMessageBox::critical(activeWindow(), displayName(), tr("Erreur inattendue."));
    }
    return false;
}
