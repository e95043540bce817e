#pragma once
// The digital steering-angle sensor: the dial's angle rounded to whole degrees, its text, and
// the six data bytes of the frame the sensor sends (identifier 305), the first two carrying the
// angle in tenths of a degree.

#include <array>
#include <cstdint>
#include <string>

#include "sim/components.h"

namespace sim {

// Nearest integer, an exact half going to the even neighbour; never a negative zero.
double roundHalfEven(double v);

// The steering-angle word: the rounded angle in tenths of a degree, 16-bit two's complement.
std::uint16_t steeringAngleWord(double roundedAngle);

struct SensorFrame {
    double angle = 0;      // whole degrees, -180 to 180
    std::string angleText; // "45°"
    // The frame's data: the angle word, most significant byte first, then 00 07 DB 00. The
    // read-out shows it in hex (sim::hexText: "01C20007DB00").
    std::array<std::uint8_t, 6> data{};
};

SensorFrame sensorFrame(float dialValue);

// The angle's text while the dial is at 0.
inline constexpr std::string_view zeroAngleText = "0°";

// Handlers of the steering dial and of the reset button. `angle1` is the window's field holding
// the last rounded angle.
void changeranglevolant(Components& c, double& angle1);
void boutonvolantClick(Components& c);

} // namespace sim
