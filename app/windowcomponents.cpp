#include "app/windowcomponents.h"

#include "app/tform2.h"
#include "app/unit2.h"
#include "ui/anim/bitmapanimation.h"
#include "ui/anim/floatanimation.h"
#include "ui/scene/node.h"
#include "ui/widgets/dial.h"
#include "ui/widgets/editbox.h"
#include "ui/widgets/label.h"
#include "ui/widgets/radiobutton.h"
#include "ui/widgets/slider.h"

using sim::Widget;

namespace {

ui::Axis axisOf(sim::Axis a)
{
    switch (a) {
    case sim::Axis::X: return ui::Axis::X;
    case sim::Axis::Y: return ui::Axis::Y;
    case sim::Axis::Z: break;
    }
    return ui::Axis::Z;
}

} // namespace

void WindowComponents::setText(Widget w, std::string_view text)
{
    if (auto* edit = qobject_cast<ui::EditBox*>(m_form.widget(w)))
        edit->setText(unit2::translated(text));
    else if (auto* label = qobject_cast<ui::Label*>(m_form.widget(w)))
        label->setText(unit2::translated(text));
}

void WindowComponents::setVisible(Widget w, bool shown) { m_form.widget(w)->setVisible(shown); }

void WindowComponents::setX(Widget w, float x) { m_form.widget(w)->move(qRound(x), m_form.widget(w)->y()); }

float WindowComponents::dialValue(Widget w) const { return m_form.widget<ui::Dial>(w)->value(); }

void WindowComponents::setDialValue(Widget w, float value) { m_form.widget<ui::Dial>(w)->setValue(value); }

float WindowComponents::sliderValue(Widget w) const { return m_form.widget<ui::Slider>(w)->value(); }

void WindowComponents::setSliderValue(Widget w, float value) { m_form.widget<ui::Slider>(w)->setValue(value); }

bool WindowComponents::isChecked(Widget w) const { return m_form.widget<ui::RadioButton>(w)->isChecked(); }

void WindowComponents::check(Widget w) { m_form.widget<ui::RadioButton>(w)->setChecked(true); }

void WindowComponents::setMaterial(sim::Model m, sim::Material material)
{
    m_form.model(m)->setModelMaterial(m_form.material(material));
}

void WindowComponents::setRotationAngle(sim::Node n, sim::Axis a, float degrees)
{
    m_form.node(n)->setRotationAngle(axisOf(a), degrees);
}

void WindowComponents::setStartValue(sim::Animation a, float value) { m_form.floatAnimation(a).setStartValue(value); }

void WindowComponents::setStopValue(sim::Animation a, float value) { m_form.floatAnimation(a).setStopValue(value); }

void WindowComponents::setEnabled(sim::Animation a, bool enabled) { m_form.animation(a).setEnabled(enabled); }
