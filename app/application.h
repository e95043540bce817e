#pragma once
// The application object: runs the event loop, and shows the message of any error that escapes
// a handler in a message box, then goes on running.

#include <QApplication>

namespace ui {
struct GlProblem;
}

class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The 3D view cannot be drawn here: says so, naming `problem`, on standard error and, where
    // the platform shows windows to a person, in a message box; returns the status the program
    // ends with.
    int refuseToStart(const ui::GlProblem& problem);
    // The text of that message.
    static QString noOpenGlMessage(const ui::GlProblem& problem);
    // The name people see: message box titles, and the application to assistive tools.
    static QString displayName();
    // The program speaks French, its numbers and dates too, whatever the system's language: the
    // default QLocale, which every number the windows write follows. Set at start; a test that
    // makes the window without this object sets it the same way.
    static void useFrenchLocale();

private:
    // What is missing, as the message names it.
    static QString describe(const ui::GlProblem& problem);
};
