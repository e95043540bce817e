#include "ui/widgets/caretrest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace ui {

CaretRest::CaretRest(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(defaultRestMs);
    connect(&m_timer, &QTimer::timeout, this, &CaretRest::rest);
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    m_timer.start();
}

CaretRest::~CaretRest()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    wake();
}

void CaretRest::setRestAfter(int ms)
{
    m_timer.setInterval(ms);
    if (!m_resting)
        m_timer.start();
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
        m_timer.start();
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
