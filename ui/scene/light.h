#pragma once

#include "ui/scene/node.h"

#include <QRgb>

namespace ui {

// A directional light: it travels along its own +Z axis in world coordinates, whatever its
// position.
class Light : public Node
{
public:
    explicit Light(QString name = {})
        : Node(Kind::Light, std::move(name))
    {}

    QRgb color() const { return m_color; }

    // The direction the light travels, unit length, in world coordinates.
    QVector3D direction() const;

private:
    const QRgb m_color = 0xFFFFFFFF;
};

} // namespace ui
