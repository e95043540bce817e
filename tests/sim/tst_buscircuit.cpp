// The bus as a circuit, fault by fault: the levels at both ends worked out by hand from the
// transceiver's and the bus's figures, what the ohmmeter reads, whether the frame gets through;
// the edges against the RC decay they must follow; and a solver that gives finite, bounded
// levels for every fault, bit rate and spread of component values.

#include <QtTest>

#include <cmath>
#include <random>

#include "sim/buscircuit.h"
#include "sim/transmission.h"

using namespace sim;

Q_DECLARE_METATYPE(sim::BusFault)
Q_DECLARE_METATYPE(sim::BusLevels)
Q_DECLARE_METATYPE(sim::ErrorState)

namespace {

// Levels by hand are good to a few millivolts (the input resistances' currents are rounded);
// this is well inside what tells one fault from another.
constexpr double levelTolerance = 0.03;

bool near(const BusLevels& got, const BusLevels& want, double tolerance)
{
    return std::abs(got.canH - want.canH) <= tolerance && std::abs(got.canL - want.canL) <= tolerance;
}

QByteArray text(const BusLevels& l)
{
    return QByteArray::number(l.canH, 'f', 4) + " / " + QByteArray::number(l.canL, 'f', 4);
}

double parallel(double a, double b) { return a * b / (a + b); }

bool finite(const BusLevels& l) { return std::isfinite(l.canH) && std::isfinite(l.canL); }

// No node of a circuit of resistors, capacitors and monotonic drivers can leave the range of
// its sources: ground, the transceivers' supply and the battery.
bool bounded(const BusLevels& l, const BusCircuit& c)
{
    const double top = std::max(c.supplyVoltage, c.batteryVoltage) + 1e-6;
    return l.canH >= -1e-6 && l.canL >= -1e-6 && l.canH <= top && l.canL <= top;
}

double uniform(std::mt19937& random, double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(random);
}

} // namespace

class TestBusCircuit : public QObject
{
    Q_OBJECT
private slots:
    void faults_data();
    void faults();
    void healthyBusMatchesTheFixedLevels();
    void namesForTheList();
    void resistanceToGround_data();
    void resistanceToGround();
    void recessiveEdgeIsTheRcDecay_data();
    void recessiveEdgeIsTheRcDecay();
    void waveformFollowsTheBits();
    void voltmeterAverages();
    void everyFaultRateAndSideIsFinite();
    void randomComponentsGiveBoundedLevels();
};

