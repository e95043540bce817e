#pragma once
// The window without any toolkit: the state of every component the handlers touch, kept in
// plain values, with the rules the handlers rely on (a value set from code that changes it runs
// the change handler inside the call; dial and slider normalisation; the radio rule; the
// rotation bookkeeping of the 3D objects). It starts as the window shows itself at start, and
// serves as the reference model of the real window: the oracle test (tests/app/tst_oracle) drives
// both and compares them. The rules are kept here in a second copy on purpose, independent of the
// window's (ui/widgets: dial normalisation, slider stepping, the radio rule; ui/scene: angle
// reduction); each copy says which it is at its top, and this one is the reference.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "sim/components.h"
#include "sim/lightingcircuit.h"

namespace sim {

// Reduction of a dial value into (-180, 180] by whole turns.
float normaliseDialValue(float v);
// A slider value limited to [minimum, maximum] and brought to a whole step, half to even.
float normaliseSliderValue(float v, float minimum, float maximum, float step);

class HeadlessForm : public Components
{
public:
    struct WidgetState {
        std::string text;
        bool shown = true;
        float x = 0;
        float value = 0;
        bool checked = false;
    };
    // One rotation angle component: the value it holds and the last value that turned the object.
    struct AngleState {
        float held = 0;
        float saved = 0;
    };
    struct AnimationState {
        float start = 0;
        float stop = 0;
        bool enabled = false;
    };

    // The stored design loaded silently, then the create handler.
    HeadlessForm();

    // The window's fields: the last rounded steering angle, and the bus as the lighting handler
    // meets it.
    double angle1 = 0;
    LightingBus lightingBus;

    // The handlers, as the window carries them.
    void Form3DCreate();
    void changeranglevolant();
    void boutonvolantClick();
    void positioneclairageChange();
    void choixcapteurChange();
    void choixeclairageChange();
    void tramecompleteChange();
    void tramesimplifieChange();

    // The bus window's fault or bit rate changed (recorded as "> setLightingBus" ... "<").
    void setLightingBus(BusFault fault, int bitRate);

    // A user's drag of a dial to a value: the change report, then the dial's link (if any)
    // writes the value into its object.
    void dragDial(Widget dial, float value);

    // Components
    void setText(Widget, std::string_view text) override;
    void setVisible(Widget, bool shown) override;
    void setX(Widget, float x) override;
    float dialValue(Widget) const override;
    void setDialValue(Widget, float value) override;
    float sliderValue(Widget) const override;
    void setSliderValue(Widget, float value) override;
    bool isChecked(Widget) const override;
    void check(Widget) override;
    void setMaterial(Model, Material) override;
    void setRotationAngle(Node, Axis, float degrees) override;
    void setStartValue(Animation, float value) override;
    void setStopValue(Animation, float value) override;
    void setEnabled(Animation, bool enabled) override;

    const WidgetState& widget(Widget w) const { return m_widgets[std::size_t(w)]; }
    const AngleState& rotation(Node n, Axis a) const { return m_angles[std::size_t(n)][std::size_t(a)]; }
    std::optional<Material> material(Model m) const { return m_materials[std::size_t(m)]; }
    const AnimationState& animation(Animation a) const { return m_animations[std::size_t(a)]; }

    // When on, every operation and every handler's entry ("> name") and exit ("< name") is
    // recorded in order, e.g. "visible temoinveilleuse 1" or "text hexa 0000000000".
    bool logging = false;
    std::vector<std::string> log;

private:
    void changed(Widget w);
    void record(std::string entry);
    template <class F>
    void handler(std::string_view name, F&& body);

    std::array<WidgetState, widgetCount> m_widgets{};
    std::array<std::array<AngleState, axisCount>, nodeCount> m_angles{};
    std::array<std::optional<Material>, modelCount> m_materials{};
    std::array<AnimationState, animationCount> m_animations{};
};

} // namespace sim
