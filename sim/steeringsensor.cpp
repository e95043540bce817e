#include "sim/steeringsensor.h"

#include <cmath>

#include "sim/busframe.h"

namespace sim {

double roundHalfEven(double v)
{
    const double below = std::floor(v);
    const double fraction = v - below;
    double r = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        r = below + 1.0;
    return r + 0.0; // -0.0 + 0.0 is +0.0
}

std::uint16_t steeringAngleWord(double roundedAngle)
{
    // (a * 10) modulo 65536: the two's complement of a negative angle.
    const long tenths = std::lround(roundedAngle * 10.0);
    return static_cast<std::uint16_t>(static_cast<unsigned long>(tenths) & 0xFFFFu);
}

SensorFrame sensorFrame(float dialValue)
{
    SensorFrame f;
    f.angle = roundHalfEven(static_cast<double>(dialValue));
    f.angleText = std::to_string(static_cast<long>(f.angle)) + "°";
    const std::uint16_t word = steeringAngleWord(f.angle);
    f.data = {std::uint8_t(word >> 8), std::uint8_t(word & 0xFF), 0x00, 0x07, 0xDB, 0x00};
    return f;
}

void changeranglevolant(Components& c, double& angle1)
{
    const SensorFrame f = sensorFrame(c.dialValue(Widget::rotationvolant));
    angle1 = f.angle;
    c.setText(Widget::angle, f.angleText);
    c.setText(Widget::hexa, hexText(f.data));
}

void boutonvolantClick(Components& c)
{
    // Setting the dial runs the angle update when the value changes; the wheel is set apart
    // because a value set from code does not pass through the dial-to-wheel link.
    c.setDialValue(Widget::rotationvolant, 0.0f);
    c.setRotationAngle(Node::volant, Axis::Y, 0.0f);
    c.setText(Widget::angle, zeroAngleText);
    c.setText(Widget::hexa, hexText(sensorFrame(0.0f).data));
}

} // namespace sim
