#include "sim/createhandler.h"

#include "sim/busframe.h"
#include "sim/steeringsensor.h"

#include <algorithm>

namespace sim {

static_assert(
    [] {
        for (int m = 0; m < modelCount; ++m) {
            if (std::ranges::count(modelMaterials, Model(m), [](const auto& entry) { return entry.first; }) != 1)
                return false;
        }
        return true;
    }(),
    "the create handler gives every model its material once");

void Form3DCreate(Components& c)
{
    for (const auto& [model, material] : modelMaterials)
        c.setMaterial(model, material);
    c.setText(Widget::angle, zeroAngleText);
    c.setText(Widget::hexa, hexText(sensorFrame(0.0f).data));
}

} // namespace sim
