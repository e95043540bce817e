#pragma once

namespace ui {

// What a shape's surface is made of. Materials are shared by any number of shapes and are
// not changed once the scene is built; a shape changes its look only by taking another one.
class Material
{
public:
    // Lit: shaded by the scene's light (LightMaterial); Color: one flat colour, unlit.
    enum class Kind { Lit, Color };

    virtual ~Material() = default;
    Kind kind() const { return m_kind; }

protected:
    explicit Material(Kind kind)
        : m_kind(kind)
    {}
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

private:
    Kind m_kind;
};

} // namespace ui
