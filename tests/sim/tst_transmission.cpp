// What the sender makes of a faulty bus: how a node reads a level, the transmit error counter's
// rules (ISO 11898-1 fault confinement) as their own table, where in the frame each fault is
// noticed, and the bits the sender puts on the bus while it retries.

#include <QtTest>

#include "sim/buscircuit.h"
#include "sim/transmission.h"
#include "simtest.h"

using namespace sim;

Q_DECLARE_METATYPE(sim::BusFault)
Q_DECLARE_METATYPE(sim::BitReading)
Q_DECLARE_METATYPE(sim::TransmitError)
Q_DECLARE_METATYPE(sim::ErrorState)
Q_DECLARE_METATYPE(sim::FrameField)

namespace {

QList<int> list(const std::vector<int>& v) { return QList<int>(v.begin(), v.end()); }

// 8, 16, ... up to `last`.
QList<int> steps(int last)
{
    QList<int> out;
    for (int v = 8; v <= last; v += 8)
        out << v;
    return out;
}

QString fieldsOf(const std::vector<FrameBit>& bits)
{
    QStringList out;
    for (const FieldSpan& s : frameFields(bits))
        out << QStringLiteral("%1×%2").arg(fieldNameOf(s.field, s.byte)).arg(s.count);
    return out.join(' ');
}

int indexOf(const std::vector<FrameBit>& bits, FrameField field)
{
    for (std::size_t i = 0; i < bits.size(); ++i) {
        if (bits[i].field == field)
            return int(i);
    }
    return -1;
}

} // namespace

class TestTransmission : public QObject
{
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void counterRules_data();
    void counterRules();
    void counterUntilItSettles_data();
    void counterUntilItSettles();
    void whereEachFaultIsNoticed_data();
    void whereEachFaultIsNoticed();
    void unterminatedBenchDependsOnTheBitRate();
    void commonModeBeyondTheReceiversRange();
    void bitErrorAttempts();
    void acknowledgementErrorAttempt();
    void otherSequences();
};

void TestTransmission::reading_data()
{
    QTest::addColumn<double>("canH");
    QTest::addColumn<double>("canL");
    QTest::addColumn<BitReading>("reading");
    QTest::newRow("textbook dominant") << 3.5 << 1.5 << BitReading::dominant;
    QTest::newRow("textbook recessive") << 2.5 << 2.5 << BitReading::recessive;
    QTest::newRow("just above 0.9 V") << 2.96 << 2.05 << BitReading::dominant;
    QTest::newRow("0.9 V is not above it") << 3.4 << 2.5 << BitReading::undefined;
    QTest::newRow("between the thresholds") << 3.2 << 2.5 << BitReading::undefined;
    QTest::newRow("0.5 V is not below it") << 3.0 << 2.5 << BitReading::undefined;
    QTest::newRow("just below 0.5 V") << 2.99 << 2.5 << BitReading::recessive;
    QTest::newRow("lines crossed") << 1.5 << 3.5 << BitReading::recessive;
    // The TJA1051 reads within a common mode of ±30 V, not beyond.
    QTest::newRow("high common mode, inside") << 31.0 << 29.0 << BitReading::dominant;
    QTest::newRow("high common mode, outside") << 32.0 << 30.0 << BitReading::undefined;
    QTest::newRow("low common mode, outside") << -30.0 << -32.0 << BitReading::undefined;
    QTest::newRow("not a number") << std::nan("") << 2.5 << BitReading::undefined;
}

void TestTransmission::reading()
{
    QFETCH(double, canH);
    QFETCH(double, canL);
    QFETCH(BitReading, reading);
    QCOMPARE(readBit({canH, canL}), reading);
}

void TestTransmission::counterRules_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<TransmitError>("error");
    QTest::addColumn<bool>("dominantSeen");
    QTest::addColumn<int>("next");
    QTest::addColumn<ErrorState>("stateBefore");

    QTest::newRow("sent, fresh node") << 0 << TransmitError::none << false << 0 << ErrorState::errorActive;
    QTest::newRow("sent, -1") << 9 << TransmitError::none << false << 8 << ErrorState::errorActive;
    QTest::newRow("bit error, +8") << 0 << TransmitError::bit << false << 8 << ErrorState::errorActive;
    QTest::newRow("to error passive") << 120 << TransmitError::bit << false << 128 << ErrorState::errorActive;
    QTest::newRow("127 still active") << 127 << TransmitError::acknowledgement << false << 135
                                      << ErrorState::errorActive;
    QTest::newRow("bit error while passive") << 200 << TransmitError::bit << false << 208 << ErrorState::errorPassive;
    QTest::newRow("to bus-off") << 248 << TransmitError::bit << false << 256 << ErrorState::errorPassive;
    QTest::newRow("255 still passive") << 255 << TransmitError::none << false << 254 << ErrorState::errorPassive;
    // The exception: error passive, an acknowledgement error alone, no dominant bit in the
    // passive error flag.
    QTest::newRow("ACK error while active counts")
        << 64 << TransmitError::acknowledgement << false << 72 << ErrorState::errorActive;
    QTest::newRow("ACK error while passive does not")
        << 128 << TransmitError::acknowledgement << false << 128 << ErrorState::errorPassive;
    QTest::newRow("unless a dominant bit was seen")
        << 128 << TransmitError::acknowledgement << true << 136 << ErrorState::errorPassive;
    QTest::newRow("arbitration lost: no error")
        << 40 << TransmitError::arbitrationLost << false << 40 << ErrorState::errorActive;
    QTest::newRow("nothing sent: no change")
        << 40 << TransmitError::busNeverIdle << false << 40 << ErrorState::errorActive;
}

