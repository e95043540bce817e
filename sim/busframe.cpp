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

std::vector<Bit> stuffedPart(const CanFrame& frame)
{
    if (frame.identifier > 0x7FF)
        throw std::invalid_argument("identifier above 0x7FF");
    if (frame.data.size() > 8)
        throw std::invalid_argument("more than 8 data bytes");
    std::vector<Bit> bits;
    bits.push_back(dominant); // SOF
    appendBits(bits, frame.identifier, 11);
    bits.push_back(dominant); // RTR: a data frame
    bits.push_back(dominant); // IDE: base format
    bits.push_back(dominant); // r0
    appendBits(bits, std::uint32_t(frame.data.size()), 4);
    for (std::uint8_t byte : frame.data)
        appendBits(bits, byte, 8);
    appendBits(bits, crc15(bits), 15);
    return bits;
}

std::vector<FrameBit> frameBits(const CanFrame& frame)
{
    const std::vector<Bit> plain = stuffedPart(frame);

    // The field of each bit before stuffing, in order.
    struct Place {
        FrameField field;
        int byte;
    };
    std::vector<Place> places;
    const auto add = [&places](FrameField f, int count, int byte = 0) {
        for (int i = 0; i < count; ++i)
            places.push_back({f, byte});
    };
    add(FrameField::sof, 1);
    add(FrameField::identifier, 11);
    add(FrameField::rtr, 1);
    add(FrameField::ide, 1);
    add(FrameField::r0, 1);
    add(FrameField::dlc, 4);
    for (int i = 0; i < int(frame.data.size()); ++i)
        add(FrameField::data, 8, i);
    add(FrameField::crc, 15);

    std::vector<FrameBit> out;
    std::size_t source = 0;
    for (const StuffedBit& s : stuffBits(plain)) {
        const Place& p = places[s.stuff ? source - 1 : source];
        out.push_back({s.level, p.field, p.byte, s.stuff});
        if (!s.stuff)
            ++source;
    }
    out.push_back({recessive, FrameField::crcDelimiter, 0, false});
    out.push_back({dominant, FrameField::ackSlot, 0, false});
    out.push_back({recessive, FrameField::ackDelimiter, 0, false});
    for (int i = 0; i < 7; ++i)
        out.push_back({recessive, FrameField::eof, 0, false});
    for (int i = 0; i < 3; ++i)
        out.push_back({recessive, FrameField::intermission, 0, false});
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

std::string fieldName(FrameField field, int byte)
{
    switch (field) {
    case FrameField::sof: return "SOF";
    case FrameField::identifier: return "Identificateur";
    case FrameField::rtr: return "RTR";
    case FrameField::ide: return "IDE";
    case FrameField::r0: return "r0";
    case FrameField::dlc: return "DLC";
    case FrameField::data: return "Donnée " + std::to_string(byte + 1);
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

std::string bitString(const std::vector<FrameBit>& bits, bool spaced)
{
    std::string out;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        const FrameBit& b = bits[i];
        if (spaced && i > 0 && (bits[i - 1].field != b.field || bits[i - 1].byte != b.byte))
            out += ' ';
        const char c = char('0' + b.level);
        if (b.stuff) {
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

double durationMicroseconds(int bits, int bitRate) { return bitRate > 0 ? bits * 1e6 / bitRate : 0.0; }

std::vector<std::uint8_t> bytesFromHex(std::string_view hex)
{
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0)
        throw std::invalid_argument("odd number of hex digits");
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            throw std::invalid_argument("not a hex digit");
        bytes.push_back(std::uint8_t(high * 16 + low));
    }
    return bytes;
}

CanFrame sensorCanFrame(float dialValue) { return {sensorIdentifier, bytesFromHex(sensorFrame(dialValue).dataText)}; }

CanFrame lightingCanFrame(float switchPosition)
{
    const LightingRow* row = lightingRow(switchPosition);
    return {lightingIdentifier, bytesFromHex((row ? *row : lightingRows[0]).completeFrame)};
}

} // namespace sim
