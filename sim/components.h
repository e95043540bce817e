#pragma once
// The component operations that the window's handlers use, named by the design names of the
// components. The window implements them over its real widgets, nodes and animations; the
// headless form implements them over plain values. The handlers are written once against this
// interface.

#include <string>
#include <string_view>

namespace sim {

// Every 2D component of the two bands, the bands themselves included.
enum class Widget {
    // bottom band
    Layer3D1,
    fondbas,
    boutonvolant,
    Label1,
    Label2,
    Label3,
    Label4,
    Label5,
    Label6,
    nomeclairage,
    Panel2,
    hexa,
    Edit1,
    angle,
    binaire,
    rotationeclairage,
    rotationtableaudebord,
    rotationvolant,
    temoincroisement,
    temoinroute,
    temoinveilleuse,
    fondcurseur,
    positioneclairage,
    tramecomplete,
    tramesimplifie,
    // top band
    Layer3D2,
    Rectangle1,
    Panel3,
    choixcapteur,
    choixeclairage,
    Label7,
};
inline constexpr int widgetCount = int(Widget::Label7) + 1;

// The 3D objects whose rotation the handlers or the links write.
enum class Node { volant, ensemblevolant, ensembleeclairage, axe };
inline constexpr int nodeCount = int(Node::axe) + 1;

// The models, whose one mesh carries a material.
enum class Model {
    volant,
    supportveilleuse,
    supporteclairage,
    lampe,
    supportroute,
    lamperoute,
    supportcroisement,
    lampecroisement,
};
inline constexpr int modelCount = int(Model::lampecroisement) + 1;

enum class Material {
    couleurvolant,
    couleursupport,
    couleureclairage,
    couleurlampe,
    lampeallume,
    couleuraxe,
    imagetableaudebord,
    colortableaudebord,
};
inline constexpr int materialCount = int(Material::colortableaudebord) + 1;

// The two float animations come first: only they have start and stop values the handlers set.
enum class Animation { rotationpanneau, rotationsignalisation, animationcroisement, animationroute };
inline constexpr int animationCount = int(Animation::animationroute) + 1;
inline constexpr int floatAnimationCount = int(Animation::rotationsignalisation) + 1;
inline constexpr int bitmapAnimationCount = animationCount - floatAnimationCount;

enum class Axis { X, Y, Z };
inline constexpr int axisCount = int(Axis::Z) + 1;

std::string_view name(Widget);
std::string_view name(Node);
std::string_view name(Model);
std::string_view name(Material);
std::string_view name(Animation);

class Components
{
public:
    virtual ~Components() = default;

    // Texts are UTF-8.
    virtual void setText(Widget, std::string_view text) = 0;
    virtual void setVisible(Widget, bool shown) = 0;
    virtual void setX(Widget, float x) = 0;

    // Setting a value or checking a button that changes it runs the widget's change handler at
    // once, inside the call.
    virtual float dialValue(Widget) const = 0;
    virtual void setDialValue(Widget, float value) = 0;
    virtual float sliderValue(Widget) const = 0;
    virtual void setSliderValue(Widget, float value) = 0;
    virtual bool isChecked(Widget) const = 0;
    virtual void check(Widget) = 0;

    virtual void setMaterial(Model, Material) = 0;
    virtual void setRotationAngle(Node, Axis, float degrees) = 0;

    // Start and stop values exist for the two float animations only.
    virtual void setStartValue(Animation, float value) = 0;
    virtual void setStopValue(Animation, float value) = 0;
    virtual void setEnabled(Animation, bool enabled) = 0;
};

} // namespace sim
