#include "sim/buscircuit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace sim {

namespace {

// The circuit's nodes: the lines at the sender (S), at the fault point (M) and at the receiver
// (R), then ground and the battery's +12 V rail.
enum Node : int { hs, ls, hm, lm, hr, lr, ground, battery, nodeCount };
constexpr int lineNodeCount = 6;

// How each fault changes the healthy circuit: data, so that the circuit is built by one code path.
struct FaultRow {
    BusFault fault;
    std::string_view name;
    bool senderTermination;
    bool receiverTermination;
    bool canHWhole;
    bool canLWhole;
    int shortFrom; // -1: no short
    int shortTo;
};

// clang-format off
constexpr std::array<FaultRow, busFaults.size()> faultRows = {{
    {BusFault::none, "Aucune panne", true, true, true, true, -1, -1},
    {BusFault::oneTerminationMissing, "Une résistance de terminaison absente", true, false, true, true, -1, -1},
    {BusFault::bothTerminationsMissing, "Les deux résistances de terminaison absentes", false, false, true, true, -1, -1},
    {BusFault::canHToCanL, "CAN_H et CAN_L en court-circuit", true, true, true, true, hm, lm},
    {BusFault::canHToGround, "CAN_H en court-circuit avec la masse", true, true, true, true, hm, ground},
    {BusFault::canHToBattery, "CAN_H en court-circuit avec le +12 V", true, true, true, true, hm, battery},
    {BusFault::canLToGround, "CAN_L en court-circuit avec la masse", true, true, true, true, lm, ground},
    {BusFault::canLToBattery, "CAN_L en court-circuit avec le +12 V", true, true, true, true, lm, battery},
    {BusFault::canHCut, "CAN_H coupé entre les deux nœuds", true, true, false, true, -1, -1},
    {BusFault::canLCut, "CAN_L coupé entre les deux nœuds", true, true, true, false, -1, -1},
}};
// clang-format on

const FaultRow& rowOf(BusFault fault)
{
    for (const FaultRow& row : faultRows) {
        if (row.fault == fault)
            return row;
    }
    return faultRows[0];
}

struct Resistor {
    int a;
    int b;
    double ohms;
};
struct Capacitor {
    int a;
    int b;
    double farads;
};

// The wiring with the fault in it: what both the powered and the unpowered circuit share.
struct Wiring {
    std::vector<Resistor> resistors;
    std::vector<Capacitor> capacitors;
};

Wiring wiringOf(BusFault fault, const BusCircuit& c)
{
    const FaultRow& row = rowOf(fault);
    Wiring w;
    if (row.senderTermination)
        w.resistors.push_back({hs, ls, c.terminationResistance});
    if (row.receiverTermination)
        w.resistors.push_back({hr, lr, c.terminationResistance});
    const double halfWire = c.wireResistancePerMetre * c.busLength / 2;
    w.resistors.push_back({hs, hm, halfWire});
    w.resistors.push_back({ls, lm, halfWire});
    // A cut lies just past the fault point, on the receiver's side.
    if (row.canHWhole)
        w.resistors.push_back({hm, hr, halfWire});
    if (row.canLWhole)
        w.resistors.push_back({lm, lr, halfWire});
    if (row.shortFrom >= 0)
        w.resistors.push_back({row.shortFrom, row.shortTo, c.shortResistance});

    // Each half of the cable's line-to-line capacitance, half at either end; past a cut the far
    // half's conductor belongs to the receiver's side.
    const double quarter = c.lineCapacitancePerMetre * c.busLength / 4;
    w.capacitors.push_back({hs, ls, quarter});
    w.capacitors.push_back({hm, lm, quarter});
    w.capacitors.push_back({row.canHWhole ? hm : hr, row.canLWhole ? lm : lr, quarter});
    w.capacitors.push_back({hr, lr, quarter});
    for (int pin : {hs, ls, hr, lr})
        w.capacitors.push_back({pin, ground, c.pinCapacitance});
    w.capacitors.push_back({hs, ls, c.differentialCapacitance});
    w.capacitors.push_back({hr, lr, c.differentialCapacitance});
    return w;
}

// A wire, short or termination of no resistance would be an infinite conductance; the circuit
// treats a resistance at or below this as this (far below any value of the model's).
constexpr double smallestResistance = 1e-6;

double conductanceOf(double ohms) { return 1.0 / std::max(ohms, smallestResistance); }

// Solves A x = b in place by Gaussian elimination with partial pivoting. False when A is
// singular (a pivot of zero or no number), which the circuits built here never are: every node
// has a resistive path to a fixed voltage.
bool solveLinear(std::vector<double>& a, std::vector<double>& b, int n)
{
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r) {
            if (std::abs(a[std::size_t(r * n + col)]) > std::abs(a[std::size_t(pivot * n + col)]))
                pivot = r;
        }
        const double p = a[std::size_t(pivot * n + col)];
        if (!(std::abs(p) > 0) || !std::isfinite(p))
            return false;
        if (pivot != col) {
            for (int k = 0; k < n; ++k)
                std::swap(a[std::size_t(col * n + k)], a[std::size_t(pivot * n + k)]);
            std::swap(b[std::size_t(col)], b[std::size_t(pivot)]);
        }
        for (int r = col + 1; r < n; ++r) {
            const double f = a[std::size_t(r * n + col)] / p;
            if (f == 0)
                continue;
            for (int k = col; k < n; ++k)
                a[std::size_t(r * n + k)] -= f * a[std::size_t(col * n + k)];
            b[std::size_t(r)] -= f * b[std::size_t(col)];
        }
    }
    for (int r = n - 1; r >= 0; --r) {
        double s = b[std::size_t(r)];
        for (int k = r + 1; k < n; ++k)
            s -= a[std::size_t(r * n + k)] * b[std::size_t(k)];
        b[std::size_t(r)] = s / a[std::size_t(r * n + r)];
        if (!std::isfinite(b[std::size_t(r)]))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The powered circuit: the six line nodes are the unknowns; ground, the battery rail and the
// transceivers' VCC/2 bias are fixed voltages.

using LineVoltages = std::array<double, lineNodeCount>;

// The nodal equations G v = i of the line nodes.
struct Equations {
    std::vector<double> g = std::vector<double>(lineNodeCount * lineNodeCount, 0.0);
    std::vector<double> i = std::vector<double>(lineNodeCount, 0.0);

    void toFixed(int node, double conductance, double volts)
    {
        g[std::size_t(node * lineNodeCount + node)] += conductance;
        i[std::size_t(node)] += conductance * volts;
    }
    void between(int a, int b, double conductance)
    {
        g[std::size_t(a * lineNodeCount + a)] += conductance;
        g[std::size_t(b * lineNodeCount + b)] += conductance;
        g[std::size_t(a * lineNodeCount + b)] -= conductance;
        g[std::size_t(b * lineNodeCount + a)] -= conductance;
    }
    void inject(int node, double amps)
    {
        if (node < lineNodeCount)
            i[std::size_t(node)] += amps;
    }
};

// A dominant driver: CAN_H sources current into its pin, CAN_L sinks it from its pin.
struct Driver {
    int pin;
    bool sources;
};

enum class DriverState { off, linear, limited };

class PoweredCircuit
{
public:
    PoweredCircuit(BusFault fault, const BusCircuit& c)
        : m_circuit(c)
        , m_wiring(wiringOf(fault, c))
    {
        for (const Resistor& r : m_wiring.resistors)
            stamp(m_static, r.a, r.b, conductanceOf(r.ohms));
        for (int pin : {hs, ls, hr, lr})
            m_static.toFixed(pin, conductanceOf(c.inputResistance), c.supplyVoltage / 2);
    }

    // The voltages with `driver` driving: settled (dt = 0, the capacitors open), or one implicit
    // Euler step of dt from `previous`.
    LineVoltages solve(BusDriver driver, double dt, const LineVoltages& previous)
    {
        std::vector<Driver> drivers;
        if (driver == BusDriver::sender)
            drivers = {{hs, true}, {ls, false}};
        else if (driver == BusDriver::receiver)
            drivers = {{hr, true}, {lr, false}};

        Equations base = m_static;
        if (dt > 0) {
            // Each capacitor as its companion model: a conductance C/dt with the current that
            // keeps its previous voltage.
            for (const Capacitor& cap : m_wiring.capacitors) {
                const double g = cap.farads / dt;
                if (!(g > 0) || !std::isfinite(g))
                    continue;
                stamp(base, cap.a, cap.b, g);
                const double across = voltageOf(previous, cap.a) - voltageOf(previous, cap.b);
                base.inject(cap.a, g * across);
                base.inject(cap.b, -g * across);
            }
        }

        // The drivers' states: the last ones first (they rarely change from one step to the
        // next), then every combination until one agrees with its own solution. The drivers'
        // currents fall as their pins' voltages rise against them, so exactly one does (two on
        // a boundary, with the same voltages); rounding aside, the best is kept.
        const int combinations = drivers.empty() ? 1 : 9;
        LineVoltages best{};
        double bestViolation = std::numeric_limits<double>::infinity();
        int bestCode = 0;
        const int first = std::min(m_lastCode, combinations - 1);
        for (int k = -1; k < combinations; ++k) {
            const int code = k < 0 ? first : k;
            if (k >= 0 && code == first)
                continue;
            Equations eq = base;
            for (std::size_t d = 0; d < drivers.size(); ++d)
                stampDriver(eq, drivers[d], stateOf(code, d));
            if (!solveLinear(eq.g, eq.i, lineNodeCount))
                continue;
            LineVoltages v{};
            std::copy(eq.i.begin(), eq.i.end(), v.begin());
            double violation = 0;
            for (std::size_t d = 0; d < drivers.size(); ++d)
                violation = std::max(violation, violationOf(drivers[d], stateOf(code, d), v));
            if (violation < bestViolation) {
                bestViolation = violation;
                best = v;
                bestCode = code;
            }
            if (violation <= 1e-9)
                break;
        }
        m_lastCode = bestCode;
        return best;
    }

    LineVoltages settled(BusDriver driver) { return solve(driver, 0, {}); }

private:
    double fixedVoltage(int node) const { return node == battery ? m_circuit.batteryVoltage : 0.0; }

    double voltageOf(const LineVoltages& v, int node) const
    {
        return node < lineNodeCount ? v[std::size_t(node)] : fixedVoltage(node);
    }

    void stamp(Equations& eq, int a, int b, double conductance) const
    {
        const bool aFree = a < lineNodeCount;
        const bool bFree = b < lineNodeCount;
        if (aFree && bFree)
            eq.between(a, b, conductance);
        else if (aFree)
            eq.toFixed(a, conductance, fixedVoltage(b));
        else if (bFree)
            eq.toFixed(b, conductance, fixedVoltage(a));
    }

    static DriverState stateOf(int code, std::size_t driver) { return DriverState(driver == 0 ? code % 3 : code / 3); }

    // The driver's source: CAN_H from VCC less the diode, CAN_L to ground plus the diode.
    double sourceVoltage(const Driver& d) const
    {
        return d.sources ? m_circuit.supplyVoltage - m_circuit.driverDiodeDrop : m_circuit.driverDiodeDrop;
    }

    void stampDriver(Equations& eq, const Driver& d, DriverState state) const
    {
        switch (state) {
        case DriverState::off: break;
        case DriverState::linear: eq.toFixed(d.pin, conductanceOf(m_circuit.driverResistance), sourceVoltage(d)); break;
        case DriverState::limited: eq.inject(d.pin, d.sources ? currentLimit() : -currentLimit()); break;
        }
    }

    double currentLimit() const { return std::max(m_circuit.shortCircuitCurrent, 0.0); }

    // How far, in amperes, the driver's current at this solution lies outside the state's range.
    double violationOf(const Driver& d, DriverState state, const LineVoltages& v) const
    {
        const double pin = v[std::size_t(d.pin)];
        const double wanted =
            (d.sources ? sourceVoltage(d) - pin : pin - sourceVoltage(d)) * conductanceOf(m_circuit.driverResistance);
        switch (state) {
        case DriverState::off: return std::max(wanted, 0.0);
        case DriverState::linear: return std::max({-wanted, wanted - currentLimit(), 0.0});
        case DriverState::limited: return std::max(currentLimit() - wanted, 0.0);
        }
        return 0;
    }

    BusCircuit m_circuit;
    Wiring m_wiring;
    Equations m_static;
    int m_lastCode = 0;
};

BusVoltages toBus(const LineVoltages& v) { return {{v[hs], v[ls]}, {v[hr], v[lr]}}; }

// Implicit Euler steps a bit is cut into, for a sampled level and for a waveform. Implicit Euler
// settles the fast edges of a terminated bus (tens of nanoseconds) correctly whatever the step;
// this many keep the slow one of an unterminated bus (microseconds) within a percent of its
// exponential at the fastest bit rate.
constexpr int stepsPerBit = 400;

// From `start`, `steps` steps of dt with `driver` driving.
LineVoltages run(PoweredCircuit& circuit, BusDriver driver, LineVoltages start, double dt, int steps)
{
    for (int i = 0; i < steps; ++i)
        start = circuit.solve(driver, dt, start);
    return start;
}

// ---------------------------------------------------------------------------------------------
// The unpowered circuit, as an ohmmeter sees it: resistors only, every node (ground and the
// disconnected battery rail included) an unknown; a test current of 1 A from `from` to `to`
// gives the resistance as the voltage across.

std::optional<double> resistanceBetween(BusFault fault, const BusCircuit& c, int from, int to)
{
    Wiring w = wiringOf(fault, c);
    // An unpowered transceiver: Ri(dif) between its pins, nothing to ground.
    w.resistors.push_back({hs, ls, 2 * c.inputResistance});
    w.resistors.push_back({hr, lr, 2 * c.inputResistance});

    // The nodes connected to `to`: the others carry no current.
    std::array<bool, nodeCount> reached{};
    reached[std::size_t(to)] = true;
    for (bool grew = true; grew;) {
        grew = false;
        for (const Resistor& r : w.resistors) {
            if (reached[std::size_t(r.a)] != reached[std::size_t(r.b)]) {
                reached[std::size_t(r.a)] = reached[std::size_t(r.b)] = true;
                grew = true;
            }
        }
    }
    if (!reached[std::size_t(from)])
        return std::nullopt;

    // `to` is the reference (0 V); the other connected nodes are the unknowns.
    std::array<int, nodeCount> index{};
    int n = 0;
    for (int node = 0; node < nodeCount; ++node)
        index[std::size_t(node)] = reached[std::size_t(node)] && node != to ? n++ : -1;
    std::vector<double> g(std::size_t(n * n), 0.0);
    std::vector<double> i(std::size_t(n), 0.0);
    for (const Resistor& r : w.resistors) {
        const int a = index[std::size_t(r.a)];
        const int b = index[std::size_t(r.b)];
        const double y = conductanceOf(r.ohms);
        if (a >= 0)
            g[std::size_t(a * n + a)] += y;
        if (b >= 0)
            g[std::size_t(b * n + b)] += y;
        if (a >= 0 && b >= 0) {
            g[std::size_t(a * n + b)] -= y;
            g[std::size_t(b * n + a)] -= y;
        }
    }
    i[std::size_t(index[std::size_t(from)])] = 1.0;
    if (!solveLinear(g, i, n))
        return std::nullopt;
    return i[std::size_t(index[std::size_t(from)])];
}

int pinOf(BusLine line, BusSide side)
{
    if (side == BusSide::sender)
        return line == BusLine::canH ? hs : ls;
    return line == BusLine::canH ? hr : lr;
}
} // namespace

