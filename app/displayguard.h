#pragma once
// Watches the application object's construction, where the window system is opened. When no
// display can be opened, Qt ends the program with an abort and advice to reinstall it; the guard
// prints one clear line instead and exits with status 1. Qt's other messages of that moment are
// held back and passed on once the display is open, so that a failure prints that line alone.

#include <QtGlobal>

class DisplayGuard
{
public:
    DisplayGuard();
    // Passes the held messages on (if release() has not) and puts Qt's handler back.
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    // The display is open: passes the held messages on and stops watching.
    void release();

    // The line printed when no display opens, for the display named by `display` (the value of
    // DISPLAY, empty when unset).
    static QByteArray noDisplayLine(const QByteArray& display);

private:
    bool m_watching = true;
};
