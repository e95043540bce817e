#include "ui/anim/propertylink.h"

namespace ui {

PropertyLink::PropertyLink(std::function<float()> getProperty, std::function<void(float)> setProperty, QObject* parent)
    : QObject(parent)
    , m_getProperty(std::move(getProperty))
    , m_setProperty(std::move(setProperty))
{}

void PropertyLink::activate(const std::function<void(float)>& setControlValue)
{
    if (m_active)
        return;
    if (setControlValue && m_getProperty)
        setControlValue(m_getProperty());
    m_active = true;
}

void PropertyLink::controlChangedByUser(float value)
{
    if (m_active && m_setProperty)
        m_setProperty(value);
}

} // namespace ui
