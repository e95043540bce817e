#include "sim/busframe.h"

#include <cstdio>
#include <stdexcept>

#include "sim/lightingcircuit.h"
#include "sim/steeringsensor.h"

namespace sim {

namespace {

constexpr std::uint16_t crcGenerator = 0x4599;
constexpr int stuffRun = 5;

void appendBits(std::vector<Bit>& out, std::uint32_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(Bit((value >> i) & 1u));
}

} // namespace

std::uint16_t crc15(const std::vector<Bit>& bits)
{
    std::uint16_t crc = 0;
    for (Bit b : bits) {
        const bool next = (b != 0) != (((crc >> 14) & 1u) != 0);
        crc = std::uint16_t((crc << 1) & 0x7FFF);
        if (next)
            crc ^= crcGenerator;
    }
    return crc;
}

std::vector<StuffedBit> stuffBits(const std::vector<Bit>& bits)
{
    std::vector<StuffedBit> out;
    out.reserve(bits.size() + bits.size() / 4 + 1);
    int run = 0;
    Bit last = 2; // no bit yet
    for (Bit b : bits) {
        out.push_back({b, false});
        run = b == last ? run + 1 : 1;
        last = b;
        if (run == stuffRun) {
            last = Bit(1 - b);
            out.push_back({last, true});
            run = 1;
        }
    }
    return out;
}

std::optional<std::vector<Bit>> destuffBits(const std::vector<Bit>& bits)
{
    std::vector<Bit> out;
    int run = 0;
    Bit last = 2;
    bool dropNext = false;
    for (Bit b : bits) {
        if (dropNext) {
            if (b == last)
                return std::nullopt;
            dropNext = false;
            last = b;
            run = 1;
            continue;
        }
        out.push_back(b);
        run = b == last ? run + 1 : 1;
        last = b;
        if (run == stuffRun)
            dropNext = true;
    }
    return out;
}

namespace {

// The fields of a data frame in order, then those of an error frame, with their widths: the one
// place the layout is written. The data field repeats once a byte; the stuffing rule covers SOF
// to the end of the CRC.
struct FieldWidth {
    FrameField field;
    int width;
};
constexpr FieldWidth fieldWidths[] = {
    {FrameField::sof, 1},
    {FrameField::identifier, 11},
    {FrameField::rtr, 1},
    {FrameField::ide, 1},
    {FrameField::r0, 1},
    {FrameField::dlc, 4},
    {FrameField::data, 8},
    {FrameField::crc, 15},
    {FrameField::crcDelimiter, 1},
    {FrameField::ackSlot, 1},
    {FrameField::ackDelimiter, 1},
    {FrameField::eof, 7},
    {FrameField::intermission, 3},
    {FrameField::errorFlag, 6},
    {FrameField::errorDelimiter, 8},
    {FrameField::suspendTransmission, 8},
};
constexpr FrameField lastStuffedField = FrameField::crc;
constexpr FrameField lastFrameField = FrameField::intermission;

// A field of one frame with its value, in the order it is sent.
struct FieldValue {
    FrameField field;
    int byte;
    std::uint32_t value;
    int width;
};

void validate(const CanFrame& frame)
{
    if (frame.identifier > 0x7FF)
        throw std::invalid_argument("identifier above 0x7FF");
    if (frame.data.size() > 8)
        throw std::invalid_argument("more than 8 data bytes");
}

// The frame's fields from SOF to the intermission, each with its value; the CRC's from the bits
// before it.
std::vector<FieldValue> fieldValues(const CanFrame& frame)
{
    validate(frame);
    std::vector<FieldValue> out;
    std::vector<Bit> beforeCrc;
    for (const FieldWidth& f : fieldWidths) {
        const auto add = [&](std::uint32_t value, int byte = 0) {
            out.push_back({f.field, byte, value, f.width});
            if (f.field < FrameField::crc)
                appendBits(beforeCrc, value, f.width);
        };
        switch (f.field) {
        case FrameField::identifier: add(frame.identifier); break;
        case FrameField::dlc: add(std::uint32_t(frame.data.size())); break;
        case FrameField::data:
            for (std::size_t i = 0; i < frame.data.size(); ++i)
                add(frame.data[i], int(i));
            break;
        case FrameField::crc: add(crc15(beforeCrc)); break;
        // Recessive throughout.
        case FrameField::crcDelimiter:
        case FrameField::ackDelimiter:
        case FrameField::eof:
        case FrameField::intermission: add((1u << f.width) - 1); break;
        // Dominant: SOF, a data frame (RTR), the base format (IDE), r0, and the ACK slot, as a
        // receiver acknowledges.
        case FrameField::sof:
        case FrameField::rtr:
        case FrameField::ide:
        case FrameField::r0:
        case FrameField::ackSlot: add(0); break;
        case FrameField::errorFlag:
        case FrameField::errorDelimiter:
        case FrameField::suspendTransmission: break;
        }
        if (f.field == lastFrameField)
            break;
    }
    return out;
}

} // namespace

int fieldWidth(FrameField field)
{
    for (const FieldWidth& f : fieldWidths) {
        if (f.field == field)
            return f.width;
    }
    return 0;
}

std::vector<Bit> unstuffedBits(const CanFrame& frame)
{
    std::vector<Bit> bits;
    for (const FieldValue& f : fieldValues(frame)) {
        if (f.field > lastStuffedField)
            break;
        appendBits(bits, f.value, f.width);
    }
    return bits;
}

std::vector<FrameBit> frameBits(const CanFrame& frame)
{
    const std::vector<FieldValue> fields = fieldValues(frame);

    // The stuffed part's bits with the field each comes from, then the rest as they are.
    std::vector<Bit> plain;
    std::vector<const FieldValue*> fieldOf;
    std::size_t rest = 0;
    for (; rest < fields.size() && fields[rest].field <= lastStuffedField; ++rest) {
        appendBits(plain, fields[rest].value, fields[rest].width);
        fieldOf.insert(fieldOf.end(), std::size_t(fields[rest].width), &fields[rest]);
    }

    std::vector<FrameBit> out;
    std::size_t source = 0;
    for (const StuffedBit& s : stuffBits(plain)) {
        // A stuff bit belongs to the field of the bit before it.
        const FieldValue& f = *fieldOf[s.stuff ? source - 1 : source];
        out.push_back({s.level, f.field, f.byte, s.stuff});
        if (!s.stuff)
            ++source;
    }
    for (; rest < fields.size(); ++rest) {
        std::vector<Bit> bits;
        appendBits(bits, fields[rest].value, fields[rest].width);
        for (Bit b : bits)
            out.push_back({b, fields[rest].field, fields[rest].byte, false});
    }
    return out;
}

std::vector<FieldSpan> frameFields(const std::vector<FrameBit>& bits)
{
    std::vector<FieldSpan> spans;
    for (int i = 0; i < int(bits.size()); ++i) {
        const FrameBit& b = bits[std::size_t(i)];
        if (spans.empty() || spans.back().field != b.field || spans.back().byte != b.byte)
            spans.push_back({b.field, b.byte, i, 0, 0, 0, 0});
        FieldSpan& s = spans.back();
        ++s.count;
        if (b.stuff) {
            ++s.stuffCount;
        } else {
            s.value = (s.value << 1) | b.level;
            ++s.width;
        }
    }
    return spans;
}

std::string_view fieldNameFormat(FrameField field)
{
    switch (field) {
    case FrameField::sof: return "SOF";
    case FrameField::identifier: return "Identificateur";
    case FrameField::rtr: return "RTR";
    case FrameField::ide: return "IDE";
    case FrameField::r0: return "r0";
    case FrameField::dlc: return "DLC";
    case FrameField::data: return "Donnée %1";
    case FrameField::crc: return "CRC";
    case FrameField::crcDelimiter: return "Délimiteur CRC";
    case FrameField::ackSlot: return "ACK";
    case FrameField::ackDelimiter: return "Délimiteur ACK";
    case FrameField::eof: return "EOF";
    case FrameField::errorFlag: return "Drapeau d'erreur";
    case FrameField::errorDelimiter: return "Délimiteur d'erreur";
    case FrameField::suspendTransmission: return "Suspension de transmission";
    case FrameField::intermission: break;
    }
    return "Intertrame";
}

std::string fieldValueText(const FieldSpan& span)
{
    char text[16];
    switch (span.field) {
    case FrameField::identifier: std::snprintf(text, sizeof text, "%03X", unsigned(span.value)); break;
    case FrameField::data: std::snprintf(text, sizeof text, "%02X", unsigned(span.value)); break;
    case FrameField::crc: std::snprintf(text, sizeof text, "%04X", unsigned(span.value)); break;
    case FrameField::dlc: std::snprintf(text, sizeof text, "%u", unsigned(span.value)); break;
    default: {
        std::string all;
        for (int i = span.width - 1; i >= 0; --i)
            all += char('0' + ((span.value >> i) & 1u));
        return all;
    }
    }
    return text;
}

std::string bitString(std::span<const FrameBit> bits, bool spaced, bool markStuff)
{
    std::string out;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        const FrameBit& b = bits[i];
        if (spaced && i > 0 && (bits[i - 1].field != b.field || bits[i - 1].byte != b.byte))
            out += ' ';
        const char c = char('0' + b.level);
        if (b.stuff && markStuff) {
            out += '[';
            out += c;
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

FrameCounts frameCounts(const std::vector<FrameBit>& bits)
{
    FrameCounts c;
    for (const FrameBit& b : bits) {
        if (b.field == FrameField::intermission) {
            ++c.intermission;
            continue;
        }
        ++c.frame;
        if (b.stuff)
            ++c.stuff;
    }
    return c;
}

std::string hexText(std::span<const std::uint8_t> bytes)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

// What makes the mock-ups' frames valid whatever the controls say, so that nothing that draws
// them can meet frameBits()' exception.
static_assert(std::tuple_size_v<decltype(SensorFrame::data)> <= 8
                  && std::tuple_size_v<decltype(LightingRow::data)> <= 8,
              "the mock-ups' frames carry at most 8 data bytes");

CanFrame sensorCanFrame(float dialValue)
{
    const SensorFrame f = sensorFrame(dialValue);
    return {sensorIdentifier, {f.data.begin(), f.data.end()}};
}

CanFrame lightingCanFrame(float switchPosition)
{
    const LightingRow& row = sentLightingRow(switchPosition);
    return {lightingIdentifier, {row.data.begin(), row.data.end()}};
}

} // namespace sim
