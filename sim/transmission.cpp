#include "sim/transmission.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// How one node reads the bits of a sequence driven by another: each bit at the level it
// reaches after the bit before it.
struct Readings {
    BitReading idle = BitReading::undefined;          // recessive after recessive
    BitReading dominantFirst = BitReading::undefined; // dominant after recessive (at the sample point)
    BitReading dominantAgain = BitReading::undefined; // dominant after dominant
    BitReading recessiveNext = BitReading::undefined; // recessive after dominant (at the sample point)

    BitReading of(Bit previous, Bit now) const
    {
        if (now == dominant)
            return previous == dominant ? dominantAgain : dominantFirst;
        return previous == dominant ? recessiveNext : idle;
    }
};

struct BothEnds {
    Readings sender;
    Readings receiver;
};

// How both ends read the bits `driver` sends.
BothEnds readings(BusFault fault, int bitRate, BusDriver driver, const BusCircuit& c)
{
    const BusVoltages idle = steadyVoltages(fault, BusDriver::none, c);
    const BusVoltages first = sampledVoltages(fault, dominant, bitRate, driver, c);
    const BusVoltages again = steadyVoltages(fault, driver, c);
    const BusVoltages next = sampledVoltages(fault, recessive, bitRate, driver, c);
    const auto at = [&](BusSide side) {
        return Readings{readBit(idle.at(side), c), readBit(first.at(side), c), readBit(again.at(side), c),
                        readBit(next.at(side), c)};
    };
    return {at(BusSide::sender), at(BusSide::receiver)};
}

BitReading expected(Bit level) { return level == dominant ? BitReading::dominant : BitReading::recessive; }

bool inArbitration(FrameField field) { return field == FrameField::identifier || field == FrameField::rtr; }

int indexOf(const std::vector<FrameBit>& bits, FrameField field)
{
    const auto at = std::find_if(bits.begin(), bits.end(), [field](const FrameBit& b) { return b.field == field; });
    return int(at - bits.begin());
}

// The sentence for the student, by the error and where the counter settles. Whole sentences, so
// that each can be translated as it is.
std::string_view sentenceOf(TransmitError error, ErrorState state)
{
    switch (error) {
    case TransmitError::none: return "Trame reçue";
    case TransmitError::bit:
        if (state == ErrorState::busOff)
            return "Aucune trame reçue : erreur de bit, le nœud passe en bus-off";
        return "Aucune trame reçue : erreur de bit, le nœud répète la trame";
    case TransmitError::acknowledgement:
        if (state == ErrorState::errorPassive)
            return "Aucune trame reçue : pas d'acquittement, le nœud reste en erreur passive et répète la trame";
        return "Aucune trame reçue : pas d'acquittement, le nœud répète la trame";
    case TransmitError::arbitrationLost:
        return "Aucune trame reçue : l'émetteur relit un bit récessif comme dominant, croit avoir perdu "
               "l'arbitrage et répète la trame";
    case TransmitError::busNeverIdle: return "Aucune trame émise : le bus n'est jamais au repos, le nœud attend";
    }
    return {};
}

// A field of an error frame, its bits all at `level`.
void append(std::vector<FrameBit>& out, FrameField field, Bit level)
{
    for (int i = 0; i < fieldWidth(field); ++i)
        out.push_back({level, field, 0, false});
}

} // namespace

BitReading readBit(const BusLevels& levels, const BusCircuit& circuit)
{
    const double difference = levels.canH - levels.canL;
    const double commonMode = (levels.canH + levels.canL) / 2;
    if (!std::isfinite(difference) || !(std::abs(commonMode) <= circuit.commonModeLimit))
        return BitReading::undefined;
    if (difference > dominantThreshold)
        return BitReading::dominant;
    if (difference < recessiveThreshold)
        return BitReading::recessive;
    return BitReading::undefined;
}

ErrorState errorState(int transmitErrorCount)
{
    if (transmitErrorCount >= busOffLimit)
        return ErrorState::busOff;
    if (transmitErrorCount >= errorPassiveLimit)
        return ErrorState::errorPassive;
    return ErrorState::errorActive;
}

int nextTransmitErrorCount(int count, TransmitError error, bool dominantSeenInPassiveFlag)
{
    switch (error) {
    case TransmitError::none: return std::max(count - 1, 0);
    case TransmitError::bit: return count + 8;
    case TransmitError::acknowledgement:
        if (errorState(count) == ErrorState::errorPassive && !dominantSeenInPassiveFlag)
            return count;
        return count + 8;
    case TransmitError::arbitrationLost:
    case TransmitError::busNeverIdle: break;
    }
    return count;
}

