#pragma once
// The car's four-position lighting switch and what the lighting circuit does in each position:
// lamps lit, state name, tell-tale shown, tell-tale animation switched on, and the lighting
// frame (identifier 094): its five data bytes, and thirteen bits for the simplified frame. The switch's node sends the
// frame on the CAN bus; the lamps and the tell-tale are the receiving side, which acts on a frame
// only when the bus delivers it.

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "sim/buscircuit.h"
#include "sim/components.h"

namespace sim {

struct LightingRow {
    bool lampeLit = false;
    bool lampecroisementLit = false;
    bool lamperouteLit = false;
    std::string_view stateName;
    std::optional<Widget> telltale;
    std::optional<Animation> telltaleAnimation;
    // The complete frame's five data bytes; the read-out shows them in hex (sim::hexText).
    std::array<std::uint8_t, 5> data;
    std::string_view simplifiedFrame;
};

// clang-format off
inline constexpr std::array<LightingRow, 4> lightingRows = {{
    {false, false, false, "Feux éteints", std::nullopt, std::nullopt,
     {0x00, 0x00, 0x00, 0x00, 0x00}, "1111110000000"},
    {true, false, false, "feux de position", Widget::temoinveilleuse, std::nullopt,
     {0x40, 0x00, 0x08, 0x00, 0x00}, "1111110000100"},
    {true, true, false, "feux de croisement", Widget::temoincroisement, Animation::animationcroisement,
     {0x80, 0x00, 0x10, 0x00, 0x00}, "1111110001000"},
    {true, false, true, "feux de route", Widget::temoinroute, Animation::animationroute,
     {0x08, 0x00, 0x30, 0x00, 0x00}, "1111110010000"},
}};
// clang-format on

// The state names in switch order: what each position of the switch selects.
inline constexpr std::array<std::string_view, lightingRows.size()> lightingStateNames = {
    lightingRows[0].stateName, lightingRows[1].stateName, lightingRows[2].stateName, lightingRows[3].stateName};

inline constexpr std::array<Widget, 3> telltales = {Widget::temoinveilleuse, Widget::temoincroisement,
                                                    Widget::temoinroute};

// The row of a switch position; none for a value that is not exactly 0, 1, 2 or 3.
const LightingRow* lightingRow(float position);
// The row whose frame the switch's node sends at `position`: that of position 0 for a value that
// is not 0 to 3.
const LightingRow& sentLightingRow(float position);

// The bus between the switch's node and the lamps' node, as the lighting handler meets it: a
// window field, like the last rounded steering angle. The fault and the bit rate are the bus
// window's; `missed` says that a frame sent since the last one delivered did not arrive, so the
// lamps and the tell-tale may lag the switch.
struct LightingBus {
    BusFault fault = BusFault::none;
    int bitRate = bitRates[std::size(bitRates) - 1]; // the bus window's first choice
    bool missed = false;
};

// Whether the lighting frame of switch position `position` reaches the lamps' node (the receiver
// reads it: sim::transmissionOutcome). Always on a bus without a fault.
bool lightingFrameDelivered(const LightingBus& bus, float position);

// Handler of the light-switch slider. The state name and the frame read-outs show what the
// switch's node sends, whatever the bus; the lamps and the tell-tale follow the switch only when
// the frame is delivered, and otherwise keep their last state.
void positioneclairageChange(Components& c, LightingBus& bus);

// A new fault or bit rate on the bus. When frames get through again after one was missed, the
// switch's next frame (it repeats its frame, so at once) brings the lamps in line with the
// switch, and the tell-tale too while the lighting mock-up is in front (the sensor mock-up shows
// no tell-tale; choosing the lighting mock-up again moves the switch to 0, which does the rest).
void setLightingBus(Components& c, LightingBus& bus, BusFault fault, int bitRate);

} // namespace sim