void TestBusCircuit::faults_data()
{
    QTest::addColumn<BusFault>("fault");
    QTest::addColumn<BusLevels>("recessiveSender");
    QTest::addColumn<BusLevels>("recessiveReceiver");
    QTest::addColumn<BusLevels>("dominantSender");
    QTest::addColumn<BusLevels>("dominantReceiver");
    QTest::addColumn<double>("ohms"); // between the lines, power off, at the sender's connector
    QTest::addColumn<bool>("received");
    QTest::addColumn<ErrorState>("finalState");

    // The default circuit: VCC 5 V, each pin 15 kΩ to 2.5 V; a dominant driver is 0.7 V and
    // 24 Ω from 5 V (CAN_H) or from 0 V (CAN_L), limited to 70 mA; 120 Ω at each end; each line
    // 0.5 Ω (10 m), split at the fault point; a short 0.1 Ω; the battery 12 V.
    const double ends = parallel(120, 30e3); // a termination with its transceiver's Ri(dif)
    const double healthy = parallel(ends, 1.0 + ends);

    // Two drivers into 60 Ω: I = (5 - 1.4) / (48 + 60) = 33.3 mA, CAN_H 5 - 0.7 - 0.8 = 3.5 V.
    // At the receiver half the current has crossed 0.5 Ω of each line: 8 mV less.
    QTest::newRow("no fault") << BusFault::none << BusLevels{2.5, 2.5} << BusLevels{2.5, 2.5} << BusLevels{3.5, 1.5}
                              << BusLevels{3.492, 1.508} << healthy << true << ErrorState::errorActive;
    // Into 120 Ω: I = 3.6 / 168 = 21.4 mA, CAN_H 4.3 - 0.51 = 3.79 V; no current in the lines.
    QTest::newRow("one termination missing")
        << BusFault::oneTerminationMissing << BusLevels{2.5, 2.5} << BusLevels{2.5, 2.5} << BusLevels{3.786, 1.214}
        << BusLevels{3.786, 1.214} << parallel(ends, 30e3 + 1.0) << true << ErrorState::errorActive;
    // Only the input resistances load the drivers: 4.3 V and 0.7 V less 24 Ω × 0.24 mA. The
    // levels are sound; the frame fails on the slow recessive edge (see the RC test).
    QTest::newRow("both terminations missing")
        << BusFault::bothTerminationsMissing << BusLevels{2.5, 2.5} << BusLevels{2.5, 2.5} << BusLevels{4.294, 0.706}
        << BusLevels{4.294, 0.706} << parallel(30e3, 30e3 + 1.0) << false << ErrorState::errorActive;
    // Both drivers at their 70 mA limit through 0.25 + 0.1 + 0.25 Ω: 42 mV at the sender, the
    // short's 7 mV at the receiver.
    QTest::newRow("lines shorted together")
        << BusFault::canHToCanL << BusLevels{2.5, 2.5} << BusLevels{2.5, 2.5} << BusLevels{2.521, 2.479}
        << BusLevels{2.5035, 2.4965} << parallel(0.6, parallel(ends, 1.0 + ends)) << false << ErrorState::busOff;
    // CAN_L follows CAN_H down through the 60 Ω of the terminations against 7.5 kΩ to 2.5 V:
    // 20 mV. Dominant: 70 mA into the short, CAN_H 7 mV at the short, 24.5 mV at the sender;
    // CAN_L's driver stays off below its diode; CAN_L (24.5/120 + 7/120 + 2 × 2.5/15 k) /
    // (2/120 + 2/15 k) = 35 mV.
    QTest::newRow("CAN_H to ground") << BusFault::canHToGround << BusLevels{0.0, 0.02} << BusLevels{0.0, 0.02}
                                     << BusLevels{0.0245, 0.035} << BusLevels{0.007, 0.035} << healthy << false
                                     << ErrorState::busOff;
    // CAN_L follows CAN_H up: 12 - 9.5 × 60 / 7560 = 11.925 V. Dominant: CAN_L's driver sinks
    // its 70.7 mA (with the input resistances' share) through the 60 Ω: 12 - 4.24 = 7.76 V,
    // 17 mV lower at the sender; CAN_H's driver is off behind its diode. 4.2 V of difference:
    // the bus works.
    QTest::newRow("CAN_H to +12 V") << BusFault::canHToBattery << BusLevels{12.0, 11.925} << BusLevels{12.0, 11.925}
                                    << BusLevels{11.984, 7.745} << BusLevels{11.984, 7.76} << healthy << true
                                    << ErrorState::errorActive;
    // Dominant: CAN_H's driver into 60 Ω to ground: 4.3 × 60 / 84 = 3.07 V; 3 V of difference.
    QTest::newRow("CAN_L to ground") << BusFault::canLToGround << BusLevels{0.02, 0.0} << BusLevels{0.02, 0.0}
                                     << BusLevels{3.071, 0.012} << BusLevels{3.063, 0.012} << healthy << true
                                     << ErrorState::errorActive;
    // CAN_L's driver sinks 70 mA from the battery through 0.35 Ω; CAN_H stays near 11.92 V:
    // the difference is negative, recessive.
    QTest::newRow("CAN_L to +12 V") << BusFault::canLToBattery << BusLevels{11.925, 12.0} << BusLevels{11.925, 12.0}
                                    << BusLevels{11.91, 11.975} << BusLevels{11.91, 11.993} << healthy << false
                                    << ErrorState::busOff;
    // The sender drives its own 120 Ω as with one termination; at the receiver CAN_L follows the
    // sender's 1.21 V and CAN_H sits 120 / 15120 of the way to 2.5 V above it: 10 mV.
    QTest::newRow("CAN_H cut") << BusFault::canHCut << BusLevels{2.5, 2.5} << BusLevels{2.5, 2.5}
                               << BusLevels{3.786, 1.214} << BusLevels{1.224, 1.214} << ends << false
                               << ErrorState::errorPassive;
    QTest::newRow("CAN_L cut") << BusFault::canLCut << BusLevels{2.5, 2.5} << BusLevels{2.5, 2.5}
                               << BusLevels{3.786, 1.214} << BusLevels{3.786, 3.776} << ends << false
                               << ErrorState::errorPassive;
}

