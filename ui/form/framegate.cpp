#include "ui/form/framegate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace ui {

namespace {
// Posted at the end of a frame, at the normal priority: it is delivered after every event
// posted during that frame (posted events keep their order within a priority).
const QEvent::Type queueServed = QEvent::Type(QEvent::registerEventType());
} // namespace

FrameGate::FrameGate(QWidget* window, std::function<bool()> active)
    : QObject(window)
    , m_window(window)
    , m_active(std::move(active))
{
    window->installEventFilter(this);
}

bool FrameGate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest || m_delivering)
        return QObject::eventFilter(watched, event);
    if (!m_open) {
        // Qt asks for no further frame until this one has been handled; it is asked again once
        // the queue has been served (see customEvent).
        if (!m_frameWaiting)
            ++m_framesDeferred;
        m_frameWaiting = true;
        return true;
    }
    if (!m_active())
        return QObject::eventFilter(watched, event);
    m_delivering = true;
    QCoreApplication::sendEvent(m_window, event);
    m_delivering = false;
    m_open = false;
    QCoreApplication::postEvent(this, new QEvent(queueServed));
    return true;
}

void FrameGate::customEvent(QEvent* event)
{
    if (event->type() != queueServed)
        return QObject::customEvent(event);
    m_open = true;
    if (m_frameWaiting) {
        m_frameWaiting = false;
        QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
}

} // namespace ui
