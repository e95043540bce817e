#pragma once

#include "ui/scene/material.h"

#include <QImage>
#include <QRgb>

namespace ui {

// A lit material: per vertex, Emissive + Ambient + light x NdotL x Diffuse + highlight x
// Specular, clamped; then multiplied by the texture when there is one.
class LightMaterial : public Material
{
public:
    LightMaterial()
        : Material(Kind::Lit)
    {}

    QRgb diffuse() const { return m_diffuse; }
    void setDiffuse(QRgb c) { m_diffuse = c; }
    QRgb ambient() const { return m_ambient; }
    void setAmbient(QRgb c) { m_ambient = c; }
    QRgb specular() const { return m_specular; }
    void setSpecular(QRgb c) { m_specular = c; }
    QRgb emissive() const { return m_emissive; }
    void setEmissive(QRgb c) { m_emissive = c; }
    int shininess() const { return m_shininess; }
    void setShininess(int s) { m_shininess = s; }
    const QImage& texture() const { return m_texture; }
    void setTexture(const QImage& image) { m_texture = image; }

private:
    QRgb m_diffuse = 0xFFFFFFFF;
    QRgb m_ambient = 0xFF202020;
    QRgb m_specular = 0xFF606060;
    QRgb m_emissive = 0x00000000;
    int m_shininess = 30;
    QImage m_texture;
};

} // namespace ui
