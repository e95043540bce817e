// The frame on the bus: the CRC-15 against working done by hand and by its defining property,
// the stuffing rule by a table of bit runs and by its properties, and the two mock-ups' frames
// bit for bit.

#include <QtTest>

#include <random>
#include <stdexcept>

#include "sim/busframe.h"
#include "sim/steeringsensor.h"
#include "simtest.h"

using namespace sim;

Q_DECLARE_METATYPE(std::uint16_t)
Q_DECLARE_METATYPE(sim::CanFrame)

namespace {

std::vector<Bit> bitsOf(const QString& text)
{
    std::vector<Bit> out;
    for (QChar c : text) {
        if (c == '0' || c == '1')
            out.push_back(Bit(c == '1'));
    }
    return out;
}

// Stuff bits in brackets.
QString text(const std::vector<StuffedBit>& bits)
{
    QString out;
    for (const StuffedBit& b : bits)
        out += b.stuff ? QStringLiteral("[%1]").arg(b.level) : QString::number(b.level);
    return out;
}

// The longest run of equal levels.
int longestRun(const std::vector<Bit>& bits)
{
    int longest = 0;
    int run = 0;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        run = i > 0 && bits[i] == bits[i - 1] ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    return longest;
}

std::vector<Bit> levels(const std::vector<FrameBit>& bits, bool untilCrcEnd)
{
    std::vector<Bit> out;
    for (const FrameBit& b : bits) {
        if (untilCrcEnd && b.field > FrameField::crc)
            break;
        out.push_back(b.level);
    }
    return out;
}

} // namespace

class TestBusFrame : public QObject
{
    Q_OBJECT
private slots:
    void crcWorkedByHand_data();
    void crcWorkedByHand();
    void crcOfMessageAndCrcIsZero();
    void stuffingRuns_data();
    void stuffingRuns();
    void stuffingProperties();
    void sixEqualBitsAreAStuffError();
    void stuffBitAcrossFieldBoundaries();
    void mockupFrames_data();
    void mockupFrames();
    void fieldsAndLevels();
    void badFramesAreRefused();
};

void TestBusFrame::crcWorkedByHand_data()
{
    QTest::addColumn<QString>("bits");
    QTest::addColumn<std::uint16_t>("crc");
    QTest::addColumn<int>("identifier"); // of the frame without data these bits are, or -1

    // The register R starts at 0. Each bit b: n = b XOR R[14]; R = (R << 1) mod 2^15; if n,
    // R = R XOR 4599 (hex). 4599 = 100 0101 1001 1001.
    QTest::newRow("nothing") << "" << std::uint16_t(0) << -1;
    // b=1, R[14]=0: n=1; R = 0 XOR 4599 = 4599.
    QTest::newRow("1") << "1" << std::uint16_t(0x4599) << -1;
    // From 4599 (R[14]=1): b=0 gives n=1: R = 0B32 XOR 4599 = 4EAB; b=1 gives n=0: R = 0B32.
    QTest::newRow("10") << "10" << std::uint16_t(0x4EAB) << -1;
    QTest::newRow("11") << "11" << std::uint16_t(0x0B32) << -1;
    // A frame with identifier 000, no data: 19 dominant bits; R never leaves 0.
    QTest::newRow("frame 000, no data") << "0 00000000000 000 0000" << std::uint16_t(0) << 0x000;
    // Identifier 001, no data: the one recessive bit is the 12th, followed by 7 zeros (RTR, IDE,
    // r0, DLC). After it R = 4599; then seven zeros, each with R[14] set except the 5th:
    //   4EAB, 58CF, 7407, 2D97, 5B2E (R[14] of 2D97 is 0: shift only), 73C5, 2213.
    QTest::newRow("frame 001, no data") << "0 00000000001 000 0000" << std::uint16_t(0x2213) << 0x001;
}