void TestTransmission::counterRules()
{
    QFETCH(int, count);
    QFETCH(TransmitError, error);
    QFETCH(bool, dominantSeen);
    QFETCH(int, next);
    QFETCH(ErrorState, stateBefore);
    QCOMPARE(errorState(count), stateBefore);
    QCOMPARE(nextTransmitErrorCount(count, error, dominantSeen), next);
}

void TestTransmission::counterUntilItSettles_data()
{
    QTest::addColumn<TransmitError>("error");
    QTest::addColumn<int>("initial");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<ErrorState>("finalState");

    // 32 bit errors from 0: active for 15, passive at the 16th (128), bus-off at the 32nd (256).
    QTest::newRow("bit error") << TransmitError::bit << 0 << steps(256) << ErrorState::busOff;
    // Up to 128 like a bit error, then the exception holds it there: the 17th attempt changes
    // nothing, and so will every one after it.
    QTest::newRow("no acknowledgement") << TransmitError::acknowledgement << 0 << (steps(128) << 128)
                                        << ErrorState::errorPassive;
    QTest::newRow("no acknowledgement, already passive")
        << TransmitError::acknowledgement << 200 << QList<int>{200} << ErrorState::errorPassive;
    QTest::newRow("bit error, already passive")
        << TransmitError::bit << 230 << QList<int>{238, 246, 254, 262} << ErrorState::busOff;
    QTest::newRow("sent") << TransmitError::none << 0 << QList<int>{0} << ErrorState::errorActive;
    QTest::newRow("sent after errors") << TransmitError::none << 130 << QList<int>{129} << ErrorState::errorPassive;
    QTest::newRow("arbitration lost") << TransmitError::arbitrationLost << 0 << QList<int>{0}
                                      << ErrorState::errorActive;
    QTest::newRow("start clamped") << TransmitError::none << -5 << QList<int>{0} << ErrorState::errorActive;
}

void TestTransmission::counterUntilItSettles()
{
    QFETCH(TransmitError, error);
    QFETCH(int, initial);
    QFETCH(QList<int>, counts);
    QFETCH(ErrorState, finalState);
    const std::vector<int> got = transmitErrorCounts(error, initial);
    QCOMPARE(list(got), counts);
    QCOMPARE(errorState(got.back()), finalState);
}

void TestTransmission::whereEachFaultIsNoticed_data()
{
    QTest::addColumn<BusFault>("fault");
    QTest::addColumn<TransmitError>("error");
    QTest::addColumn<FrameField>("field"); // of the bit it is noticed on
    QTest::addColumn<int>("attempts");
    QTest::addColumn<QString>("sentence");

    const QString busOff = QStringLiteral("Aucune trame reçue : erreur de bit, le nœud passe en bus-off");
    const QString noAck =
        QStringLiteral("Aucune trame reçue : pas d'acquittement, le nœud reste en erreur passive et répète la trame");
    QTest::newRow("no fault") << BusFault::none << TransmitError::none << FrameField::sof << 1
                              << QStringLiteral("Trame reçue");
    QTest::newRow("one termination") << BusFault::oneTerminationMissing << TransmitError::none << FrameField::sof << 1
                                     << QStringLiteral("Trame reçue");
    // The recessive edge is still falling at the sample point of the first recessive bit after
    // a dominant one, an identifier bit: the sender takes it for a higher-priority frame.
    QTest::newRow("no termination") << BusFault::bothTerminationsMissing << TransmitError::arbitrationLost
                                    << FrameField::identifier << 1
                                    << QStringLiteral("Aucune trame reçue : l'émetteur relit un bit récessif comme "
                                                      "dominant, croit avoir perdu l'arbitrage et répète la trame");
    // No dominant level at all: the start of frame is the first bit error.
    QTest::newRow("lines shorted") << BusFault::canHToCanL << TransmitError::bit << FrameField::sof << 32 << busOff;
    QTest::newRow("CAN_H to ground") << BusFault::canHToGround << TransmitError::bit << FrameField::sof << 32 << busOff;
    QTest::newRow("CAN_L to +12 V") << BusFault::canLToBattery << TransmitError::bit << FrameField::sof << 32 << busOff;
    QTest::newRow("CAN_H to +12 V") << BusFault::canHToBattery << TransmitError::none << FrameField::sof << 1
                                    << QStringLiteral("Trame reçue");
    QTest::newRow("CAN_L to ground") << BusFault::canLToGround << TransmitError::none << FrameField::sof << 1
                                     << QStringLiteral("Trame reçue");
    // The sender reads its own bits through its own termination; the receiver reads nothing.
    QTest::newRow("CAN_H cut") << BusFault::canHCut << TransmitError::acknowledgement << FrameField::ackSlot << 17
                               << noAck;
    QTest::newRow("CAN_L cut") << BusFault::canLCut << TransmitError::acknowledgement << FrameField::ackSlot << 17
                               << noAck;
}