void TestBusCircuit::faults()
{
    QFETCH(BusFault, fault);
    QFETCH(BusLevels, recessiveSender);
    QFETCH(BusLevels, recessiveReceiver);
    QFETCH(BusLevels, dominantSender);
    QFETCH(BusLevels, dominantReceiver);
    QFETCH(double, ohms);
    QFETCH(bool, received);
    QFETCH(ErrorState, finalState);

    const BusVoltages off = steadyVoltages(fault, BusDriver::none);
    const BusVoltages on = steadyVoltages(fault, BusDriver::sender);
    QVERIFY2(near(off.sender, recessiveSender, levelTolerance), text(off.sender));
    QVERIFY2(near(off.receiver, recessiveReceiver, levelTolerance), text(off.receiver));
    QVERIFY2(near(on.sender, dominantSender, levelTolerance), text(on.sender));
    QVERIFY2(near(on.receiver, dominantReceiver, levelTolerance), text(on.receiver));
    QVERIFY2(near(steadyLevels(fault, dominant, BusSide::receiver), on.receiver, 1e-12), "one bit, one side");

    QVERIFY2(std::abs(resistanceBetweenLines(fault, BusSide::sender) - ohms) < 0.01,
             QByteArray::number(resistanceBetweenLines(fault, BusSide::sender), 'f', 4));

    const TransmissionOutcome outcome = transmissionOutcome(fault, sensorCanFrame(0), 500000);
    QCOMPARE(outcome.frameReceived, received);
    QCOMPARE(outcome.finalState, finalState);
}

// "Aucune panne" gives the levels the window draws today, at both ends, to a few hundredths.
void TestBusCircuit::healthyBusMatchesTheFixedLevels()
{
    for (BusSide side : {BusSide::sender, BusSide::receiver}) {
        for (Bit level : {dominant, recessive}) {
            const BusLevels got = steadyLevels(BusFault::none, level, side);
            QVERIFY2(near(got, busLevels(level), 0.02), text(got));
            for (int rate : bitRates)
                QVERIFY2(near(sampledLevels(BusFault::none, level, side, rate), busLevels(level), 0.02), text(got));
        }
    }
    // The textbook differences: 2 V and 0 V; the textbook 60 Ω.
    const BusLevels on = steadyLevels(BusFault::none, dominant, BusSide::sender);
    QVERIFY(std::abs(on.canH - on.canL - 2.0) < 0.01);
    QVERIFY(std::abs(resistanceBetweenLines(BusFault::none, BusSide::receiver) - 60.0) < 0.1);
    QVERIFY(std::abs(resistanceBetweenLines(BusFault::oneTerminationMissing, BusSide::receiver) - 120.0) < 1.0);
    QVERIFY(resistanceBetweenLines(BusFault::canHToCanL, BusSide::receiver) < 1.0);
}

void TestBusCircuit::namesForTheList()
{
    QCOMPARE(busFaults.front(), BusFault::none);
    QCOMPARE(QString::fromUtf8(busFaultName(BusFault::none)), QStringLiteral("Aucune panne"));
    QSet<QString> names;
    for (BusFault f : busFaults)
        names.insert(QString::fromUtf8(busFaultName(f)));
    QCOMPARE(names.size(), int(busFaults.size()));
    QVERIFY(!names.contains(QString()));
    QCOMPARE(QString::fromUtf8(busFaultName(BusFault::canHToBattery)),
             QStringLiteral("CAN_H en court-circuit avec le +12 V"));
}

