#include "sim/lightingcircuit.h"

namespace sim {

const LightingRow* lightingRow(float position)
{
    for (std::size_t i = 0; i < lightingRows.size(); ++i) {
        if (position == static_cast<float>(i))
            return &lightingRows[i];
    }
    return nullptr;
}

void positioneclairageChange(Components& c)
{
    const LightingRow* row = lightingRow(c.sliderValue(Widget::positioneclairage));
    if (!row)
        return;
    const auto lamp = [](bool lit) { return lit ? Material::lampeallume : Material::couleurlampe; };
    c.setMaterial(Model::lampe, lamp(row->lampeLit));
    c.setMaterial(Model::lampecroisement, lamp(row->lampecroisementLit));
    c.setMaterial(Model::lamperoute, lamp(row->lamperouteLit));
    c.setText(Widget::nomeclairage, row->stateName);
    for (Widget t : telltales)
        c.setVisible(t, row->telltale == t);
    // A tell-tale is shown before its animation is switched on: an animation whose picture is
    // hidden does not start.
    if (row->telltaleAnimation == Animation::animationcroisement)
        c.setEnabled(Animation::animationcroisement, true);
    c.setText(Widget::hexa, row->completeFrame);
    if (row->telltaleAnimation == Animation::animationroute)
        c.setEnabled(Animation::animationroute, true);
    c.setText(Widget::binaire, row->simplifiedFrame);
}

} // namespace sim
