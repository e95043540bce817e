// The teachers' guide (docs/guide-enseignant.md, the source of its web page) against the program:
// its tables of angles, angle words and data, its tables of the lighting rows, and the answer
// keys (the lab sheet's bits, stuff bits, fields, CRC, bit counts and durations; the exercises'
// angles) are read from the guide and every figure is computed again by sim/. A figure changed
// on either side fails here, naming the sentence or the row.

#include <QtTest>

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include "sim/busframe.h"
#include "sim/lightingcircuit.h"
#include "sim/steeringsensor.h"

namespace {

// What the program computes, through sim/'s public functions: the one place where this test
// calls them, so that a change of their signatures is met here alone.
namespace program {

QString q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

struct SensorReading {
    double angle = 0;   // the rounded angle the window shows
    QString angleText;  // "-90°"
    int word = 0;       // the 16-bit angle word
    QString data;       // twelve hex digits
    int identifier = 0; // the frame's identifier
};

SensorReading sensor(double dialDegrees)
{
    const sim::SensorFrame f = sim::sensorFrame(float(dialDegrees));
    return {f.angle, q(f.angleText), sim::steeringAngleWord(f.angle), q(sim::hexText(f.data)),
            sim::sensorCanFrame(float(dialDegrees)).identifier};
}

int positionCount() { return int(sim::lightingRows.size()); }

struct LightingReading {
    QString stateName;
    QStringList lampsLit; // "veilleuse", "croisement", "route"
    QString completeFrame;
    QString simplifiedFrame;
    QList<int> bytes; // the bus frame's data bytes
    int identifier = 0;
};

LightingReading lighting(int position)
{
    const sim::LightingRow& row = sim::lightingRows[std::size_t(position)];
    LightingReading r{q(row.stateName), {}, q(sim::hexText(row.data)), q(row.simplifiedFrame), {}, 0};
    if (row.lampeLit)
        r.lampsLit << QStringLiteral("veilleuse");
    if (row.lampecroisementLit)
        r.lampsLit << QStringLiteral("croisement");
    if (row.lamperouteLit)
        r.lampsLit << QStringLiteral("route");
    const sim::CanFrame frame = sim::lightingCanFrame(float(position));
    for (std::uint8_t b : frame.data)
        r.bytes << b;
    r.identifier = frame.identifier;
    return r;
}

struct FieldReading {
    int first = 0; // bit numbers from 1, stuff bits inside the field included
    int last = 0;
    QString ownBits; // the field's own bits, stuff bits left out
    quint32 value = 0;
};

struct BusReading {
    QString bitString;     // stuff bits in brackets, a space between fields
    QList<int> stuffBits;  // their numbers, from 1
    QStringList stuffKeys; // the field each belongs to, as fieldKey() names it
    QHash<QString, FieldReading> fields;
    int frameBits = 0; // SOF to the last EOF bit
    int stuffCount = 0;
    int intermission = 0;
    int shownBits = 0; // every bit the window shows
};

// A field's key: the enumerator's name, and the byte's number from 1 for a data byte ("data3").
QString fieldKey(sim::FrameField field, int byte)
{
    using F = sim::FrameField;
    switch (field) {
    case F::sof: return QStringLiteral("sof");
    case F::identifier: return QStringLiteral("identifier");
    case F::rtr: return QStringLiteral("rtr");
    case F::ide: return QStringLiteral("ide");
    case F::r0: return QStringLiteral("r0");
    case F::dlc: return QStringLiteral("dlc");
    case F::data: return QStringLiteral("data%1").arg(byte + 1);
    case F::crc: return QStringLiteral("crc");
    case F::crcDelimiter: return QStringLiteral("crcDelimiter");
    case F::ackSlot: return QStringLiteral("ackSlot");
    case F::ackDelimiter: return QStringLiteral("ackDelimiter");
    case F::eof: return QStringLiteral("eof");
    default: return QStringLiteral("other");
    }
}

BusReading sensorOnBus(double dialDegrees)
{
    const std::vector<sim::FrameBit> bits = sim::frameBits(sim::sensorCanFrame(float(dialDegrees)));
    BusReading r;
    r.bitString = q(sim::bitString(bits, true));
    for (std::size_t i = 0; i < bits.size(); ++i) {
        if (bits[i].stuff) {
            r.stuffBits << int(i) + 1;
            r.stuffKeys << fieldKey(bits[i].field, bits[i].byte);
        }
    }
    for (const sim::FieldSpan& span : sim::frameFields(bits)) {
        if (span.field == sim::FrameField::intermission)
            continue; // shown after the frame, not a field of it
        QString own;
        for (int b = span.width - 1; b >= 0; --b)
            own += QLatin1Char((span.value >> b) & 1 ? '1' : '0');
        r.fields.insert(fieldKey(span.field, span.byte), {span.first + 1, span.first + span.count, own, span.value});
    }
    const sim::FrameCounts counts = sim::frameCounts(bits);
    r.frameBits = counts.frame;
    r.stuffCount = counts.stuff;
    r.intermission = counts.intermission;
    r.shownBits = int(bits.size());
    return r;
}

// The bus window's time axis: one bit lasts a second divided by the bit rate.
double microseconds(int bits, int bitRate) { return bits * 1e6 / bitRate; }

} // namespace program

// A number as the guide writes it: typographic minus, decimal comma.
double frenchNumber(QString text)
{
    text.replace(QChar(0x2212), QLatin1Char('-')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : qQNaN();
}

// A cell's text without Markdown's code and bold marks.
QString plain(QString cell) { return cell.remove(QLatin1Char('`')).remove(QStringLiteral("**")).trimmed(); }

QString binary(int value, int width) { return QString::number(value, 2).rightJustified(width, QLatin1Char('0')); }

// "0100 0000" for 0x40.
QString spacedByte(int value) { return binary(value >> 4, 4) + QLatin1Char(' ') + binary(value & 0xF, 4); }

// "veilleuse et croisement", "aucune".
QString lampsInWords(const QStringList& lamps)
{
    return lamps.isEmpty() ? QStringLiteral("aucune") : lamps.join(QStringLiteral(" et "));
}

} // namespace

class TestGuide : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void frameIdentifiers();
    void angleTable();
    void lightingTables();
    void labSheetAnswerKey();
    void exerciseAnswers();

private:
    // The rows of the table whose header row is `header` (a table indented in a list too), each
    // row's cells stripped of Markdown's marks. Fails the test when there is no such table.
    QList<QStringList> table(const QString& header) const;
    // The guide's text from the heading `from` to the next heading of the same level, its lines
    // joined by single spaces, so that a sentence reads whole across the lines of the source.
    QString section(const QString& from) const;
    // The guide's words matched by `pattern` in `text`; fails the test, naming the sentence looked
    // for, when it does not match.
    QRegularExpressionMatch sentence(const QString& text, const QString& pattern) const;

