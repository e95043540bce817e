/*
 * Switches the form between the two mock-ups and between the two views of the lighting frame by
 * writing the widgets directly. The outgoing handler runs first, so the incoming one has to
 * overwrite what it left on shared widgets. mockupFrame reads the controls, not the read-outs.
 */
#include "sim/mockupselection.h"

#include <initializer_list>

#include "sim/lightingcircuit.h"
#include "sim/steeringsensor.h"

namespace sim {

namespace {

void show(Components& c, std::initializer_list<Widget> widgets, bool shown)
{
    for (Widget w : widgets)
        c.setVisible(w, shown);
}

// Restarting from the start value: switching off a running turn first completes it at once.
void restart(Components& c, Animation a, float start, float stop)
{
    c.setStartValue(a, start);
    c.setStopValue(a, stop);
    c.setEnabled(a, false);
    c.setEnabled(a, true);
}

} // namespace

void choixcapteurChange(Components& c)
{
    // When the lighting mock-up is left, choixeclairageChange has just started both turns the
    // other way, so they are restarted here with the ends swapped.
    restart(c, Animation::rotationpanneau, 0.0f, 360.0f);
    restart(c, Animation::rotationsignalisation, 180.0f, 0.0f);
    c.setText(Widget::Edit1, identifierText(sensorIdentifier).view());
    show(c, {Widget::rotationvolant, Widget::boutonvolant, Widget::angle, Widget::Label3}, true);
    c.setText(Widget::Label1, "Rotation volant");
    c.setText(Widget::Label5, "Simulateur capteur numérique angle volant");
    c.setText(Widget::Label2, "Rotation tableau de bord");
    c.setVisible(Widget::rotationeclairage, false);
    c.setVisible(Widget::rotationtableaudebord, true);
    c.setVisible(Widget::positioneclairage, false);
    c.setX(Widget::Label1, 176.0f);
    show(c, {Widget::nomeclairage, Widget::temoinveilleuse, Widget::temoincroisement, Widget::temoinroute}, false);
    // Written here because the dial's own update runs only when its value changes: with the dial
    // already at 0, hexa would keep the lighting data.
    c.setText(Widget::hexa, hexText(sensorFrame(0.0f).data));
    c.setDialValue(Widget::rotationvolant, 0.0f);
    c.setRotationAngle(Node::volant, Axis::Y, 0.0f);
    show(c, {Widget::fondcurseur, Widget::tramecomplete, Widget::tramesimplifie}, false);
    show(c, {Widget::Label4, Widget::Label6}, true);
    c.setVisible(Widget::binaire, false);
    show(c, {Widget::Edit1, Widget::hexa}, true);
    // If tramesimplifie was selected, this runs tramesimplifieChange and then tramecompleteChange,
    // which ends with the hex read-out shown, as set above.
    c.check(Widget::tramecomplete);
}

void choixeclairageChange(Components& c)
{
    restart(c, Animation::rotationpanneau, 360.0f, 0.0f);
    restart(c, Animation::rotationsignalisation, 0.0f, 180.0f);
    c.setText(Widget::Edit1, identifierText(lightingIdentifier).view());
    show(c, {Widget::rotationvolant, Widget::boutonvolant, Widget::angle, Widget::Label3}, false);
    c.setText(Widget::Label1, "Commodo éclairage (actionner le curseur pour allumer)");
    c.setText(Widget::Label5, "Simulateur circuit éclairage");
    c.setText(Widget::Label2, "Rotation support éclairage");
    c.setVisible(Widget::rotationeclairage, true);
    c.setVisible(Widget::rotationtableaudebord, false);
    show(c, {Widget::positioneclairage, Widget::fondcurseur}, true);
    c.setX(Widget::Label1, 20.0f);
    c.setText(Widget::nomeclairage, lightingRows[0].stateName);
    c.setVisible(Widget::nomeclairage, true);
    c.setText(Widget::hexa, hexText(lightingRows[0].data));
    c.setSliderValue(Widget::positioneclairage, 0.0f);
    show(c, {Widget::tramecomplete, Widget::tramesimplifie, Widget::Label4, Widget::Label6}, true);
    // tramecomplete is not checked here: on a change of mock-up the outgoing choixcapteurChange
    // has just done it, so the radio buttons agree with the hex read-out.
    c.setVisible(Widget::binaire, false);
    show(c, {Widget::Edit1, Widget::hexa}, true);
}

void tramecompleteChange(Components& c)
{
    c.setVisible(Widget::binaire, false);
    show(c, {Widget::Edit1, Widget::hexa, Widget::Label4, Widget::Label6}, true);
}

void tramesimplifieChange(Components& c)
{
    // In Panel2 binaire spans x 8 to 265 and so covers Edit1 (96 to 137) and hexa (152 to 265);
    // the two views must not be shown together.
    c.setVisible(Widget::binaire, true);
    show(c, {Widget::Edit1, Widget::hexa, Widget::Label4, Widget::Label6}, false);
}

MockupFrame mockupFrame(const Components& c)
{
    if (c.isChecked(Widget::choixcapteur)) {
        const float dial = c.dialValue(Widget::rotationvolant);
        return {true, sensorCanFrame(dial), sensorFrame(dial).angleText};
    }
    const float position = c.sliderValue(Widget::positioneclairage);
    // sentLightingRow falls back to row 0, so a value such as 1.5 still yields a name, where
    // lightingRow would give null.
    return {false, lightingCanFrame(position), std::string(sentLightingRow(position).stateName)};
}

} // namespace sim
