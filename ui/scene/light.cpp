#include "ui/scene/light.h"

namespace ui {

void Light::setColor(QRgb color)
{
    m_color = color;
    notifyChanged();
}

void Light::setEnabled(bool enabled)
{
    m_enabled = enabled;
    notifyChanged();
}

QVector3D Light::direction() const { return worldTransform().mapVector({0, 0, 1}).normalized(); }

} // namespace ui