    QString m_guide;
};

void TestGuide::initTestCase()
{
    QFile file(QStringLiteral(GUIDE_PATH));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    m_guide = QString::fromUtf8(file.readAll());
    QVERIFY(!m_guide.isEmpty());
}

QList<QStringList> TestGuide::table(const QString& header) const
{
    const QStringList lines = m_guide.split(QLatin1Char('\n'));
    QList<QStringList> rows;
    qsizetype at = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() == header) {
            at = i;
            break;
        }
    }
    [&] { QVERIFY2(at >= 0, qPrintable(QStringLiteral("no table headed %1 in the guide").arg(header))); }();
    if (at < 0)
        return rows;
    // The header, then the separator row, then the rows up to the first line that is not one.
    for (qsizetype i = at + 2; i < lines.size() && lines[i].trimmed().startsWith(QLatin1Char('|')); ++i) {
        QStringList cells = lines[i].trimmed().split(QLatin1Char('|'));
        cells = cells.mid(1, cells.size() - 2);
        for (QString& cell : cells)
            cell = plain(cell);
        rows << cells;
    }
    return rows;
}

QString TestGuide::section(const QString& from) const
{
    const qsizetype start = m_guide.indexOf(QLatin1Char('\n') + from + QLatin1Char('\n'));
    [&] { QVERIFY2(start >= 0, qPrintable(QStringLiteral("no heading %1 in the guide").arg(from))); }();
    if (start < 0)
        return {};
    const QString level = from.section(QLatin1Char(' '), 0, 0);
    // The next heading of this level or above.
    const QRegularExpression next(QStringLiteral("\n#{1,%1} ").arg(level.size()));
    qsizetype end = m_guide.indexOf(next, start + from.size() + 1);
    if (end < 0)
        end = m_guide.size();
    return m_guide.mid(start, end - start).simplified();
}