std::string_view busFaultName(BusFault fault) { return rowOf(fault).name; }

BusVoltages steadyVoltages(BusFault fault, BusDriver driver, const BusCircuit& circuit)
{
    PoweredCircuit c(fault, circuit);
    return toBus(c.settled(driver));
}

BusLevels steadyLevels(BusFault fault, Bit level, BusSide side, const BusCircuit& circuit)
{
    return steadyVoltages(fault, level == dominant ? BusDriver::sender : BusDriver::none, circuit).at(side);
}

BusVoltages sampledVoltages(BusFault fault, Bit level, int bitRate, BusDriver driver, const BusCircuit& circuit)
{
    const BusDriver now = level == dominant ? driver : BusDriver::none;
    const BusDriver before = level == dominant ? BusDriver::none : driver;
    PoweredCircuit c(fault, circuit);
    if (bitRate <= 0)
        return toBus(c.settled(now));
    const double samplePoint = std::clamp(circuit.samplePoint, 0.0, 1.0);
    const double dt = samplePoint / bitRate / stepsPerBit;
    return toBus(run(c, now, c.settled(before), dt, stepsPerBit));
}

BusLevels sampledLevels(BusFault fault, Bit level, BusSide side, int bitRate, const BusCircuit& circuit)
{
    return sampledVoltages(fault, level, bitRate, BusDriver::sender, circuit).at(side);
}