void TestBusFrame::crcWorkedByHand()
{
    QFETCH(QString, bits);
    QFETCH(std::uint16_t, crc);
    QFETCH(int, identifier);
    QCOMPARE(crc15(bitsOf(bits)), crc);
    if (identifier < 0)
        return;
    // The same working gives the frame's own CRC field.
    const std::vector<FieldSpan> spans = frameFields(frameBits({std::uint16_t(identifier), {}}));
    const auto crcSpan =
        std::find_if(spans.begin(), spans.end(), [](const FieldSpan& s) { return s.field == FrameField::crc; });
    QVERIFY(crcSpan != spans.end());
    QCOMPARE(crcSpan->value, std::uint32_t(crc));
}

// The defining property of a CRC: run over the message followed by its own CRC, the register
// ends at 0. Over every frame length and a spread of contents.
void TestBusFrame::crcOfMessageAndCrcIsZero()
{
    std::mt19937 random(20);
    for (int length = 0; length <= 8; ++length) {
        for (int round = 0; round < 50; ++round) {
            CanFrame frame{std::uint16_t(random() & 0x7FF), {}};
            for (int i = 0; i < length; ++i)
                frame.data.push_back(std::uint8_t(random()));
            const std::vector<Bit> withCrc = unstuffedBits(frame);
            QCOMPARE(crc15(withCrc), std::uint16_t(0));
            // And a single wrong bit anywhere is caught.
            std::vector<Bit> damaged = withCrc;
            damaged[random() % damaged.size()] ^= 1;
            QVERIFY(crc15(damaged) != 0);
        }
    }
}

void TestBusFrame::stuffingRuns_data()
{
    QTest::addColumn<QString>("bits");
    QTest::addColumn<QString>("stuffed");
    QTest::newRow("four equal: nothing") << "0000"
                                         << "0000";
    QTest::newRow("exactly five dominant") << "00000"
                                           << "00000[1]";
    QTest::newRow("exactly five recessive") << "11111"
                                            << "11111[0]";
    QTest::newRow("six: the sixth after the stuff bit") << "000000"
                                                        << "00000[1]0";
    QTest::newRow("ten: two stuff bits") << "0000000000"
                                         << "00000[1]00000[1]";
    QTest::newRow("stuff bit starts the next run") << "0000011110"
                                                   << "00000[1]1111[0]0";
    QTest::newRow("the run after a stuff bit counts it") << "11111000011111"
                                                         << "11111[0]0000[1]1111[0]1";
    QTest::newRow("runs broken just in time") << "0000100001"
                                              << "0000100001";
    QTest::newRow("alternating") << "0101010101"
                                 << "0101010101";
}

void TestBusFrame::stuffingRuns()
{
    QFETCH(QString, bits);
    QFETCH(QString, stuffed);
    const std::vector<StuffedBit> out = stuffBits(bitsOf(bits));
    QCOMPARE(text(out), stuffed);
    std::vector<Bit> onBus;
    for (const StuffedBit& b : out)
        onBus.push_back(b.level);
    QCOMPARE(destuffBits(onBus), std::optional(bitsOf(bits)));
}

// Every sequence of up to 14 bits: stuffing leaves no six equal bits and destuffing gives the
// sequence back.
void TestBusFrame::stuffingProperties()
{
    for (int length = 0; length <= 14; ++length) {
        for (std::uint32_t value = 0; value < (1u << length); ++value) {
            std::vector<Bit> bits;
            for (int i = length - 1; i >= 0; --i)
                bits.push_back(Bit((value >> i) & 1u));
            std::vector<Bit> onBus;
            for (const StuffedBit& b : stuffBits(bits))
                onBus.push_back(b.level);
            QVERIFY2(longestRun(onBus) <= 5, qPrintable(QString::number(value, 2)));
            QVERIFY2(destuffBits(onBus) == bits, qPrintable(QString::number(value, 2)));
        }
    }
}

void TestBusFrame::sixEqualBitsAreAStuffError()
{
    QCOMPARE(destuffBits(bitsOf("000000")), std::nullopt);
    QCOMPARE(destuffBits(bitsOf("1011111110")), std::nullopt);
    QCOMPARE(destuffBits(bitsOf("00000")), std::optional(bitsOf("00000"))); // the stuff bit not yet seen
}

