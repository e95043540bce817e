#include "sim/createhandler.h"

#include "sim/steeringsensor.h"

namespace sim {

void Form3DCreate(Components& c)
{
    for (const auto& [model, material] : modelMaterials)
        c.setMaterial(model, material);
    c.setText(Widget::angle, zeroAngleText);
    c.setText(Widget::hexa, zeroDataText);
}

} // namespace sim