std::vector<int> transmitErrorCounts(TransmitError error, int initialCount)
{
    int count = std::clamp(initialCount, 0, busOffLimit - 1);
    std::vector<int> counts;
    for (;;) {
        const int next = nextTransmitErrorCount(count, error);
        counts.push_back(next);
        if (error == TransmitError::none || next == count || errorState(next) == ErrorState::busOff)
            return counts;
        count = next;
    }
}

TransmissionOutcome transmissionOutcome(BusFault fault, const CanFrame& frame, int bitRate, const BusCircuit& circuit)
{
    const std::vector<FrameBit> bits = frameBits(frame);
    const int ackSlot = indexOf(bits, FrameField::ackSlot);

    TransmissionOutcome out;
    const BothEnds sent = readings(fault, bitRate, BusDriver::sender, circuit);
    const Readings& sender = sent.sender;
    const Readings& receiver = sent.receiver;

    if (sender.idle != BitReading::recessive) {
        out.error = TransmitError::busNeverIdle;
    } else {
        // The sender reads back each bit it sends, up to the CRC delimiter.
        Bit previous = recessive;
        for (int i = 0; i < ackSlot && out.error == TransmitError::none; ++i) {
            const FrameBit& b = bits[std::size_t(i)];
            const BitReading read = sender.of(previous, b.level);
            if (read != expected(b.level)) {
                const bool gaveWay = b.level == recessive && read == BitReading::dominant && inArbitration(b.field);
                out.error = gaveWay ? TransmitError::arbitrationLost : TransmitError::bit;
                out.errorBit = i;
            }
            previous = b.level;
        }
    }

    if (out.error == TransmitError::none) {
        // The receiver reads the same bits at its end; if all are right it acknowledges.
        bool readsFrame = receiver.idle == BitReading::recessive;
        Bit previous = recessive;
        for (int i = 0; i < ackSlot && readsFrame; ++i) {
            const Bit level = bits[std::size_t(i)].level;
            readsFrame = receiver.of(previous, level) == expected(level);
            previous = level;
        }
        // Without it the ACK slot stays recessive. With it the sender reads the receiver's
        // dominant ACK slot after the recessive CRC delimiter, then its own recessive ACK
        // delimiter after that.
        const Readings ack = readsFrame ? readings(fault, bitRate, BusDriver::receiver, circuit).sender : Readings{};
        if (!readsFrame || ack.dominantFirst != BitReading::dominant) {
            out.error = TransmitError::acknowledgement;
            out.errorBit = ackSlot;
        } else if (ack.recessiveNext != BitReading::recessive) {
            out.error = TransmitError::bit;
            out.errorBit = ackSlot + 1;
        }
    }

    out.frameReceived = out.error == TransmitError::none;
    out.transmitErrorCounts = transmitErrorCounts(out.error);
    out.finalState = errorState(out.transmitErrorCounts.back());
    out.sentence = sentenceOf(out.error, out.finalState);
    return out;
}

std::vector<FrameBit> attemptBits(const CanFrame& frame, TransmitError error, int errorBit, ErrorState state)
{
    std::vector<FrameBit> bits = frameBits(frame);
    if (error == TransmitError::none)
        return bits;
    if (error == TransmitError::busNeverIdle)
        return {};
    const int ackSlot = indexOf(bits, FrameField::ackSlot);
    const int last = error == TransmitError::acknowledgement ? ackSlot : std::clamp(errorBit, 0, int(bits.size()) - 1);
    bits.resize(std::size_t(last + 1));
    if (error == TransmitError::acknowledgement)
        bits.back().level = recessive; // the sender's own ACK slot; nobody overwrote it
    if (error == TransmitError::arbitrationLost)
        return bits;

    const bool passive = state != ErrorState::errorActive;
    append(bits, FrameField::errorFlag, passive ? recessive : dominant);
    append(bits, FrameField::errorDelimiter, recessive);
    append(bits, FrameField::intermission, recessive);
    if (passive)
        append(bits, FrameField::suspendTransmission, recessive);
    return bits;
}

std::vector<FrameBit> senderSequence(const CanFrame& frame, const TransmissionOutcome& outcome, int attempts)
{
    if (outcome.error == TransmitError::none || outcome.error == TransmitError::arbitrationLost)
        attempts = std::min(attempts, 1);
    std::vector<FrameBit> out;
    const std::vector<int>& counts = outcome.transmitErrorCounts;
    for (int k = 0; k < attempts; ++k) {
        int before = 0;
        if (k > 0 && !counts.empty())
            before = counts[std::size_t(std::min<int>(k - 1, int(counts.size()) - 1))];
        const ErrorState state = errorState(before);
        if (state == ErrorState::busOff)
            break;
        const std::vector<FrameBit> attempt = attemptBits(frame, outcome.error, outcome.errorBit, state);
        out.insert(out.end(), attempt.begin(), attempt.end());
    }
    return out;
}

} // namespace sim