QRegularExpressionMatch TestGuide::sentence(const QString& text, const QString& pattern) const
{
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    [&] { QVERIFY2(match.hasMatch(), qPrintable(QStringLiteral("the guide no longer says: %1").arg(pattern))); }();
    return match;
}

void TestGuide::frameIdentifiers()
{
    // "### Trame 305 : le capteur d'angle volant", "### Trame 094 : le circuit d'éclairage".
    const QRegularExpressionMatch sensor = sentence(m_guide, QStringLiteral("\n### Trame ([0-9A-F]{3}) : le capteur"));
    const QRegularExpressionMatch lighting =
        sentence(m_guide, QStringLiteral("\n### Trame ([0-9A-F]{3}) : le circuit d'éclairage"));
    QCOMPARE(sensor.captured(1).toInt(nullptr, 16), program::sensor(0).identifier);
    QCOMPARE(lighting.captured(1).toInt(nullptr, 16), program::lighting(0).identifier);
}

void TestGuide::angleTable()
{
    const QList<QStringList> rows = table(QStringLiteral("| Angle volant | Mot d'angle (décimal) | Données |"));
    QVERIFY(!rows.isEmpty());
    for (const QStringList& row : rows) {
        QCOMPARE(row.size(), 3);
        const double angle = frenchNumber(QString(row[0]).remove(QChar(0xB0)));
        QVERIFY2(!qIsNaN(angle), qPrintable(row[0]));
        const program::SensorReading reading = program::sensor(angle);
        QCOMPARE(QString(row[0]).replace(QChar(0x2212), QLatin1Char('-')), reading.angleText);
        QCOMPARE(row[1].toInt(), reading.word);
        QCOMPARE(row[2], reading.data);
    }
}

