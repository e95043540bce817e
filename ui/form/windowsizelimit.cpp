#include "ui/form/windowsizelimit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ui {

WindowSizeLimit::WindowSizeLimit(QWidget* widget, QWidget* viewport)
    : QObject(widget)
    , m_widget(widget)
    , m_viewport(viewport)
{
    // A new native window takes the limit again, and is followed to other screens.
    widget->installEventFilter(this);
}

void WindowSizeLimit::setMaximumPixels(const QSize& pixels)
{
    m_maximumPixels = pixels;
    if (pixels.isEmpty()) {
        m_widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m_viewport->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        return;
    }
    // Rounded down: a size of whole device-independent pixels that still fits at this ratio.
    const qreal ratio = m_widget->devicePixelRatioF();
    const QSize most(std::max(1, int(pixels.width() / ratio)), std::max(1, int(pixels.height() / ratio)));
    m_widget->setMaximumSize(most);
    // Without a window manager the GL viewport keeps to the maximum all the same, and the window
    // is asked back to it (see eventFilter).
    m_viewport->setMaximumSize(most);
    if (QWindow* window = m_widget->windowHandle(); m_widget->isWindow() && window) {
        window->removeEventFilter(this);
        window->installEventFilter(this);
        // Another screen may have another pixel ratio.
        connect(window, &QWindow::screenChanged, this, &WindowSizeLimit::takeLimitAgain, Qt::UniqueConnection);
    }
}

void WindowSizeLimit::takeLimitAgain()
{
    if (!m_maximumPixels.isEmpty())
        setMaximumPixels(m_maximumPixels);
}

bool WindowSizeLimit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && event->type() == QEvent::WinIdChange)
        takeLimitAgain();
    QWindow* window = m_widget->windowHandle();
    if (watched == window && window && event->type() == QEvent::Resize && !m_maximumPixels.isEmpty()) {
        const QSize most = m_widget->maximumSize();
        if (window->width() > most.width() || window->height() > most.height())
            window->resize(window->size().boundedTo(most));
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
