#include "ui/widgets/caretrest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

#include <utility>

namespace ui {

CaretRest::CaretRest(QObject* parent)
    : CaretRest(std::function<qint64()>(), parent)
{}

CaretRest::CaretRest(std::function<qint64()> now, QObject* parent)
    : QObject(parent)
    , m_now(std::move(now))
{
    if (!m_now) {
        m_monotonic.start();
        m_now = [this] { return m_monotonic.elapsed(); };
    }
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CaretRest::restIfIdle);
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    restartIdleTime();
}

CaretRest::~CaretRest()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    wake();
}

void CaretRest::setRestAfter(int ms)
{
    m_restAfter = ms;
    if (!m_resting)
        restartIdleTime();
}

void CaretRest::restartIdleTime()
{
    m_idleSince = m_now();
    m_timer.start(m_restAfter);
}

void CaretRest::restIfIdle()
{
    if (m_resting)
        return;
    const qint64 idle = m_now() - m_idleSince;
    if (idle >= m_restAfter)
        rest();
    else
        m_timer.start(int(m_restAfter - idle));
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::FocusIn:
        wake();
        restartIdleTime();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretRest::rest()
{
    QStyleHints* hints = QGuiApplication::styleHints();
    if (m_resting || !hints || hints->cursorFlashTime() == 0)
        return;
    m_flashTime = hints->cursorFlashTime();
    m_resting = true;
    // Every edit box stops its blink timer and shows its caret.
    hints->setCursorFlashTime(0);
}

void CaretRest::wake()
{
    QStyleHints* hints = QGuiApplication::styleHints();
    if (!m_resting || !hints)
        return;
    m_resting = false;
    // Back to following the desktop's setting, unless the application had set its own.
    hints->setCursorFlashTime(-1);
    if (hints->cursorFlashTime() != m_flashTime)
        hints->setCursorFlashTime(m_flashTime);
}

} // namespace ui
