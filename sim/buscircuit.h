#pragma once
// The high-speed CAN bus of the two mock-ups as an electrical circuit, with a wiring fault in it:
// what an oscilloscope shows on CAN_H and CAN_L at the sender's and at the receiver's connector,
// what an ohmmeter reads between the lines with the power off, and what a DC voltmeter shows
// while frames run. The levels come from solving the circuit, not from a table.
//
// The circuit (a DC network with the lines' capacitances for the edges):
//
//   sender                          fault point                          receiver
//   CAN_H ──wire (half the length)──── H_M ────wire (other half)──── CAN_H
//     │ 120 Ω                           │ shorts land here               │ 120 Ω
//   CAN_L ──wire──────────────────────  L_M ────wire───────────────── CAN_L
//
// - Each node has an ISO 11898-2 transceiver, NXP TJA1051 (product data sheet Rev. 7, 15 January
//   2015, tables 7 and 8): in the recessive state both pins are pulled to VCC/2 through the input
//   resistance Ri (9 to 28 kΩ, typically 15 kΩ; Ri(dif) 19 to 52 kΩ, typically 30 kΩ, is the two in
//   series). For a dominant bit, CAN_H sources current from VCC through a diode and an output
//   resistance, CAN_L sinks it to ground the same way; neither conducts the other way, and each
//   is current-limited to the dominant short-circuit output current (40 to 100 mA, typically
//   70 mA). The data sheet gives VO(dom) 2.75 to 4.5 V (typ. 3.5 V) on CAN_H and 0.5 to 2.25 V
//   (typ. 1.5 V) on CAN_L into 60 Ω; a 0.7 V diode and 24 Ω give exactly the typical figures.
//   Its receiver thresholds (0.5 to 0.9 V) hold for a common mode from -30 V to +30 V.
//   Unpowered it is "ideally passive" (±5 µA leakage at 5 V): to an ohmmeter it is Ri(dif)
//   between the lines and nothing to ground.
// - A 120 Ω termination at each end, wires of a small resistance, and the line-to-line
//   capacitance of the cable plus the transceivers' input capacitances (Ci(cm) ≤ 20 pF,
//   Ci(dif) ≤ 10 pF), which set how fast an edge settles.
// - The fault: a short is a small resistance from the fault point (between the two nodes) to
//   the other line, to ground or to the battery; a cut wire or a missing termination is the
//   element taken out of the circuit.
//
// The drivers' diodes and current limits make the circuit piecewise linear: each driver is off,
// linear (a source behind its resistance) or at its current limit; the solver tries the states
// and keeps the one whose voltages agree with it (the drivers are monotonic, so there is one).
// Edges are integrated with implicit (backward) Euler steps, stable whatever the time constants.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "sim/busframe.h"