void TestTransmission::whereEachFaultIsNoticed()
{
    QFETCH(BusFault, fault);
    QFETCH(TransmitError, error);
    QFETCH(FrameField, field);
    QFETCH(int, attempts);
    QFETCH(QString, sentence);
    for (const CanFrame& frame : {sensorCanFrame(-45), lightingCanFrame(1)}) {
        for (int rate : bitRates) {
            const TransmissionOutcome o = transmissionOutcome(fault, frame, rate);
            QCOMPARE(o.error, error);
            QCOMPARE(o.frameReceived, error == TransmitError::none);
            QCOMPARE(int(o.transmitErrorCounts.size()), attempts);
            QCOMPARE(QString::fromUtf8(o.sentence), sentence);
            if (error == TransmitError::none) {
                QCOMPARE(o.errorBit, -1);
                continue;
            }
            const std::vector<FrameBit> bits = frameBits(frame);
            QVERIFY(o.errorBit >= 0 && o.errorBit < int(bits.size()));
            QCOMPARE(bits[std::size_t(o.errorBit)].field, field);
            if (error == TransmitError::arbitrationLost) {
                // The first recessive bit after a dominant one.
                QCOMPARE(bits[std::size_t(o.errorBit)].level, recessive);
                QCOMPARE(bits[std::size_t(o.errorBit) - 1].level, dominant);
                for (int i = 1; i < o.errorBit; ++i)
                    QVERIFY(!(bits[std::size_t(i)].level == recessive && bits[std::size_t(i) - 1].level == dominant));
            }
        }
    }
}

// On a 1 m bench the unterminated bus is quick enough at 125 and 250 kbit/s (the difference
// has fallen below 0.5 V by the sample point), not at 500 kbit/s.
void TestTransmission::unterminatedBenchDependsOnTheBitRate()
{
    BusCircuit bench;
    bench.busLength = 1.0;
    QVERIFY(transmissionOutcome(BusFault::bothTerminationsMissing, sensorCanFrame(0), 125000, bench).frameReceived);
    QVERIFY(transmissionOutcome(BusFault::bothTerminationsMissing, sensorCanFrame(0), 250000, bench).frameReceived);
    const TransmissionOutcome fast =
        transmissionOutcome(BusFault::bothTerminationsMissing, sensorCanFrame(0), 500000, bench);
    QCOMPARE(fast.error, TransmitError::arbitrationLost);
    QCOMPARE(fast.finalState, ErrorState::errorActive);
}

// CAN_H on the battery lifts the recessive bus to 12 V: the TJA1051 (±30 V) reads through it;
// an older transceiver with a ±12 V range, with the engine running (14 V), never sees the bus
// idle and never starts.
void TestTransmission::commonModeBeyondTheReceiversRange()
{
    BusCircuit older;
    older.commonModeLimit = 12;
    older.batteryVoltage = 14;
    QVERIFY(transmissionOutcome(BusFault::canHToBattery, sensorCanFrame(0), 500000).frameReceived);
    const TransmissionOutcome o = transmissionOutcome(BusFault::canHToBattery, sensorCanFrame(0), 500000, older);
    QCOMPARE(o.error, TransmitError::busNeverIdle);
    QVERIFY(!o.frameReceived);
    QCOMPARE(list(o.transmitErrorCounts), QList<int>{0});
    QCOMPARE(QString::fromUtf8(o.sentence),
             QStringLiteral("Aucune trame émise : le bus n'est jamais au repos, le nœud attend"));
    QVERIFY(senderSequence(sensorCanFrame(0), o, 3).empty());
}

