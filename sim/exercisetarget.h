#pragma once
// A target that a teacher sets in exercise mode and the students must reach with the controls:
// a steering angle, a light-switch position, or a frame typed in hex that one of the two
// mock-ups sends. A frame is resolved to the angle or the position that gives it, so that every
// target is checked the same way; a frame that no angle or position gives is refused.

#include <optional>
#include <string>
#include <string_view>

namespace sim {

enum class TargetKind { angle, position, frame };

struct ExerciseTarget {
    bool sensor = true; // the steering-angle sensor must be in front; otherwise the lighting circuit
    int value = 0;      // the rounded angle in whole degrees (-180 to 180), or the switch position (0 to 3)
    std::string text;   // as the students see it: "-45°", "Feux de croisement", "305 FE3E0007DB00" (UTF-8)
};

// Either a target or, for text that gives none, a French sentence saying why and what is
// expected (UTF-8).
struct TargetParse {
    std::optional<ExerciseTarget> target;
    std::string error;
};

// Angles: a whole number of degrees from -180 to 180, with or without the degree sign, the sign
// as '-', '+' or the minus sign U+2212. Positions: 0 to 3 or a position's name, in any case.
// Frames: the data in hex (twelve digits for the sensor, ten for the lighting), the identifier
// (305 or 094) before them if wanted; spaces anywhere.
TargetParse parseTarget(TargetKind kind, std::string_view text);

// Whether the window's state matches the target: the right mock-up in front and its dial or
// switch where the target says.
bool targetReached(const ExerciseTarget& target, bool sensorInFront, float dialValue, float switchPosition);

} // namespace sim