namespace sim {

// The wiring faults offered to the student, "Aucune panne" first.
enum class BusFault {
    none,
    oneTerminationMissing, // the receiver's end
    bothTerminationsMissing,
    canHToCanL,
    canHToGround,
    canHToBattery,
    canLToGround,
    canLToBattery,
    canHCut, // between the two nodes
    canLCut,
};

inline constexpr std::array<BusFault, 10> busFaults = {
    BusFault::none,         BusFault::oneTerminationMissing, BusFault::bothTerminationsMissing,
    BusFault::canHToCanL,   BusFault::canHToGround,          BusFault::canHToBattery,
    BusFault::canLToGround, BusFault::canLToBattery,         BusFault::canHCut,
    BusFault::canLCut,
};

// The fault's French name, as the list shows it.
std::string_view busFaultName(BusFault fault);

// The component values. The defaults are the TJA1051's typical figures (see above) on a 10 m
// bus of 0.35 mm² twisted pair, a car's from the engine bay to the dashboard; the ranges in the
// comments are what the data sheet (or, for the cable and the car, common practice) allows, and
// what the randomised tests draw from. Values are expected finite; a resistance of zero or less
// is taken as a micro-ohm, a capacitance of zero or less as none.
struct BusCircuit {
    double supplyVoltage = 5.0;              // VCC, 4.5 to 5.5 V; the recessive bias is VCC/2
    double inputResistance = 15e3;           // Ri of each pin, 9 to 28 kΩ
    double driverDiodeDrop = 0.7;            // 0.5 to 0.9 V
    double driverResistance = 24.0;          // 10 to 40 Ω
    double shortCircuitCurrent = 0.070;      // the drivers' current limit, 40 to 100 mA
    double commonModeLimit = 30.0;           // the receiver reads its thresholds within ±this, V
    double pinCapacitance = 20e-12;          // Ci(cm), each pin to ground, 0 to 20 pF
    double differentialCapacitance = 10e-12; // Ci(dif), 0 to 10 pF
    double terminationResistance = 120.0;    // 108 to 132 Ω (±10 %)
    double busLength = 10.0;                 // between the two nodes, 0.5 to 20 m
    double wireResistancePerMetre = 0.05;    // each line, 0.02 to 0.1 Ω/m
    double lineCapacitancePerMetre = 50e-12; // between the lines, 30 to 60 pF/m
    double shortResistance = 0.1;            // a short, 0.01 to 1 Ω
    double batteryVoltage = 12.0;            // 11 to 14.5 V
    double samplePoint = 0.875;              // where in the bit a node reads it, 0.75 to 0.875
};

// Where on the bus: at the sender's connector or at the receiver's.
enum class BusSide { sender, receiver };

// Which node drives the bus dominant during a bit (`none`: a recessive bit, no node drives).
// The receiver drives the ACK slot.
enum class BusDriver { none, sender, receiver };

// Both lines at both nodes, in volts.
struct BusVoltages {
    BusLevels sender;
    BusLevels receiver;
    const BusLevels& at(BusSide side) const { return side == BusSide::sender ? sender : receiver; }
};

// The levels once settled (the end of a long bit): the flat parts of the oscilloscope trace,
// and what a voltmeter reads on a bus that stays in one state.
BusVoltages steadyVoltages(BusFault fault, BusDriver driver, const BusCircuit& circuit = {});
// The same for one bit level, the sender driving a dominant bit.
BusLevels steadyLevels(BusFault fault, Bit level, BusSide side, const BusCircuit& circuit = {});

// The levels a node reads: at the sample point of a bit of `level` that follows a long run of the
// other level (the slowest case), at `bitRate` bit/s. With a terminated bus the edge has settled
// long before; without termination the recessive edge is a slow RC decay through the
// transceivers' input resistance, and a fast bit rate samples it too early. `driver` is who
// drives the dominant level (the sender's bits, the receiver's ACK). Bit rates of 0 or less give
// the steady levels.
BusVoltages sampledVoltages(BusFault fault, Bit level, int bitRate, BusDriver driver = BusDriver::sender,
                            const BusCircuit& circuit = {});
BusLevels sampledLevels(BusFault fault, Bit level, BusSide side, int bitRate, const BusCircuit& circuit = {});

// The oscilloscope trace of a bit sequence: `drivers` says who drives each bit, starting from an
// idle (recessive) bus; `samplesPerBit` points a bit (at least 1), each the voltages at the end of
// its slice of the bit. An empty sequence, or a bit rate of 0 or less, gives no samples. A whole
// frame costs some tens of milliseconds: compute it when the frame or the fault changes.
std::vector<BusVoltages> busWaveform(BusFault fault, const std::vector<BusDriver>& drivers, int bitRate,
                                     int samplesPerBit, const BusCircuit& circuit = {});
// Who drives each bit of a sequence on the bus: the sender its dominant bits, the receiver the
// dominant ACK slot.
std::vector<BusDriver> busDrivers(const std::vector<FrameBit>& bits);

// What an ohmmeter reads between CAN_H and CAN_L at a node's connector with the power off (the
// transceivers unpowered): the two terminations, each with its transceiver's Ri(dif) across it,
// the far one through both lines' resistance. Without a fault, with the defaults, at either end:
// (120 ∥ 30 k) ∥ (1 Ω + 120 ∥ 30 k) = 119.52 ∥ 120.52 = 60.01 Ω. One termination missing: 119 to
// 120 Ω; both: the two Ri(dif), 15.0 kΩ; the lines shorted: 0.6 Ω at either end (0.5 Ω of line
// and the 0.1 Ω short). Shorts to ground or to the battery do not show here (see below). With
// the battery disconnected for the measurement, a short to +12 V leads nowhere.
double resistanceBetweenLines(BusFault fault, BusSide side, const BusCircuit& circuit = {});
enum class BusLine { canH, canL };
// From one line to ground, power off and battery disconnected; none when nothing connects them
// (the meter shows "OL").
std::optional<double> resistanceToGround(BusFault fault, BusLine line, BusSide side, const BusCircuit& circuit = {});

// What a DC voltmeter shows on each line to ground while frames run, power on: the average of
// the dominant and recessive levels weighted by the share of time the bus is dominant
// (`dominantFraction`, clamped to 0..1; see dominantFraction()). A voltmeter averages over far
// longer than a bit, so the edges do not count.
BusLevels meterAverage(BusFault fault, BusSide side, double dominantFraction, const BusCircuit& circuit = {});
// The share of dominant bits in a sequence (0 for an empty one). A bus carrying one frame every
// so often is dominant for that share of the frame times the bus load.
double dominantFraction(const std::vector<FrameBit>& bits);

} // namespace sim