// A bit error on the start of frame: each attempt is the SOF, the error flag (dominant while
// error active, recessive with the suspend transmission once passive), the delimiter and the
// intermission; 32 of them, then bus-off.
void TestTransmission::bitErrorAttempts()
{
    const CanFrame frame = sensorCanFrame(0);
    const TransmissionOutcome o = transmissionOutcome(BusFault::canHToGround, frame, 250000);
    QCOMPARE(o.errorBit, 0);

    const std::vector<FrameBit> first = attemptBits(frame, o.error, o.errorBit, ErrorState::errorActive);
    QCOMPARE(QString::fromStdString(bitString(first, true)), QStringLiteral("0 000000 11111111 111"));
    QCOMPARE(fieldsOf(first), QStringLiteral("SOF×1 Drapeau d'erreur×6 Délimiteur d'erreur×8 Intertrame×3"));
    const std::vector<FrameBit> late = attemptBits(frame, o.error, o.errorBit, ErrorState::errorPassive);
    QCOMPARE(QString::fromStdString(bitString(late, true)), QStringLiteral("0 111111 11111111 111 11111111"));
    QCOMPARE(fieldNameOf(late.back().field), QString("Suspension de transmission"));

    const std::vector<FrameBit> all = senderSequence(frame, o, 100);
    const int active = 1 + 6 + 8 + 3;
    const int passive = active + 8;
    QCOMPARE(int(all.size()), 16 * active + 16 * passive);
    QCOMPARE(QString::fromStdString(bitString(all)).left(2 * active),
             QStringLiteral("000000011111111111000000011111111111"));
    // The 16th attempt began at 120, still active; the 17th at 128.
    QCOMPARE(all[std::size_t(15 * active + 1)].level, dominant);
    QCOMPARE(all[std::size_t(16 * active + 1)].level, recessive);
    QCOMPARE(all[std::size_t(16 * active + 1)].field, FrameField::errorFlag);
    QCOMPARE(senderSequence(frame, o, 2).size(), std::size_t(2 * active));
}

// No acknowledgement: the whole frame up to the ACK slot, which stays recessive, then the
// error frame from the ACK delimiter on.
void TestTransmission::acknowledgementErrorAttempt()
{
    const CanFrame frame = lightingCanFrame(2);
    const TransmissionOutcome o = transmissionOutcome(BusFault::canLCut, frame, 125000);
    const std::vector<FrameBit> bits = frameBits(frame);
    QCOMPARE(o.errorBit, indexOf(bits, FrameField::ackSlot));

    const std::vector<FrameBit> attempt = attemptBits(frame, o.error, o.errorBit, ErrorState::errorPassive);
    QCOMPARE(int(attempt.size()), o.errorBit + 1 + 6 + 8 + 3 + 8);
    for (int i = 0; i < o.errorBit; ++i)
        QCOMPARE(attempt[std::size_t(i)].level, bits[std::size_t(i)].level);
    QCOMPARE(attempt[std::size_t(o.errorBit)].field, FrameField::ackSlot);
    QCOMPARE(attempt[std::size_t(o.errorBit)].level, recessive);
    QCOMPARE(attempt[std::size_t(o.errorBit) + 1].field, FrameField::errorFlag);

    // Sixteen attempts with an active (dominant) flag, then passive ones for ever.
    const std::vector<FrameBit> all = senderSequence(frame, o, 20);
    const int active = o.errorBit + 1 + 6 + 8 + 3;
    QCOMPARE(int(all.size()), 16 * active + 4 * (active + 8));
    QCOMPARE(all[std::size_t(15 * active + o.errorBit + 1)].level, dominant);
    QCOMPARE(all[std::size_t(16 * active + o.errorBit + 1)].level, recessive);
}

void TestTransmission::otherSequences()
{
    const CanFrame frame = sensorCanFrame(90);
    const TransmissionOutcome received = transmissionOutcome(BusFault::none, frame, 500000);
    QCOMPARE(bitString(senderSequence(frame, received, 5)), bitString(frameBits(frame)));

    // An arbitration loss: the sender's bits up to the one it gave way on, and then it listens.
    const TransmissionOutcome lost = transmissionOutcome(BusFault::bothTerminationsMissing, frame, 500000);
    const std::vector<FrameBit> attempt = senderSequence(frame, lost, 5);
    QCOMPARE(int(attempt.size()), lost.errorBit + 1);
    const std::vector<FrameBit> bits = frameBits(frame);
    for (std::size_t i = 0; i < attempt.size(); ++i)
        QCOMPARE(attempt[i].level, bits[i].level);

    // An error bit beyond the frame is taken as its last bit.
    const std::vector<FrameBit> clamped = attemptBits(frame, TransmitError::bit, 10000, ErrorState::errorActive);
    QCOMPARE(clamped.size(), frameBits(frame).size() + 6 + 8 + 3);
    QVERIFY(senderSequence(frame, received, 0).empty());
}

QTEST_APPLESS_MAIN(TestTransmission)
#include "tst_transmission.moc"
