#include "app/application.h"

#include "ui/form/accessibleview.h"

#include <QMessageBox>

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
