#include "app/application.h"

#include <QMessageBox>

#include <exception>

namespace {

const QString messageTitle = QStringLiteral("Simulateur de multiplexage");

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The application name becomes the X11 window class, and the desktop file name the id that
    // Wayland compositors see; both are the installed desktop entry's id, so that a task bar
    // shows that entry's icon and name for the window.
    setApplicationName(QStringLiteral(APP_ID));
    setDesktopFileName(QStringLiteral(APP_ID));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        QMessageBox::critical(activeWindow(), messageTitle, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        QMessageBox::critical(activeWindow(), messageTitle, QStringLiteral("Erreur inattendue."));
    }
    return false;
}
