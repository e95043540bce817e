/*
 * Rotates local +Z through all ancestors; mapVector ignores translation, normalizing removes
 * scale.
 */
#include "ui/scene/light.h"

namespace ui {

QVector3D Light::direction() const { return worldTransform().mapVector({0, 0, 1}).normalized(); }

} // namespace ui