void TestGuide::lightingTables()
{
    // The two frames of each position with its lamps; the bytes that change, in hex and binary;
    // and the exercises' answer table, which has them all, its positions numbered.
    const QList<QStringList> frames =
        table(QStringLiteral("| Position | Lampes allumées | Trame complète (hexa) | Trame simplifiée (binaire) |"));
    const QList<QStringList> bytes = table(QStringLiteral("| Position | Octet 1 | Octet 3 |"));
    const QList<QStringList> answers =
        table(QStringLiteral("| Position | Trame complète | Octet 1 | Octet 3 | Trame simplifiée | Lampes allumées |"));
    QCOMPARE(frames.size(), program::positionCount());
    QCOMPARE(bytes.size(), program::positionCount());
    QCOMPARE(answers.size(), program::positionCount());

    const QRegularExpression hexAndBinary(QStringLiteral("^([0-9A-F]{2}) = ([01]{4} [01]{4})$"));
    for (int position = 0; position < program::positionCount(); ++position) {
        const program::LightingReading r = program::lighting(position);
        QVERIFY(r.bytes.size() >= 3);
        const QString row = QStringLiteral("position %1").arg(position);

        QCOMPARE(frames[position].size(), 4);
        QCOMPARE(frames[position][0], r.stateName);
        QCOMPARE(frames[position][1], lampsInWords(r.lampsLit));
        QCOMPARE(frames[position][2], r.completeFrame);
        QCOMPARE(frames[position][3], r.simplifiedFrame);

        QCOMPARE(bytes[position].size(), 3);
        QCOMPARE(bytes[position][0], r.stateName);
        for (int column : {1, 2}) {
            const int byte = r.bytes[column == 1 ? 0 : 2];
            const QRegularExpressionMatch m = hexAndBinary.match(bytes[position][column]);
            QVERIFY2(m.hasMatch(), qPrintable(row + QStringLiteral(": ") + bytes[position][column]));
            QCOMPARE(m.captured(1).toInt(nullptr, 16), byte);
            QCOMPARE(m.captured(2), spacedByte(byte));
        }

        // "1 — feux de position": the guide writes every name in lower case there.
        QCOMPARE(answers[position].size(), 6);
        QCOMPARE(answers[position][0], QStringLiteral("%1 — %2").arg(position).arg(r.stateName.toLower()));
        QCOMPARE(answers[position][1], r.completeFrame);
        QCOMPARE(answers[position][2], spacedByte(r.bytes[0]));
        QCOMPARE(answers[position][3], spacedByte(r.bytes[2]));
        QCOMPARE(answers[position][4], r.simplifiedFrame);
        QCOMPARE(answers[position][5], lampsInWords(r.lampsLit));
    }
}