void TestBusCircuit::resistanceToGround_data()
{
    QTest::addColumn<BusFault>("fault");
    QTest::addColumn<int>("line");
    QTest::addColumn<double>("ohms"); // negative: nothing connects (the meter shows OL)

    const double ends = parallel(120, 30e3);
    // Unpowered transceivers are open to ground: only a short connects a line to it.
    QTest::newRow("healthy CAN_H") << BusFault::none << int(BusLine::canH) << -1.0;
    QTest::newRow("healthy CAN_L") << BusFault::none << int(BusLine::canL) << -1.0;
    // 0.25 Ω of line to the fault point, the 0.1 Ω short.
    QTest::newRow("CAN_H short at CAN_H") << BusFault::canHToGround << int(BusLine::canH) << 0.35;
    // Through either end's termination (120 ∥ 30 k) to CAN_H, and along the lines to the short:
    // 0.25 Ω of line one way, 0.75 Ω the other.
    QTest::newRow("CAN_H short at CAN_L")
        << BusFault::canHToGround << int(BusLine::canL) << 0.1 + parallel(ends + 0.25, ends + 0.75);
    QTest::newRow("CAN_L short at CAN_L") << BusFault::canLToGround << int(BusLine::canL) << 0.35;
    // With the battery disconnected a short to +12 V leads nowhere.
    QTest::newRow("short to +12 V") << BusFault::canHToBattery << int(BusLine::canH) << -1.0;
}

void TestBusCircuit::resistanceToGround()
{
    QFETCH(BusFault, fault);
    QFETCH(int, line);
    QFETCH(double, ohms);
    for (BusSide side : {BusSide::sender, BusSide::receiver}) {
        const std::optional<double> got = sim::resistanceToGround(fault, BusLine(line), side);
        if (ohms < 0) {
            QVERIFY(!got);
        } else {
            QVERIFY(got);
            QVERIFY2(std::abs(*got - ohms) < 0.01, QByteArray::number(*got));
        }
    }
}

void TestBusCircuit::recessiveEdgeIsTheRcDecay_data()
{
    QTest::addColumn<int>("bitRate");
    for (int rate : bitRates)
        QTest::addRow("%d bit/s", rate) << rate;
}

// Without terminations the difference decays only through the input resistances: Ri(dif) of
// both transceivers in parallel (15 kΩ) against the capacitance between the lines (the cable's
// 500 pF, the transceivers' Ci(dif) and half their Ci(cm)): v(t) = v0 exp(-t / RC), read at the
// sample point. Terminated, the same edge is over in nanoseconds.
void TestBusCircuit::recessiveEdgeIsTheRcDecay()
{
    QFETCH(int, bitRate);
    const BusCircuit c;
    const double r = c.inputResistance;
    const double capacitance =
        c.lineCapacitancePerMetre * c.busLength + 2 * c.differentialCapacitance + 2 * c.pinCapacitance / 2;
    const double t = c.samplePoint / bitRate;
    const BusLevels settled = steadyLevels(BusFault::bothTerminationsMissing, dominant, BusSide::sender);
    const double v0 = settled.canH - settled.canL;
    const double expected = v0 * std::exp(-t / (r * capacitance));

    for (BusSide side : {BusSide::sender, BusSide::receiver}) {
        const BusLevels got = sampledLevels(BusFault::bothTerminationsMissing, recessive, side, bitRate);
        QVERIFY2(std::abs((got.canH - got.canL) - expected) < 0.02 * expected,
                 QByteArray::number(got.canH - got.canL) + " against " + QByteArray::number(expected));
        // Read at this point it is not recessive: above the 0.5 V threshold at every bit rate on
        // the 10 m bus.
        QVERIFY(got.canH - got.canL > recessiveThreshold);
    }
    const BusLevels terminated = sampledLevels(BusFault::none, recessive, BusSide::receiver, bitRate);
    QVERIFY(std::abs(terminated.canH - terminated.canL) < 1e-3);
}