// Runs that cross fields: the lighting frame's identifier ends in two dominant bits, which with
// RTR, IDE and r0 make five; the stuff bit follows r0 and belongs to it. The sensor frame's
// identifier 305 starts with 0 1 1, which with SOF leaves
// five zeros from the identifier's fourth bit: the stuff bit is the sequence's 10th bit.
void TestBusFrame::stuffBitAcrossFieldBoundaries()
{
    const std::vector<FrameBit> lighting = frameBits(lightingCanFrame(0));
    QVERIFY(lighting[15].stuff);
    QCOMPARE(lighting[15].field, FrameField::r0);
    QCOMPARE(lighting[15].level, recessive);
    QCOMPARE(lighting[16].field, FrameField::dlc);
    for (int i = 0; i < 15; ++i)
        QVERIFY(!lighting[std::size_t(i)].stuff);

    const std::vector<FrameBit> sensor = frameBits(sensorCanFrame(0));
    QVERIFY(sensor[9].stuff);
    QCOMPARE(sensor[9].field, FrameField::identifier);

    // From SOF to the end of the CRC no six equal bits remain, in any frame.
    for (float dial : {0.0f, -45.0f, 180.0f, 12.0f, -180.0f})
        QVERIFY(longestRun(levels(frameBits(sensorCanFrame(dial)), true)) <= 5);
    for (float position : {0.0f, 1.0f, 2.0f, 3.0f})
        QVERIFY(longestRun(levels(frameBits(lightingCanFrame(position)), true)) <= 5);
}

void TestBusFrame::mockupFrames_data()
{
    QTest::addColumn<CanFrame>("frame");
    QTest::addColumn<QString>("dataText");
    QTest::addColumn<QString>("bits"); // stuff bits in brackets, a space between fields
    QTest::addColumn<int>("stuffCount");

    // The data bytes are the read-outs' texts. By hand: -45° is -450 tenths, 65536 - 450 = 65086
    // = FE3E; 180° is 1800 tenths = 0708. Identifier 305 = 011 0000 0101: after SOF (0) and
    // "011" come five 0s, so the first stuff bit (1) follows them; 094 = 000 1001 0100 ends in
    // two 0s that RTR, IDE and r0 (all 0) bring to five, so a 1 follows r0. The fields are SOF,
    // identifier, RTR, IDE, r0, DLC, the data bytes, CRC, CRC delimiter, ACK slot, ACK delimiter,
    // EOF, intermission. The CRCs were obtained apart from this code, by the long division of
    // the message times x^15 by C599 (hex).
    QTest::newRow("sensor 0°")
        << sensorCanFrame(0) << "00000007DB00"
        << "0 01100000[1]101 0 0 0 0110 0000[1]0000 0[1]00000[1]00 000[1]00000[1] 00000[1]111 1[0]1011011 "
           "00000[1]000 11110011011111[0]0 1 0 1 1111111 111"
        << 10;
    QTest::newRow("sensor -45°")
        << sensorCanFrame(-45) << "FE3E0007DB00"
        << "0 01100000[1]101 0 0 0 0110 11111[0]110 0011111[0]0 000[1]00000[1] 00000[1]111 1[0]1011011 "
           "00000[1]000 00[1]0011110010000 1 0 1 1111111 111"
        << 9;
    QTest::newRow("sensor 180°")
        << sensorCanFrame(180) << "07080007DB00"
        << "0 01100000[1]101 0 0 0 0110 0000[1]0111 00001000 00[1]00000[1]0 0000[1]0111 11[0]011011 "
           "00000[1]000 00[1]0101001011110 1 0 1 1111111 111"
        << 8;
    QTest::newRow("lighting off")
        << lightingCanFrame(0) << "0000000000"
        << "0 00010010100 0 0 0[1] 0101 00000[1]000 00[1]00000[1]0 0000[1]0000 0[1]00000[1]00 000[1]00000[1] "
           "011101001011110 1 0 1 1111111 111"
        << 9;
    QTest::newRow("lighting position lights")
        << lightingCanFrame(1) << "4000080000"
        << "0 00010010100 0 0 0[1] 0101 0100000[1]0 0000[1]0000 0[1]0001000 00[1]00000[1]0 0000[1]0000 "
           "110111010001000 1 0 1 1111111 111"
        << 7;
    QTest::newRow("lighting dipped beam")
        << lightingCanFrame(2) << "8000100000"
        << "0 00010010100 0 0 0[1] 0101 100000[1]00 000[1]00000[1] 00010000 0[1]00000[1]00 000[1]00000[1] "
           "101011001101011 1 0 1 1111111 111"
        << 8;
    QTest::newRow("lighting main beam")
        << lightingCanFrame(3) << "0800300000"
        << "0 00010010100 0 0 0[1] 0101 00001000 00[1]00000[1]0 00110000 0[1]00000[1]00 000[1]00000[1] "
           "111001110000110 1 0 1 1111111 111"
        << 7;
}

