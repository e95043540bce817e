#pragma once
// Whether the mock-up's frame gets through a faulty bus, decided from the levels the circuit
// gives (sim/buscircuit.h), and what the sender's error handling makes of it: the error it sees,
// its transmit error counter over the attempts (ISO 11898-1 fault confinement), the state it
// ends in, a sentence for the student, and the bits it puts on the bus, error frames included.
//
// How the attempt is decided, bit by bit over the frame as sim::frameBits() lays it out:
// - A node reads a bit from the difference CAN_H - CAN_L at its sample point: dominant above
//   0.9 V, recessive below 0.5 V (ISO 11898-2's receiver limits), undefined in between or when
//   the common mode is outside the transceiver's range; an undefined bit is an error.
// - Each bit is read at the level it reaches after the bit before it: the settled level after a
//   bit of the same level, the sampled one (sim::sampledVoltages) after the other level.
// - The sender starts only on an idle bus (recessive). It reads back every bit it sends: a
//   dominant bit it does not read as dominant is a bit error; a recessive bit read otherwise is
//   a bit error too, except a recessive bit read as dominant in the arbitration field
//   (identifier, RTR), which a sender takes for another node's frame winning the arbitration:
//   it stops and tries again later, and counts no error.
// - The receiver reads the frame if it reads every bit up to the CRC delimiter right; then it
//   acknowledges (drives the ACK slot dominant). A receiver that does not read the frame does
//   not acknowledge, and an acknowledgement the sender cannot read counts as none: the sender
//   sees an acknowledgement error.
// Simplifications: the receiver's own error flags (for a frame it reads wrong) are left out, as
// is the rule that a transmitter whose active error flag it cannot read back counts a further
// error (real controllers differ there; see the fault-confinement functions).

#include <string_view>
#include <vector>

#include "sim/buscircuit.h"
#include "sim/busframe.h"

namespace sim {

// ISO 11898-2 receiver thresholds on CAN_H - CAN_L, in volts.
inline constexpr double dominantThreshold = 0.9;
inline constexpr double recessiveThreshold = 0.5;

enum class BitReading { dominant, recessive, undefined };
// How a node reads these levels: by the thresholds, undefined between them, and undefined when
// the common mode (CAN_H + CAN_L) / 2 lies beyond ±circuit.commonModeLimit.
BitReading readBit(const BusLevels& levels, const BusCircuit& circuit = {});

// What goes wrong for the sender.
enum class TransmitError {
    none,            // the frame got through and was acknowledged
    bit,             // it could not read back a bit it sent
    acknowledgement, // nobody acknowledged (or it could not read the acknowledgement)
    arbitrationLost, // it read a recessive identifier bit as dominant and gave way
    busNeverIdle,    // it never reads the bus recessive, so it never starts
};

// Fault confinement: a node is error active below 128 on its transmit error counter, error
// passive from 128, bus-off above 255 (it then leaves the bus).
enum class ErrorState { errorActive, errorPassive, busOff };
inline constexpr int errorPassiveLimit = 128;
inline constexpr int busOffLimit = 256;
ErrorState errorState(int transmitErrorCount);

// The counter after one attempt from `count` (ISO 11898-1): +8 for a transmit error, -1 (not
// below 0) for a frame sent; unchanged after an arbitration loss or when nothing was sent; and
// unchanged for an error-passive sender whose only error is an acknowledgement error and that
// reads no dominant bit during its passive error flag (`dominantSeenInPassiveFlag`), so that a
// node alone on a bus does not go bus-off. One increment an attempt: the further +8 of a
// transmitter that cannot read back its own active error flag is left out (controllers count
// it differently); with it, a node that cannot see its dominant bits goes error passive sooner.
int nextTransmitErrorCount(int count, TransmitError error, bool dominantSeenInPassiveFlag = false);
// The counter after each attempt, from `initialCount` (clamped to 0..255), until it settles: the
// frame sent, bus-off, or the first attempt that leaves it unchanged (the sender then repeats
// the frame forever at that count). A bit error from 0 gives 8, 16, ... 256 (bus-off at the
// 32nd attempt); an acknowledgement error gives 8, 16, ... 128, 128 (error passive for good).
std::vector<int> transmitErrorCounts(TransmitError error, int initialCount = 0);

struct TransmissionOutcome {
    bool frameReceived = false;
    TransmitError error = TransmitError::none;
    // Where the sender saw the error, as an index into sim::frameBits(frame): the bit it could
    // not read back, the recessive bit it lost the arbitration on, or the ACK slot; -1 when
    // there is none (received, or the bus never idle).
    int errorBit = -1;
    std::vector<int> transmitErrorCounts; // after each attempt, from a fresh node (0)
    ErrorState finalState = ErrorState::errorActive;
    // For the student, in French: "Trame reçue", or why not and what the node does.
    std::string_view sentence;
};

// The outcome of sending `frame` at `bitRate` bit/s from the sender to the receiver with `fault`.
// Throws std::invalid_argument for a frame sim::frameBits() refuses.
TransmissionOutcome transmissionOutcome(BusFault fault, const CanFrame& frame, int bitRate,
                                        const BusCircuit& circuit = {});

// The bits the sender puts on the bus in one attempt that ends with `error` at `errorBit` (an
// index into sim::frameBits(frame)), while in `state`:
// - a bit error: the frame's bits up to the one it saw wrong, then its error flag (six dominant
//   bits while error active, six recessive while error passive), the error delimiter (eight
//   recessive), the intermission (three) and, error passive, the suspend transmission (eight);
// - an acknowledgement error: the frame's bits up to the ACK slot, which it sends recessive and
//   nobody drives dominant, then the same error frame;
// - an arbitration loss: the frame's bits up to the one it lost on; then it only listens;
// - none: the whole frame with its intermission; bus never idle: nothing.
// The FrameField of the added bits is errorFlag, errorDelimiter, intermission and
// suspendTransmission. An errorBit outside the frame is clamped to it.
std::vector<FrameBit> attemptBits(const CanFrame& frame, TransmitError error, int errorBit, ErrorState state);

// The first `attempts` attempts of an outcome one after the other, each with the error flag of
// the state the sender was in when it began: what an oscilloscope on the sender's connector
// shows while it retries. Stops after the attempt that puts the sender bus-off; a received
// frame is one attempt. An arbitration loss is shown as one attempt.
std::vector<FrameBit> senderSequence(const CanFrame& frame, const TransmissionOutcome& outcome, int attempts);

} // namespace sim
