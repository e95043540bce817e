#include "app/displayguard.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

std::mutex heldMutex;
QList<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;

void watch(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // Only the opening of the window system runs under the guard: a fatal message there
        // means no display could be used.
        const QByteArray line = DisplayGuard::noDisplayLine(qgetenv("DISPLAY"));
        std::fprintf(stderr, "%s\n", line.constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    const std::lock_guard lock(heldMutex);
    held.append({type, context.file, context.line, context.function, context.category, text});
}

} // namespace

DisplayGuard::DisplayGuard() { previousHandler = qInstallMessageHandler(watch); }

DisplayGuard::~DisplayGuard() { release(); }

void DisplayGuard::release()
{
    if (!m_watching)
        return;
    m_watching = false;
    qInstallMessageHandler(previousHandler);
    QList<HeldMessage> messages;
    {
        const std::lock_guard lock(heldMutex);
        messages.swap(held);
    }
    for (const HeldMessage& m : messages) {
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
}

// In French and in English, not through tr(): the line is printed while the application object,
// which a translation is installed into, is still being made.
QByteArray DisplayGuard::noDisplayLine(const QByteArray& display)
{
    if (display.isEmpty())
        return QByteArrayLiteral("simulateur : aucun affichage graphique (DISPLAY n'est pas défini) ; lancez-le "
                                 "depuis une session graphique. [no display: DISPLAY is not set; start it from a "
                                 "desktop session]");
    return QByteArrayLiteral("simulateur : impossible d'ouvrir l'affichage « ") + display
        + QByteArrayLiteral(" » ; lancez-le depuis une session graphique. [cannot open display '") + display
        + QByteArrayLiteral("'; start it from a desktop session]");
}
