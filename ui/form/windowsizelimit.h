#pragma once

// WindowSizeLimit: keeps a widget, and the OpenGL viewport inside it, within the largest picture
// the GL driver renders. The limit is in device pixels; the widget's maximum size follows it at
// the screen's pixel ratio, taken again when the native window is made anew or moves to another
// screen. A window system without a window manager does not enforce a window's maximum: a
// top-level window given more is asked back to its maximum before anything is drawn at that size.

#include <QObject>
#include <QSize>

class QWidget;

namespace ui {

class WindowSizeLimit : public QObject
{
    Q_OBJECT

public:
    // Limits `widget` and `viewport` (a child of it that draws). Parented to `widget`.
    WindowSizeLimit(QWidget* widget, QWidget* viewport);

    // The largest picture in device pixels; empty: no limit.
    void setMaximumPixels(const QSize& pixels);
    QSize maximumPixels() const { return m_maximumPixels; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sets the maximum size again for the current native window and its screen's pixel ratio.
    void takeLimitAgain();

    QWidget* m_widget;
    QWidget* m_viewport;
    QSize m_maximumPixels;
};

} // namespace ui