void TestBusCircuit::waveformFollowsTheBits()
{
    const BusCircuit c;
    const int rate = 125000;
    const int perBit = 8;
    // Twenty dominant bits (long enough to settle), then recessive ones.
    std::vector<BusDriver> drivers(20, BusDriver::sender);
    drivers.resize(24, BusDriver::none);
    const std::vector<BusVoltages> wave = busWaveform(BusFault::bothTerminationsMissing, drivers, rate, perBit, c);
    QCOMPARE(wave.size(), drivers.size() * std::size_t(perBit));
    const BusLevels settled = steadyLevels(BusFault::bothTerminationsMissing, dominant, BusSide::sender, c);
    QVERIFY(near(wave[20 * perBit - 1].sender, settled, 1e-3));
    // The 7th eighth of the first recessive bit is its sample point (87.5 %).
    const BusLevels sampled = sampledLevels(BusFault::bothTerminationsMissing, recessive, BusSide::sender, rate, c);
    QVERIFY2(near(wave[20 * perBit + 6].sender, sampled, 0.01), text(wave[20 * perBit + 6].sender));
    // It keeps falling, bit after bit.
    for (std::size_t i = 20 * perBit; i + 1 < wave.size(); ++i)
        QVERIFY(wave[i + 1].sender.canH - wave[i + 1].sender.canL < wave[i].sender.canH - wave[i].sender.canL);

    // Who drives what: the receiver its ACK slot.
    const std::vector<FrameBit> bits = frameBits(sensorCanFrame(0));
    const std::vector<BusDriver> who = busDrivers(bits);
    QCOMPARE(who.size(), bits.size());
    for (std::size_t i = 0; i < bits.size(); ++i) {
        const BusDriver want = bits[i].level == recessive ? BusDriver::none
            : bits[i].field == FrameField::ackSlot        ? BusDriver::receiver
                                                          : BusDriver::sender;
        QCOMPARE(who[i], want);
    }
    // A healthy frame on the wire: each bit's last sample at its level.
    const std::vector<BusVoltages> frame = busWaveform(BusFault::none, who, 500000, 4, c);
    for (std::size_t i = 0; i < bits.size(); ++i)
        QVERIFY(near(frame[i * 4 + 3].sender, busLevels(bits[i].level), 0.02));

    QVERIFY(busWaveform(BusFault::none, {}, rate, perBit, c).empty());
    QVERIFY(busWaveform(BusFault::none, drivers, 0, perBit, c).empty());
    QCOMPARE(busWaveform(BusFault::none, drivers, rate, 0, c).size(), drivers.size());
}

void TestBusCircuit::voltmeterAverages()
{
    const BusLevels half = meterAverage(BusFault::none, BusSide::sender, 0.5);
    QVERIFY2(near(half, {3.0, 2.0}, 0.01), text(half));
    QVERIFY(near(meterAverage(BusFault::none, BusSide::sender, 0.0), {2.5, 2.5}, 0.01));
    // Out of range shares are clamped, not extrapolated.
    QVERIFY(near(meterAverage(BusFault::none, BusSide::sender, -1), {2.5, 2.5}, 0.01));
    QVERIFY(near(meterAverage(BusFault::none, BusSide::sender, 7),
                 steadyLevels(BusFault::none, dominant, BusSide::sender), 1e-12));
    QVERIFY(near(meterAverage(BusFault::none, BusSide::sender, std::nan("")), {2.5, 2.5}, 0.01));
    // CAN_L to ground: CAN_L reads 0 V whatever runs; CAN_H a quarter of the way from 0.02 to
    // 3.07 V.
    const BusLevels shorted = meterAverage(BusFault::canLToGround, BusSide::receiver, 0.25);
    QVERIFY2(near(shorted, {0.02 + 0.25 * (3.063 - 0.02), 0.01}, 0.02), text(shorted));

    QCOMPARE(dominantFraction({}), 0.0);
    QCOMPARE(dominantFraction({{dominant}, {recessive}, {recessive}, {recessive}}), 0.25);
}

