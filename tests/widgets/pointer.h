#pragma once

// Drives the pointer through the window system, as a user's mouse does: a press grabs the
// pointer for the pressed widget, moves carry the buttons still held, enter and leave events
// follow the pointer, and two quick clicks make a double click. Positions are given in the
// coordinates of a widget of the (shown, exposed) window.

#include <QTest>
#include <QWidget>
#include <QWindow>

class Pointer
{
public:
    void press(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(window(w), button, {}, at(w, pos));
    }
    // With a button held this is a drag step; Qt 6 delivers it to the widget holding the grab.
    void move(QWidget* w, QPoint pos) { QTest::mouseMove(window(w), at(w, pos)); }
    void release(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(window(w), button, {}, at(w, pos));
    }
    void click(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        press(w, pos, button);
        release(w, pos, button);
    }
    void doubleClick(QWidget* w, QPoint pos) { QTest::mouseDClick(window(w), Qt::LeftButton, {}, at(w, pos)); }
    // A press at `from`, one move per point of `path`, a release at the path's last point.
    void drag(QWidget* w, QPoint from, const QList<QPoint>& path)
    {
        press(w, from);
        for (QPoint p : path)
            move(w, p);
        release(w, path.isEmpty() ? from : path.last());
    }

private:
    static QWindow* window(QWidget* w) { return w->window()->windowHandle(); }
    static QPoint at(QWidget* w, QPoint pos) { return w->mapTo(w->window(), pos); }
};

// Shows `host` as a top-level window and waits until it can take pointer and keys.
inline bool showAndActivate(QWidget& host)
{
    host.show();
    host.activateWindow();
    return QTest::qWaitForWindowExposed(&host) && QTest::qWaitForWindowActive(&host);
}