void TestGuide::labSheetAnswerKey()
{
    const QRegularExpressionMatch heading = sentence(
        m_guide, QStringLiteral("\n(### Fiche de travaux pratiques : décoder la trame du capteur à (−?\\d+)°)\n"));
    const QString sheet = section(heading.captured(1));
    const double angle = frenchNumber(heading.captured(2));
    const program::SensorReading reading = program::sensor(angle);
    const program::BusReading bus = program::sensorOnBus(angle);

    QCOMPARE(sentence(sheet, QStringLiteral("la fenêtre principale affiche `([0-9A-F]+)`")).captured(1), reading.data);

    // 1. The bit time.
    const QRegularExpressionMatch bitTime = sentence(sheet, QStringLiteral("À (\\d+) kbit/s un bit dure (\\d+) µs"));
    QCOMPARE(program::microseconds(1, bitTime.captured(1).toInt() * 1000), bitTime.captured(2).toDouble());

    // 2. The bits, in the code block, and the stuff bits with the field each lies in.
    const QRegularExpressionMatch block = sentence(sheet, QStringLiteral("``` ([01\\[\\] ]+) ```"));
    QCOMPARE(block.captured(1), bus.bitString);
    const QRegularExpressionMatch stuff =
        sentence(sheet, QStringLiteral("Il y a \\*\\*(\\d+) bits de bourrage\\*\\*, aux bits n° ([^.]+)\\."));
    QCOMPARE(stuff.captured(1).toInt(), bus.stuffCount);
    QList<int> numbers;
    QStringList keys;
    // "10 (dans l'identificateur), 26 (octet 1), ..., 42 et 48 (octet 3), ... et 78 (CRC)".
    const QRegularExpression group(QStringLiteral("((?:\\d+(?: et |, )?)+) \\(([^)]+)\\)"));
    for (const QRegularExpressionMatch& m : group.globalMatch(stuff.captured(2))) {
        const QString where = m.captured(2);
        const QRegularExpressionMatch byte = QRegularExpression(QStringLiteral("^octet (\\d)$")).match(where);
        const QString key = byte.hasMatch()                    ? QStringLiteral("data") + byte.captured(1)
            : where == QStringLiteral("dans l'identificateur") ? QStringLiteral("identifier")
            : where == QStringLiteral("CRC")                   ? QStringLiteral("crc")
                                                               : where;
        for (const QRegularExpressionMatch& n : QRegularExpression(QStringLiteral("\\d+")).globalMatch(m.captured(1))) {
            numbers << n.captured().toInt();
            keys << key;
        }
    }
    QCOMPARE(numbers, bus.stuffBits);
    QCOMPARE(keys, bus.stuffKeys);

    // 3. The field table: bit numbers (stuff bits included), own bits, value.
    const QHash<QString, QStringList> fieldsOfRow = {
        {QStringLiteral("SOF"), {QStringLiteral("sof")}},
        {QStringLiteral("Identificateur"), {QStringLiteral("identifier")}},
        {QStringLiteral("RTR, IDE, r0"), {QStringLiteral("rtr"), QStringLiteral("ide"), QStringLiteral("r0")}},
        {QStringLiteral("DLC"), {QStringLiteral("dlc")}},
        {QStringLiteral("CRC"), {QStringLiteral("crc")}},
        {QStringLiteral("Délimiteur de CRC, ACK, délimiteur d'ACK"),
         {QStringLiteral("crcDelimiter"), QStringLiteral("ackSlot"), QStringLiteral("ackDelimiter")}},
        {QStringLiteral("EOF"), {QStringLiteral("eof")}},
    };
    const QList<QStringList> rows = table(QStringLiteral("| Champ | Bits (n°) | Bits sans bourrage | Valeur |"));
    QStringList seen;
    for (const QStringList& row : rows) {
        QCOMPARE(row.size(), 4);
        const QRegularExpressionMatch byte = QRegularExpression(QStringLiteral("^Octet (\\d)$")).match(row[0]);
        const QStringList rowKeys =
            byte.hasMatch() ? QStringList{QStringLiteral("data") + byte.captured(1)} : fieldsOfRow.value(row[0]);
        QVERIFY2(!rowKeys.isEmpty(), qPrintable(QStringLiteral("a field the test does not know: ") + row[0]));
        const QStringList ownBits = row[2].split(QStringLiteral(", "));
        if (rowKeys.size() > 1) {
            // One bit each: "14, 15, 16" and "`0`, `0`, `0`".
            QCOMPARE(row[1].split(QStringLiteral(", ")).size(), rowKeys.size());
            QCOMPARE(ownBits.size(), rowKeys.size());
        }
        for (qsizetype i = 0; i < rowKeys.size(); ++i) {
            QVERIFY2(bus.fields.contains(rowKeys[i]), qPrintable(rowKeys[i]));
            const program::FieldReading& f = bus.fields[rowKeys[i]];
            const QString where = rowKeys.size() > 1 ? row[1].split(QStringLiteral(", "))[i] : row[1];
            const QRegularExpressionMatch span =
                QRegularExpression(QStringLiteral("^(\\d+)(?: à (\\d+))?$")).match(where);
            QVERIFY2(span.hasMatch(), qPrintable(where));
            QCOMPARE(span.captured(1).toInt(), f.first);
            QCOMPARE(span.captured(2).isEmpty() ? span.captured(1).toInt() : span.captured(2).toInt(), f.last);
            QCOMPARE(QString(ownBits[rowKeys.size() > 1 ? i : 0]).remove(QLatin1Char(' ')), f.ownBits);
            seen << rowKeys[i];
        }
        // The value column: hex for the identifier, the data bytes and the CRC, the byte count
        // for the DLC, the bit for the SOF; the others are described in words.
        const QString key = rowKeys.first();
        if (key == QStringLiteral("identifier"))
            QCOMPARE(row[3],
                     QString::number(bus.fields[key].value, 16).toUpper().rightJustified(3, QLatin1Char('0'))
                         + QStringLiteral(" (hexa)"));
        else if (key.startsWith(QStringLiteral("data")) || key == QStringLiteral("crc"))
            QCOMPARE(row[3].toUInt(nullptr, 16), bus.fields[key].value);
        else if (key == QStringLiteral("dlc"))
            QCOMPARE(row[3], QStringLiteral("%1 octets").arg(bus.fields[key].value));
        else if (key == QStringLiteral("sof"))
            QCOMPARE(row[3], QString::number(bus.fields[key].value));
    }
    // Every field of the frame has its row.
    QStringList all = bus.fields.keys();
    all.sort();
    seen.sort();
    QCOMPARE(seen, all);

    // The angle from the word.
    const QRegularExpressionMatch word =
        sentence(sheet,
                 QStringLiteral("Le mot d'angle `([0-9A-F]{4})` vaut (\\d+) = 65536 − (\\d+) : −(\\d+) dixièmes de "
                                "degré, soit (−?\\d+)°"));
    QCOMPARE(word.captured(1).toInt(nullptr, 16), reading.word);
    QCOMPARE(word.captured(2).toInt(), reading.word);
    QCOMPARE(65536 - word.captured(3).toInt(), reading.word);
    QCOMPARE(-word.captured(4).toDouble() / 10, reading.angle);
    QCOMPARE(frenchNumber(word.captured(5)), reading.angle);

    // 4. The counts and the durations.
    const QRegularExpressionMatch counts = sentence(
        sheet,
        QStringLiteral("\\*\\*(\\d+) bits\\*\\* du SOF à la fin de l'EOF \\((\\d+) bits de la trame elle-même \\+ "
                       "(\\d+) bits de bourrage\\)"));
    QCOMPARE(counts.captured(1).toInt(), bus.frameBits);
    QCOMPARE(counts.captured(2).toInt(), bus.frameBits - bus.stuffCount);
    QCOMPARE(counts.captured(3).toInt(), bus.stuffCount);
    const QRegularExpressionMatch first =
        sentence(sheet,
                 QStringLiteral("Durée à (\\d+) kbit/s : (\\d+) × (\\d+) µs = \\*\\*(\\d+) µs\\*\\* \\((\\d+) µs "
                                "avec les (\\d+) bits d'intertrame\\)([^.]*)\\."));
    const int rate = first.captured(1).toInt() * 1000;
    QCOMPARE(first.captured(2).toInt(), bus.frameBits);
    QCOMPARE(first.captured(3).toDouble(), program::microseconds(1, rate));
    QCOMPARE(first.captured(4).toDouble(), program::microseconds(bus.frameBits, rate));
    QCOMPARE(first.captured(5).toDouble(), program::microseconds(bus.frameBits + bus.intermission, rate));
    QCOMPARE(first.captured(6).toInt(), bus.intermission);
    // "; à 250 kbit/s 404 µs ; à 125 kbit/s 808 µs".
    int others = 0;
    for (const QRegularExpressionMatch& m :
         QRegularExpression(QStringLiteral("à (\\d+) kbit/s (\\d+) µs")).globalMatch(first.captured(7))) {
        QCOMPARE(m.captured(2).toDouble(), program::microseconds(bus.frameBits, m.captured(1).toInt() * 1000));
        ++others;
    }
    QVERIFY(others > 0);

    // Going further: another angle's counts.
    const QRegularExpressionMatch further =
        sentence(sheet, QStringLiteral("à (−?\\d+)°, la même trame compte (\\d+) bits dont (\\d+) de bourrage"));
    const program::BusReading other = program::sensorOnBus(frenchNumber(further.captured(1)));
    QCOMPARE(further.captured(2).toInt(), other.frameBits);
    QCOMPARE(further.captured(3).toInt(), other.stuffCount);

    // The bus window's own counting, before the sheet: the cursor's line numbers every bit shown,
    // the intermission's too.
    const QString window = section(QStringLiteral("## La trame sur le bus"));
    const QRegularExpressionMatch cursor =
        sentence(window, QStringLiteral("« bit (\\d+) sur (\\d+) » et les bits (\\d+) à (\\d+) sont l'intertrame"));
    QCOMPARE(cursor.captured(1).toInt(), bus.frameBits);
    QCOMPARE(cursor.captured(2).toInt(), bus.shownBits);
    QCOMPARE(cursor.captured(3).toInt(), bus.frameBits + 1);
    QCOMPARE(cursor.captured(4).toInt(), bus.shownBits);
    QCOMPARE(bus.shownBits, bus.frameBits + bus.intermission);
}

