#pragma once
// The car's four-position lighting switch and what the lighting circuit does in each position:
// lamps lit, state name, tell-tale shown, tell-tale animation switched on, and the lighting
// frame (identifier 094) as ten hex digits and as thirteen bits.

#include <array>
#include <optional>
#include <string_view>

#include "sim/components.h"

namespace sim {

struct LightingRow {
    bool lampeLit = false;
    bool lampecroisementLit = false;
    bool lamperouteLit = false;
    std::string_view stateName;
    std::optional<Widget> telltale;
    std::optional<Animation> telltaleAnimation;
    std::string_view completeFrame;
    std::string_view simplifiedFrame;
};

inline constexpr std::array<LightingRow, 4> lightingRows = {{
    {false, false, false, "Feux éteints", std::nullopt, std::nullopt, "0000000000", "1111110000000"},
    {true, false, false, "feux de position", Widget::temoinveilleuse, std::nullopt, "4000080000", "1111110000100"},
    {true, true, false, "feux de croisement", Widget::temoincroisement, Animation::animationcroisement, "8000100000",
     "1111110001000"},
    {true, false, true, "feux de route", Widget::temoinroute, Animation::animationroute, "0800300000", "1111110010000"},
}};

// The state names in switch order: what each position of the switch selects.
inline constexpr std::array<std::string_view, lightingRows.size()> lightingStateNames = {
    lightingRows[0].stateName, lightingRows[1].stateName, lightingRows[2].stateName, lightingRows[3].stateName};

inline constexpr std::array<Widget, 3> telltales = {Widget::temoinveilleuse, Widget::temoincroisement,
                                                    Widget::temoinroute};

// The row of a switch position; none for a value that is not exactly 0, 1, 2 or 3.
const LightingRow* lightingRow(float position);

// Handler of the light-switch slider.
void positioneclairageChange(Components& c);

} // namespace sim
