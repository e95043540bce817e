#pragma once

#include "ui/scene/material.h"

#include <QRgb>

namespace ui {

// A flat material: every pixel of the surface takes the colour, unlit.
class ColorMaterial : public Material
{
public:
    explicit ColorMaterial(QRgb color = 0xFFFFFFFF)
        : Material(Kind::Color)
        , m_color(color)
    {}

    QRgb color() const { return m_color; }
    void setColor(QRgb c) { m_color = c; }

private:
    QRgb m_color;
};

} // namespace ui