std::vector<BusVoltages> busWaveform(BusFault fault, const std::vector<BusDriver>& drivers, int bitRate,
                                     int samplesPerBit, const BusCircuit& circuit)
{
    std::vector<BusVoltages> out;
    if (drivers.empty() || bitRate <= 0)
        return out;
    samplesPerBit = std::max(samplesPerBit, 1);
    const int stepsPerSample = std::max(1, stepsPerBit / samplesPerBit);
    const double dt = 1.0 / bitRate / samplesPerBit / stepsPerSample;
    PoweredCircuit c(fault, circuit);
    LineVoltages v = c.settled(BusDriver::none);
    out.reserve(drivers.size() * std::size_t(samplesPerBit));
    for (BusDriver d : drivers) {
        for (int s = 0; s < samplesPerBit; ++s) {
            v = run(c, d, v, dt, stepsPerSample);
            out.push_back(toBus(v));
        }
    }
    return out;
}

std::vector<BusDriver> busDrivers(const std::vector<FrameBit>& bits)
{
    std::vector<BusDriver> out;
    out.reserve(bits.size());
    for (const FrameBit& b : bits) {
        if (b.level != dominant)
            out.push_back(BusDriver::none);
        else
            out.push_back(b.field == FrameField::ackSlot ? BusDriver::receiver : BusDriver::sender);
    }
    return out;
}

