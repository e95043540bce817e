#pragma once
// The component operations of the handlers (sim::Components) over the main window's real
// widgets, nodes and animations. The window owns one and hands it to the handlers' logic, so
// that the window itself stays a window.

#include "sim/components.h"

class TForm2;

class WindowComponents final : public sim::Components
{
public:
    explicit WindowComponents(TForm2& form)
        : m_form(form)
    {}

    void setText(sim::Widget, std::string_view text) override;
    void setVisible(sim::Widget, bool shown) override;
    void setX(sim::Widget, float x) override;
    float dialValue(sim::Widget) const override;
    void setDialValue(sim::Widget, float value) override;
    float sliderValue(sim::Widget) const override;
    void setSliderValue(sim::Widget, float value) override;
    bool isChecked(sim::Widget) const override;
    void check(sim::Widget) override;
    void setMaterial(sim::Model, sim::Material) override;
    void setRotationAngle(sim::Node, sim::Axis, float degrees) override;
    void setStartValue(sim::Animation, float value) override;
    void setStopValue(sim::Animation, float value) override;
    void setEnabled(sim::Animation, bool enabled) override;

private:
    TForm2& m_form;
};