void TestBusFrame::mockupFrames()
{
    QFETCH(CanFrame, frame);
    QFETCH(QString, dataText);
    QFETCH(QString, bits);
    QFETCH(int, stuffCount);

    QCOMPARE(QString::fromStdString(hexText(frame.data)), dataText);

    const std::vector<FrameBit> onBus = frameBits(frame);
    QCOMPARE(QString::fromStdString(bitString(onBus, true)), bits);
    QCOMPARE(QString::fromStdString(bitString(onBus, true, false)), QString(bits).remove('[').remove(']'));
    const FrameCounts counts = frameCounts(onBus);
    QCOMPARE(counts.stuff, stuffCount);
    // 19 bits before the data, 8 a byte, 15 of CRC, 10 after it, and the stuff bits.
    QCOMPARE(counts.frame, 19 + 8 * int(frame.data.size()) + 15 + 10 + stuffCount);
    QCOMPARE(counts.intermission, 3);
    // A receiver that drops the stuff bits and checks the CRC finds the frame sound.
    const auto received = destuffBits(levels(onBus, true));
    QVERIFY(received);
    QCOMPARE(crc15(*received), std::uint16_t(0));
    QCOMPARE(*received, unstuffedBits(frame));
}

// The field table of the sensor frame at -45°: names, spans, values; and the wires' levels.
void TestBusFrame::fieldsAndLevels()
{
    const std::vector<FrameBit> bits = frameBits(sensorCanFrame(-45));
    const std::vector<FieldSpan> spans = frameFields(bits);
    QStringList table;
    for (const FieldSpan& s : spans)
        table << QStringLiteral("%1 %2+%3 %4")
                     .arg(fieldNameOf(s.field, s.byte))
                     .arg(s.first)
                     .arg(s.count)
                     .arg(QString::fromStdString(fieldValueText(s)));
    QCOMPARE(table,
             QStringList({"SOF 0+1 0", "Identificateur 1+12 305", "RTR 13+1 0", "IDE 14+1 0", "r0 15+1 0", "DLC 16+4 6",
                          "Donnée 1 20+9 FE", "Donnée 2 29+9 3E", "Donnée 3 38+10 00", "Donnée 4 48+9 07",
                          "Donnée 5 57+9 DB", "Donnée 6 66+9 00", "CRC 75+16 0790", "Délimiteur CRC 91+1 1",
                          "ACK 92+1 0", "Délimiteur ACK 93+1 1", "EOF 94+7 1111111", "Intertrame 101+3 111"}));
    QCOMPARE(bits[92].level, dominant); // the ACK slot, as a receiver acknowledges

    QCOMPARE(busLevels(recessive).canH, 2.5);
    QCOMPARE(busLevels(recessive).canL, 2.5);
    QCOMPARE(busLevels(dominant).canH, 3.5);
    QCOMPARE(busLevels(dominant).canL, 1.5);
}

void TestBusFrame::badFramesAreRefused()
{
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, frameBits({0x800, {}}));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, frameBits({0x123, std::vector<std::uint8_t>(9)}));
    QCOMPARE(frameCounts(frameBits({0x7FF, std::vector<std::uint8_t>(8, 0xFF)})).frame,
             19 + 64 + 15 + 10 + frameCounts(frameBits({0x7FF, std::vector<std::uint8_t>(8, 0xFF)})).stuff);
    // A switch position outside 0 to 3 gives the frame of position 0.
    QCOMPARE(lightingCanFrame(7).data, lightingCanFrame(0).data);
}

QTEST_APPLESS_MAIN(TestBusFrame)
#include "tst_busframe.moc"
