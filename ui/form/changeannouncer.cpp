#include "ui/form/changeannouncer.h"

#include "ui/form/form3d.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/editbox.h"

#include <QAccessible>
#include <QEvent>
#include <QStringList>

namespace ui {

ChangeAnnouncer::ChangeAnnouncer(Form3D* form)
    : QObject(form)
    , m_form(form)
    , m_announcer(new Announcer(form))
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(pauseMs);
    connect(&m_pause, &QTimer::timeout, this, &ChangeAnnouncer::announcePending);
    // The widgets of the bands take the focus inside their graphics proxies, out of the
    // application's sight: each tells of it itself.
    for (QWidget* w : m_form->tabCycle().order())
        w->installEventFilter(this);
    remember();
}

bool ChangeAnnouncer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && !m_pause.isActive())
        remember();
    return QObject::eventFilter(watched, event);
}

QList<EditBox*> ChangeAnnouncer::readOuts() const
{
    // In the order Tab visits them, which is the order a user learns them in.
    QList<EditBox*> boxes;
    for (QWidget* w : m_form->tabCycle().order()) {
        if (auto* box = qobject_cast<EditBox*>(w))
            boxes.append(box);
    }
    return boxes;
}

void ChangeAnnouncer::remember()
{
    m_seen.clear();
    for (EditBox* box : readOuts())
        m_seen.append({box, box->isVisible() && !box->isMasked() ? box->text() : QString()});
}

void ChangeAnnouncer::changedBy(QWidget* control)
{
    m_pause.stop();
    m_pending = nullptr;
    if (!QAccessible::isActive() || !control) {
        remember();
        return;
    }
    QStringList parts;
    QStringList said;
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control)) {
        const QString value = iface->text(QAccessible::Value);
        if (!value.isEmpty()) {
            parts << value;
            said << value;
        }
    }
    for (const auto& [box, before] : m_seen) {
        // A masked box says nothing of its text.
        if (!box || !box->isVisible() || box->isMasked() || box->text() == before || said.contains(box->text()))
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
        const QString name = iface ? iface->text(QAccessible::Name) : QString();
        parts << (name.isEmpty() ? box->text() : name + QLatin1Char(' ') + box->text());
        said << box->text();
    }
    remember();
    if (!parts.isEmpty())
        m_announcer->announce(parts.join(QStringLiteral(". ")));
}

void ChangeAnnouncer::changingBy(QWidget* control)
{
    m_pending = control;
    m_pause.start();
}

bool ChangeAnnouncer::announcePending()
{
    if (!m_pending)
        return false;
    changedBy(m_pending);
    return true;
}

} // namespace ui