void TestGuide::exerciseAnswers()
{
    const QString exercises = section(QStringLiteral("## Exercices pour la classe"));

    // The exercise's data read aloud, and the angle the students find.
    const QRegularExpressionMatch aloud =
        sentence(exercises,
                 QStringLiteral("\\(par exemple `([0-9A-F]{12})`\\) et les élèves retrouvent l'angle affiché "
                                "\\(ici (−?\\d+)°\\)"));
    QCOMPARE(program::sensor(frenchNumber(aloud.captured(2))).data, aloud.captured(1));

    // "25° → 250 = `00FA`", "−25° → 65536 − 250 = 65286 = `FF06`", ...: every word given for an angle.
    int words = 0;
    for (const QRegularExpressionMatch& m :
         QRegularExpression(QStringLiteral("(−?\\d+)° → ([^`;]*)`([0-9A-F]{4})`")).globalMatch(exercises)) {
        const program::SensorReading r = program::sensor(frenchNumber(m.captured(1)));
        QCOMPARE(m.captured(3).toInt(nullptr, 16), r.word);
        // The decimal steps written before it end on the word.
        const QRegularExpressionMatch decimal = QRegularExpression(QStringLiteral("(\\d+) = $")).match(m.captured(2));
        QVERIFY2(decimal.hasMatch(), qPrintable(m.captured()));
        QCOMPARE(decimal.captured(1).toInt(), r.word);
        ++words;
    }
    QVERIFY(words >= 4);
    const QRegularExpressionMatch variant = sentence(
        exercises,
        QStringLiteral("Variante : `([0-9A-F]{4})` = (\\d+) = 65536 − (\\d+), soit −(\\d+) dixièmes : (−?\\d+)°"));
    const program::SensorReading r = program::sensor(frenchNumber(variant.captured(5)));
    QCOMPARE(variant.captured(1).toInt(nullptr, 16), r.word);
    QCOMPARE(variant.captured(2).toInt(), r.word);
    QCOMPARE(65536 - variant.captured(3).toInt(), r.word);
    QCOMPARE(-variant.captured(4).toDouble() / 10, r.angle);

    // Rounding: "0,5° donne 0°, 1,5° donne 2°", and at the half turn.
    int roundings = 0;
    for (const QRegularExpressionMatch& m :
         QRegularExpression(QStringLiteral("(−?\\d+,\\d+)° donne (−?\\d+)°")).globalMatch(exercises)) {
        QCOMPARE(program::sensor(frenchNumber(m.captured(1))).angle, frenchNumber(m.captured(2)));
        ++roundings;
    }
    QVERIFY(roundings >= 2);
    const QRegularExpressionMatch halfTurn =
        sentence(exercises,
                 QStringLiteral("(−?\\d+,\\d+)° s'arrondit à (−?\\d+)° \\(`([0-9A-F]{4})`\\) et (\\d+)° donne "
                                "`([0-9A-F]{4})`"));
    const program::SensorReading below = program::sensor(frenchNumber(halfTurn.captured(1)));
    QCOMPARE(below.angle, frenchNumber(halfTurn.captured(2)));
    QCOMPARE(below.data.left(4), halfTurn.captured(3));
    QCOMPARE(program::sensor(frenchNumber(halfTurn.captured(4))).data.left(4), halfTurn.captured(5));
}

QTEST_APPLESS_MAIN(TestGuide)
#include "tst_guide.moc"
