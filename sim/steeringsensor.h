#pragma once
// The digital steering-angle sensor: the dial's angle rounded to whole degrees, its text, and
// the six data bytes of the frame the sensor sends (identifier 305), the first two carrying the
// angle in tenths of a degree.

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
    std::string dataText;  // twelve uppercase hex digits, "01C20007DB00"
};

SensorFrame sensorFrame(float dialValue);

// The texts the window shows while the dial is at 0.
inline constexpr std::string_view zeroAngleText = "0°";
inline constexpr std::string_view zeroDataText = "00000007DB00";

// Handlers of the steering dial and of the reset button. `angle1` is the window's field holding
// the last rounded angle.
void changeranglevolant(Components& c, double& angle1);
void boutonvolantClick(Components& c);

} // namespace sim
