#pragma once
// The application object: runs the event loop, and shows the message of any error that escapes
// a handler in a message box, then goes on running.

#include <QApplication>

class Application : public QApplication
{
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
