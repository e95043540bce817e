#include "sim/headlessform.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "sim/createhandler.h"
#include "sim/lightingcircuit.h"
#include "sim/mockupselection.h"
#include "sim/steeringsensor.h"
#include "sim/storeddesign.h"

namespace sim {

// Dial normalisation, the reference copy: the window's own is ui::Dial::normalized
// (ui/widgets/dial.cpp), written apart on purpose so that the oracle test (tests/app/tst_oracle)
// compares two independent implementations. Keep them independent: neither calls the other.
float normaliseDialValue(float v)
{
    const double a = (double(v) - 180.0) / 360.0;
    const float r = float(360.0 * (a - std::ceil(a) + 1.0) - 180.0);
    // Exactly the formula never gives -180; rounding to 32 bits may, just above it.
    return r == -180.0f ? 180.0f : r;
}

// Slider stepping, the reference copy: the window's own is ui::Slider::constrained
// (ui/widgets/slider.cpp), written apart on purpose for the oracle test; keep them independent.
float normaliseSliderValue(float v, float minimum, float maximum, float step)
{
    const auto limit = [&](double x) { return std::fmin(double(maximum), std::fmax(double(minimum), x)); };
    double x = limit(v);
    if (step > 0)
        x = roundHalfEven(x / step) * step;
    return float(limit(x));
}

namespace {

std::string number(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

bool sameGroupName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Angle reduction, the reference copy: an angle reduced to [0, 360) by whole turns, computed in
// double and rounded to 32 bits. The window's own is ui::RotationAngles::reduced
// (ui/scene/rotationangles.cpp), written apart on purpose for the oracle test; keep them
// independent.
float reduceAngle(double d)
{
    d = d - std::trunc(d / 360.0) * 360.0;
    if (d < 0)
        d += 360.0;
    const float f = float(d);
    return f >= 360.0f ? 0.0f : f;
}

} // namespace

HeadlessForm::HeadlessForm()
{
    for (const WidgetDesign& d : storedDesign) {
        WidgetState& s = m_widgets[std::size_t(d.name)];
        s.text = std::string(d.text);
        s.shown = d.shown;
        s.x = float(d.x);
        s.value = d.value;
        s.checked = d.checked;
    }
    for (const NodeDesign& n : nodeDesign) {
        const float angles[3] = {n.x, n.y, n.z};
        for (int a = 0; a < 3; ++a)
            m_angles[std::size_t(n.node)][std::size_t(a)] = {angles[a], angles[a]};
    }
    for (const FloatAnimationDesign& f : floatAnimationDesign)
        m_animations[std::size_t(f.animation)] = {f.start, f.stop, false};
    Form3DCreate();
}

void HeadlessForm::record(std::string entry)
{
    if (logging)
        log.push_back(std::move(entry));
}

template <class F>
void HeadlessForm::handler(std::string_view name, F&& body)
{
    record("> " + std::string(name));
    body();
    record("< " + std::string(name));
}

void HeadlessForm::Form3DCreate()
{
    handler("Form3DCreate", [&] { sim::Form3DCreate(*this); });
}
void HeadlessForm::changeranglevolant()
{
    handler("changeranglevolant", [&] { sim::changeranglevolant(*this, angle1); });
}
void HeadlessForm::boutonvolantClick()
{
    handler("boutonvolantClick", [&] { sim::boutonvolantClick(*this); });
}
void HeadlessForm::positioneclairageChange()
{
    handler("positioneclairageChange", [&] { sim::positioneclairageChange(*this, lightingBus); });
}
void HeadlessForm::choixcapteurChange()
{
    handler("choixcapteurChange", [&] { sim::choixcapteurChange(*this); });
}
void HeadlessForm::choixeclairageChange()
{
    handler("choixeclairageChange", [&] { sim::choixeclairageChange(*this); });
}
void HeadlessForm::tramecompleteChange()
{
    handler("tramecompleteChange", [&] { sim::tramecompleteChange(*this); });
}
void HeadlessForm::tramesimplifieChange()
{
    handler("tramesimplifieChange", [&] { sim::tramesimplifieChange(*this); });
}

void HeadlessForm::setLightingBus(BusFault fault, int bitRate)
{
    handler("setLightingBus", [&] { sim::setLightingBus(*this, lightingBus, fault, bitRate); });
}

void HeadlessForm::changed(Widget w)
{
    switch (w) {
    case Widget::rotationvolant: changeranglevolant(); break;
    case Widget::positioneclairage: positioneclairageChange(); break;
    case Widget::choixcapteur: choixcapteurChange(); break;
    case Widget::choixeclairage: choixeclairageChange(); break;
    case Widget::tramecomplete: tramecompleteChange(); break;
    case Widget::tramesimplifie: tramesimplifieChange(); break;
    default: break; // the other widgets report to no handler
    }
}

void HeadlessForm::dragDial(Widget dial, float value)
{
    const float v = normaliseDialValue(value);
    if (v == m_widgets[std::size_t(dial)].value)
        return;
    setDialValue(dial, v);
    for (const DialLink& link : dialLinks) {
        if (link.dial == dial)
            setRotationAngle(link.object, Axis::Y, v);
    }
}

void HeadlessForm::setText(Widget w, std::string_view text)
{
    record("text " + std::string(name(w)) + " " + std::string(text));
    m_widgets[std::size_t(w)].text = std::string(text);
}

void HeadlessForm::setVisible(Widget w, bool shown)
{
    record("visible " + std::string(name(w)) + (shown ? " 1" : " 0"));
    m_widgets[std::size_t(w)].shown = shown;
}

void HeadlessForm::setX(Widget w, float x)
{
    record("x " + std::string(name(w)) + " " + number(x));
    m_widgets[std::size_t(w)].x = x;
}

float HeadlessForm::dialValue(Widget w) const { return m_widgets[std::size_t(w)].value; }

void HeadlessForm::setDialValue(Widget w, float value)
{
    const float v = normaliseDialValue(value);
    record("dial " + std::string(name(w)) + " " + number(v));
    if (v == m_widgets[std::size_t(w)].value)
        return;
    m_widgets[std::size_t(w)].value = v;
    changed(w);
}

float HeadlessForm::sliderValue(Widget w) const { return m_widgets[std::size_t(w)].value; }

void HeadlessForm::setSliderValue(Widget w, float value)
{
    const WidgetDesign& d = designOf(w);
    const float v = normaliseSliderValue(value, d.minimum, d.maximum, d.frequency);
    record("slider " + std::string(name(w)) + " " + number(v));
    if (v == m_widgets[std::size_t(w)].value)
        return;
    m_widgets[std::size_t(w)].value = v;
    changed(w);
}

bool HeadlessForm::isChecked(Widget w) const { return m_widgets[std::size_t(w)].checked; }

// The radio rule, the reference copy: checking a button unchecks the checked buttons of its band
// whose group name matches (in any case), each reporting its change, then the button reports its
// own. The window's own is ui::RadioButton::setChecked (ui/widgets/radiobutton.cpp), written
// apart on purpose for the oracle test; keep them independent.
void HeadlessForm::check(Widget w)
{
    record("check " + std::string(name(w)));
    if (m_widgets[std::size_t(w)].checked)
        return;
    m_widgets[std::size_t(w)].checked = true;
    const Widget band = bandOf(w);
    for (const WidgetDesign& other : storedDesign) {
        WidgetState& s = m_widgets[std::size_t(other.name)];
        if (other.kind != Kind::RadioButton || other.name == w || !s.checked || bandOf(other.name) != band
            || !sameGroupName(other.groupName, designOf(w).groupName))
            continue;
        s.checked = false;
        record("uncheck " + std::string(name(other.name)));
        changed(other.name);
    }
    changed(w);
}

void HeadlessForm::setMaterial(Model m, Material material)
{
    record("material " + std::string(name(m)) + " " + std::string(name(material)));
    m_materials[std::size_t(m)] = material;
}

void HeadlessForm::setRotationAngle(Node n, Axis a, float v)
{
    static constexpr const char* axisNames[] = {"X", "Y", "Z"};
    record("rotation " + std::string(name(n)) + " " + axisNames[int(a)] + " " + number(v));
    AngleState& s = m_angles[std::size_t(n)][std::size_t(a)];
    if (v == s.held)
        return;
    s.held = v;
    if (reduceAngle(double(v) - double(s.saved)) == 0.0f)
        return; // a whole number of turns: nothing turns and the value stays unreduced
    s.saved = v;
    s.held = reduceAngle(v);
}

void HeadlessForm::setStartValue(Animation a, float value)
{
    record("start " + std::string(name(a)) + " " + number(value));
    m_animations[std::size_t(a)].start = value;
}

void HeadlessForm::setStopValue(Animation a, float value)
{
    record("stop " + std::string(name(a)) + " " + number(value));
    m_animations[std::size_t(a)].stop = value;
}

void HeadlessForm::setEnabled(Animation a, bool enabled)
{
    record("enable " + std::string(name(a)) + (enabled ? " 1" : " 0"));
    m_animations[std::size_t(a)].enabled = enabled;
}

} // namespace sim