double resistanceBetweenLines(BusFault fault, BusSide side, const BusCircuit& circuit)
{
    // The transceiver's own Ri(dif) joins the two pins, so they are always connected.
    return resistanceBetween(fault, circuit, pinOf(BusLine::canH, side), pinOf(BusLine::canL, side)).value_or(0.0);
}

std::optional<double> resistanceToGround(BusFault fault, BusLine line, BusSide side, const BusCircuit& circuit)
{
    return resistanceBetween(fault, circuit, pinOf(line, side), ground);
}

BusLevels meterAverage(BusFault fault, BusSide side, double dominantFraction, const BusCircuit& circuit)
{
    const double d = std::isfinite(dominantFraction) ? std::clamp(dominantFraction, 0.0, 1.0) : 0.0;
    const BusLevels on = steadyLevels(fault, dominant, side, circuit);
    const BusLevels off = steadyLevels(fault, recessive, side, circuit);
    return {d * on.canH + (1 - d) * off.canH, d * on.canL + (1 - d) * off.canL};
}

double dominantFraction(const std::vector<FrameBit>& bits)
{
    if (bits.empty())
        return 0.0;
    const auto count = std::count_if(bits.begin(), bits.end(), [](const FrameBit& b) { return b.level == dominant; });
    return double(count) / double(bits.size());
}

} // namespace sim
