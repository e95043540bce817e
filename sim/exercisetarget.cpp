#include "sim/exercisetarget.h"

#include "sim/busframe.h"
#include "sim/lightingcircuit.h"
#include "sim/steeringsensor.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace sim {

namespace {

constexpr std::string_view minusSign = "\xE2\x88\x92"; // U+2212
constexpr std::string_view degreeSign = "\xC2\xB0";    // U+00B0

std::string trimmed(std::string_view s)
{
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

std::string withoutSpaces(std::string_view s)
{
    std::string out;
    for (char c : s) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += c;
    }
    return out;
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Lower case for ASCII and for the accented capitals of the positions' names.
std::string folded(std::string_view s)
{
    std::string out;
    for (char c : s)
        out += char(std::tolower(static_cast<unsigned char>(c)));
    // "É" (C3 89) to "é" (C3 A9).
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        const auto next = static_cast<unsigned char>(out[i + 1]);
        if (static_cast<unsigned char>(out[i]) == 0xC3 && next >= 0x80 && next <= 0x9E)
            out[i + 1] = char(next + 0x20);
    }
    return out;
}

std::string quoted(std::string_view s) { return "« " + std::string(s) + " »"; }

TargetParse refused(std::string error) { return {std::nullopt, std::move(error)}; }

std::string capitalised(std::string_view name)
{
    std::string out(name);
    if (!out.empty())
        out[0] = char(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

ExerciseTarget angleTarget(int degrees) { return {true, degrees, sensorFrame(float(degrees)).angleText}; }

ExerciseTarget positionTarget(int position)
{
    return {false, position, capitalised(lightingRows[std::size_t(position)].stateName)};
}

TargetParse parseAngle(std::string_view input)
{
    std::string s = withoutSpaces(input);
    const std::string original = trimmed(input);
    if (s.size() >= degreeSign.size() && s.compare(s.size() - degreeSign.size(), degreeSign.size(), degreeSign) == 0)
        s.erase(s.size() - degreeSign.size());
    bool negative = false;
    if (s.compare(0, minusSign.size(), minusSign) == 0) {
        negative = true;
        s.erase(0, minusSign.size());
    } else if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.erase(0, 1);
    }
    int value = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    const bool whole = !s.empty() && ec == std::errc() && ptr == end;
    if (!whole || value > 180)
        return refused("L'angle " + quoted(original)
                       + " ne convient pas : il faut un nombre entier de degrés de -180 à 180, par exemple -45°.");
    return {angleTarget(negative ? -value : value), {}};
}

TargetParse parsePosition(std::string_view input)
{
    const std::string s = trimmed(input);
    if (s.size() == 1 && s[0] >= '0' && s[0] <= '3')
        return {positionTarget(s[0] - '0'), {}};
    for (std::size_t p = 0; p < lightingRows.size(); ++p) {
        if (folded(s) == folded(lightingRows[p].stateName))
            return {positionTarget(int(p)), {}};
    }
    return refused("La position " + quoted(s)
                   + " ne convient pas : il faut 0, 1, 2 ou 3, ou le nom d'une position (feux éteints, feux de "
                     "position, feux de croisement, feux de route).");
}

TargetParse parseFrame(std::string_view input)
{
    const std::string original = trimmed(input);
    const std::string s = upper(withoutSpaces(input));
    const bool hex = !s.empty()
        && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    const std::string sensorId(identifierText(sensorIdentifier).view());
    const std::string lightingId(identifierText(lightingIdentifier).view());
    std::string data = s;
    std::optional<bool> sensor;
    if (hex && s.size() == 12)
        sensor = true;
    else if (hex && s.size() == 10)
        sensor = false;
    else if (hex && s.size() == 15) {
        sensor = true;
        data = s.substr(3);
    } else if (hex && s.size() == 13) {
        sensor = false;
        data = s.substr(3);
    }
    if (!sensor)
        return refused("La trame " + quoted(original)
                       + " ne convient pas : il faut ses données en hexadécimal, douze chiffres pour le capteur "
                         "d'angle (identificateur 305) ou dix pour l'éclairage (identificateur 094), "
                         "l'identificateur devant si on le souhaite.");
    const std::string id = *sensor ? sensorId : lightingId;
    const bool idMatches = s.size() == data.size() || s.compare(0, 3, id) == 0;
    if (idMatches && *sensor) {
        for (int degrees = -180; degrees <= 180; ++degrees) {
            if (hexText(sensorFrame(float(degrees)).data) == data) {
                ExerciseTarget t = angleTarget(degrees);
                t.text = id + " " + data;
                return {t, {}};
            }
        }
    } else if (idMatches) {
        for (std::size_t p = 0; p < lightingRows.size(); ++p) {
            if (hexText(lightingRows[p].data) == data) {
                ExerciseTarget t = positionTarget(int(p));
                t.text = id + " " + data;
                return {t, {}};
            }
        }
    }
    return refused("Aucun angle du volant ni aucune position du commodo ne donne la trame " + quoted(original) + ".");
}

} // namespace

TargetParse parseTarget(TargetKind kind, std::string_view text)
{
    if (trimmed(text).empty())
        return refused("Saisissez un objectif.");
    switch (kind) {
    case TargetKind::angle: return parseAngle(text);
    case TargetKind::position: return parsePosition(text);
    case TargetKind::frame: return parseFrame(text);
    }
    return refused("Saisissez un objectif.");
}

bool targetReached(const ExerciseTarget& target, bool sensorInFront, float dialValue, float switchPosition)
{
    if (target.sensor != sensorInFront)
        return false;
    if (target.sensor)
        return sensorFrame(dialValue).angle == double(target.value);
    const LightingRow* row = lightingRow(switchPosition);
    return row && row == &lightingRows[std::size_t(target.value)];
}

} // namespace sim
