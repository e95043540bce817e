#include "ui/widgets/captioned.h"

#include "ui/widgets/label.h"

#include <QEvent>

namespace ui {

Captioned::~Captioned() { QObject::disconnect(m_textLink); }

void Captioned::setCaption(Label* caption, const QString& ownName)
{
    QObject::disconnect(m_textLink);
    m_named = caption != nullptr;
    m_caption = caption;
    m_ownName = ownName;
    if (!caption)
        return;
    m_textLink = QObject::connect(caption, &Label::textChanged, m_control, [this] { refreshName(); });
    refreshName();
}

Label* Captioned::shownCaption() const { return m_caption && !m_control->isHidden() ? m_caption.data() : nullptr; }

Captioned* Captioned::of(QWidget* widget) { return dynamic_cast<Captioned*>(widget); }

const Captioned* Captioned::of(const QWidget* widget) { return dynamic_cast<const Captioned*>(widget); }

void Captioned::captionEvent(const QEvent* event)
{
    if (m_named && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        refreshName();
}

void Captioned::refreshName()
{
    const QString name = m_caption && !m_control->isHidden() ? m_caption->text() : m_ownName;
    // Qt announces every setting of the name, so only a new one is set.
    if (m_control->accessibleName() != name)
        m_control->setAccessibleName(name);
}

} // namespace ui
