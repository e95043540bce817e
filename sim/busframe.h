#pragma once
// A data frame as it travels on a high-speed CAN bus: the base frame format (11-bit identifier),
// its bits from the start of frame to the intermission with each bit's field, the CRC-15, the
// stuff bits and the two wires' levels. Also the two mock-ups' frames, whose identifier and data
// bytes are the values the window's read-outs are written from.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// A bit on the bus: 0 is dominant, 1 recessive.
using Bit = std::uint8_t;
inline constexpr Bit dominant = 0;
inline constexpr Bit recessive = 1;

struct CanFrame {
    std::uint16_t identifier = 0;   // 11 bits, 0x000 to 0x7FF
    std::vector<std::uint8_t> data; // 0 to 8 bytes
};

enum class FrameField {
    sof,
    identifier,
    rtr,
    ide,
    r0,
    dlc,
    data,
    crc,
    crcDelimiter,
    ackSlot,
    ackDelimiter,
    eof,
    intermission,
    // What a node sends when it has seen an error: its error flag, the error delimiter, and
    // (error passive, before it sends again) the suspend transmission.
    errorFlag,
    errorDelimiter,
    suspendTransmission,
};

// How many bits each field has on its own (stuff bits left out): one data byte for `data`.
int fieldWidth(FrameField field);

struct FrameBit {
    Bit level = recessive;
    FrameField field = FrameField::sof;
    int byte = 0;       // for a data bit, which byte (0 for the first); otherwise 0
    bool stuff = false; // inserted by the stuffing rule; it belongs to the field of the bit before it
};

// CRC-15 (generator x^15 + x^14 + x^10 + x^8 + x^7 + x^4 + x^3 + 1, 0x4599), register starting
// at 0, over `bits` in order.
std::uint16_t crc15(const std::vector<Bit>& bits);

// The stuffing rule: after five equal bits, counting stuff bits already inserted, one bit of
// the opposite level; it may itself start the next run of five. Returns the bits with each
// one's stuff flag.
struct StuffedBit {
    Bit level;
    bool stuff;
};
std::vector<StuffedBit> stuffBits(const std::vector<Bit>& bits);
// The inverse, as a receiver does it: the bit after each run of five equal bits is dropped. No
// value when that bit has the run's level (six equal bits: a stuff error).
std::optional<std::vector<Bit>> destuffBits(const std::vector<Bit>& bits);

// The part of the frame that the stuffing rule covers, from the start of frame to the last CRC
// bit, before stuffing. Throws std::invalid_argument as frameBits() does.
std::vector<Bit> unstuffedBits(const CanFrame& frame);

// The whole sequence: SOF, identifier, RTR, IDE, r0, DLC, data, CRC with stuff bits inserted
// from SOF to the end of the CRC; then CRC delimiter, ACK slot (dominant: a receiver
// acknowledges), ACK delimiter, seven EOF bits and three bits of intermission.
// Throws std::invalid_argument for an identifier above 0x7FF or more than 8 data bytes.
std::vector<FrameBit> frameBits(const CanFrame& frame);

// A field's bits as they lie in the sequence: its first bit, how many bits it spans there
// (stuff bits inside it included), how many of those are stuff bits, and its value (the field's
// own bits, stuff bits left out, most significant first).
struct FieldSpan {
    FrameField field;
    int byte = 0;
    int first = 0;
    int count = 0;
    int stuffCount = 0;
    std::uint32_t value = 0;
    int width = 0; // the field's own bits
};
std::vector<FieldSpan> frameFields(const std::vector<FrameBit>& bits);

// The field's French name as the window and the lab sheet show it, as one sentence to
// translate: "%1" stands for a data byte's number, from 1 ("Donnée %1": "Donnée 3" for the
// third byte); the other names have no "%1".
std::string_view fieldNameFormat(FrameField field);
// The value as shown in the field table: hex for identifier, data and CRC, decimal for the DLC,
// the bit itself otherwise.
std::string fieldValueText(const FieldSpan& span);

// The bit string: "0011[0]...", stuff bits in brackets unless `markStuff` is false; a space
// between fields when `spaced`.
std::string bitString(std::span<const FrameBit> bits, bool spaced = false, bool markStuff = true);

struct FrameCounts {
    int frame = 0;        // SOF to the last EOF bit
    int stuff = 0;        // stuff bits among them
    int intermission = 0; // the bits after the frame
};
FrameCounts frameCounts(const std::vector<FrameBit>& bits);

// Levels on a high-speed bus, in volts.
struct BusLevels {
    double canH;
    double canL;
};
inline constexpr BusLevels recessiveLevels{2.5, 2.5};
inline constexpr BusLevels dominantLevels{3.5, 1.5};
inline constexpr BusLevels busLevels(Bit level) { return level == dominant ? dominantLevels : recessiveLevels; }

// The bit rates offered, in bit/s.
inline constexpr int bitRates[] = {125000, 250000, 500000};

// The identifier as the read-out shows it: three uppercase hex digits ("305"). A constant
// expression, so that the stored design's text can be checked against it as it compiles.
struct IdentifierText {
    std::array<char, 3> digits{};
    // Valid while this object lives.
    constexpr std::string_view view() const { return {digits.data(), digits.size()}; }
};
constexpr IdentifierText identifierText(std::uint16_t identifier)
{
    constexpr std::string_view hex = "0123456789ABCDEF";
    return {{hex[(identifier >> 8) & 0xF], hex[(identifier >> 4) & 0xF], hex[identifier & 0xF]}};
}
// Data bytes as the read-out shows them: two uppercase hex digits a byte ("FE3E0007DB00").
std::string hexText(std::span<const std::uint8_t> bytes);

// The identifiers of the two mock-ups' frames; the window's identifier read-out shows their
// identifierText().
inline constexpr std::uint16_t sensorIdentifier = 0x305;
inline constexpr std::uint16_t lightingIdentifier = 0x094;
static_assert(sensorIdentifier <= 0x7FF && lightingIdentifier <= 0x7FF, "base-format identifiers");

// The sensor's frame for a dial value and the lighting frame (complete, five bytes) for a switch
// position (positions that are not 0 to 3 give the frame of position 0). Both are valid frames
// whatever the argument: frameBits() never throws for them.
CanFrame sensorCanFrame(float dialValue);
CanFrame lightingCanFrame(float switchPosition);

} // namespace sim
