#include "ui/widgets/announcer.h"

namespace ui {

Announcer::Announcer(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::announce(const QString& message)
{
    m_message = message;
    // Shown again, it is announced again: tools are told when a notification appears.
    hide();
    show();
}

} // namespace ui
