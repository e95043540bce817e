#pragma once
// The application object: runs the event loop, and shows the message of any error that escapes
// a handler in a message box, then goes on running.

#include <QApplication>

class Application : public QApplication
{
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The 3D view cannot be drawn here: says so, naming `problem` (French), on standard error
    // and, where the platform shows windows to a person, in a message box; returns the status
    // the program ends with.
    int refuseToStart(const QString& problem);
    // The text of that message.
    static QString noOpenGlMessage(const QString& problem);
};
