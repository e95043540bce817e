#include "app/application.h"

#include "ui/form/accessibleview.h"
#include "ui/widgets/caretrest.h"

#include <QMessageBox>

#include <cstdio>
#include <exception>

namespace {

// The name people see: message box titles, and the application to assistive tools.
const QString displayName = QStringLiteral("Simulateur de multiplexage automobile");

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The application name becomes the X11 window class, and the desktop file name the id that
    // Wayland compositors see; both are the installed desktop entry's id, so that a task bar
    // shows that entry's icon and name for the window.
    setApplicationName(QStringLiteral(APP_ID));
    setDesktopFileName(QStringLiteral(APP_ID));
    ui::installViewAccessibility(displayName);
    // Qt's own cache of compiled shaders would be the one file the program writes
    // (~/.cache/<id>/qtshadercache-*); Mesa's shared cache (~/.cache/mesa_shader_cache) already
    // holds what matters: with llvmpipe, the first frame comes ~0.3 s sooner with Mesa's cache
    // warm and no later without Qt's (bench/startup-caches.sh).
    setAttribute(Qt::AA_DisableShaderDiskCache);
    // A caret left blinking in a read-out would keep every idle classroom PC drawing frames.
    new ui::CaretRest(this);
}

QString Application::noOpenGlMessage(const QString& problem)
{
    return QStringLiteral("Le simulateur ne peut pas afficher sa vue 3D : %1. Il lui faut OpenGL 2.1 avec les "
                          "framebuffer objects (le rendu logiciel de Mesa suffit).")
        .arg(problem);
}

int Application::refuseToStart(const QString& problem)
{
    const QString message = noOpenGlMessage(problem);
    std::fprintf(stderr, "simulateur : %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    // Platforms without a screen that a person watches would leave the box waiting forever.
    const QString platform = platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QMessageBox::critical(nullptr, displayName, message);
    return 2;
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        QMessageBox::critical(activeWindow(), displayName, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        QMessageBox::critical(activeWindow(), displayName, QStringLiteral("Erreur inattendue."));
    }
    return false;
}