void TestBusCircuit::everyFaultRateAndSideIsFinite()
{
    const BusCircuit c;
    for (BusFault fault : busFaults) {
        for (int rate : bitRates) {
            for (BusSide side : {BusSide::sender, BusSide::receiver}) {
                for (Bit level : {dominant, recessive}) {
                    const BusLevels got = sampledLevels(fault, level, side, rate, c);
                    QVERIFY2(finite(got) && bounded(got, c), busFaultName(fault).data());
                    const BusLevels ack = sampledVoltages(fault, level, rate, BusDriver::receiver, c).at(side);
                    QVERIFY2(finite(ack) && bounded(ack, c), busFaultName(fault).data());
                }
                const double ohms = resistanceBetweenLines(fault, side, c);
                QVERIFY(std::isfinite(ohms) && ohms > 0);
            }
        }
    }
}

// A few hundred circuits with every value drawn from its range (the data sheet's, or the
// cable's and the car's): every fault gives finite levels within the sources' range, a finite
// positive resistance, and an outcome.
void TestBusCircuit::randomComponentsGiveBoundedLevels()
{
    std::mt19937 random(11898);
    for (int round = 0; round < 300; ++round) {
        BusCircuit c;
        c.supplyVoltage = uniform(random, 4.5, 5.5);
        c.inputResistance = uniform(random, 9e3, 28e3);
        c.driverDiodeDrop = uniform(random, 0.5, 0.9);
        c.driverResistance = uniform(random, 10, 40);
        c.shortCircuitCurrent = uniform(random, 0.040, 0.100);
        c.pinCapacitance = uniform(random, 0, 20e-12);
        c.differentialCapacitance = uniform(random, 0, 10e-12);
        c.terminationResistance = uniform(random, 108, 132);
        c.busLength = uniform(random, 0.5, 20);
        c.wireResistancePerMetre = uniform(random, 0.02, 0.1);
        c.lineCapacitancePerMetre = uniform(random, 30e-12, 60e-12);
        c.shortResistance = uniform(random, 0.01, 1);
        c.batteryVoltage = uniform(random, 11, 14.5);
        c.samplePoint = uniform(random, 0.75, 0.875);
        const int rate = bitRates[random() % std::size(bitRates)];
        const auto where = [&](BusFault f) { return QByteArray::number(round) + " " + busFaultName(f).data(); };

        for (BusFault fault : busFaults) {
            for (BusDriver driver : {BusDriver::none, BusDriver::sender, BusDriver::receiver}) {
                const BusVoltages v = steadyVoltages(fault, driver, c);
                QVERIFY2(finite(v.sender) && finite(v.receiver), where(fault));
                QVERIFY2(bounded(v.sender, c) && bounded(v.receiver, c), where(fault));
            }
            for (Bit level : {dominant, recessive}) {
                const BusVoltages v = sampledVoltages(fault, level, rate, BusDriver::sender, c);
                QVERIFY2(finite(v.sender) && finite(v.receiver), where(fault));
                QVERIFY2(bounded(v.sender, c) && bounded(v.receiver, c), where(fault));
            }
            const double ohms = resistanceBetweenLines(fault, BusSide::receiver, c);
            QVERIFY2(std::isfinite(ohms) && ohms > 0, where(fault));
            const TransmissionOutcome outcome = transmissionOutcome(fault, lightingCanFrame(2), rate, c);
            QVERIFY2(!outcome.transmitErrorCounts.empty() && !outcome.sentence.empty(), where(fault));
        }
        // Whatever the values, a healthy bus carries the frame: the data sheet's ranges are
        // chosen so that it does.
        QVERIFY2(transmissionOutcome(BusFault::none, sensorCanFrame(-45), rate, c).frameReceived,
                 where(BusFault::none));
    }
}

QTEST_APPLESS_MAIN(TestBusCircuit)
#include "tst_buscircuit.moc"
