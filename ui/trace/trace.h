#pragma once
// A frame on a two-wire differential bus, as the trace widgets show it: its bits in order, each
// with its logic level, its field and whether the bit-stuffing rule inserted it; its fields with
// their names and values; and the voltages of the two wires at each level, or bit by bit where
// they differ from one bit to the next (a faulty bus, an edge that settles slowly). The bits may
// also be what a node put on the bus over several tries rather than one frame.

#include <QCoreApplication>
#include <QList>
#include <QString>

namespace ui {

struct TraceBit {
    int level = 1; // 0 or 1
    bool stuff = false;
    int field = 0; // index into Trace::fields
};

struct TraceField {
    QString name;  // "Donnée 1"
    QString value; // "FE"
    int first = 0; // first bit of the field in Trace::bits
    int count = 0; // bits it spans, stuff bits inside it included
    // Its bits as the frame's owner writes them: stuff bits in brackets ("0000[1]0111"), and
    // without the brackets ("000010111") for a mask that hides the stuff bits.
    QString bits;
    QString unmarkedBits;
};

struct TraceLevel {
    QString name;    // "dominant"
    double high = 0; // volts on the high wire
    double low = 0;  // volts on the low wire
};

// The wires' voltages through one bit, where they are not its level's own: evenly spaced samples,
// each at the end of its share of the bit, so that the last is the voltage the bit ends on.
// `high` and `low` have the same length.
struct TraceSamples {
    QList<double> high;
    QList<double> low;

    bool operator==(const TraceSamples& other) const = default;
};

// What an exercise keeps from the students. The levels on the wires always show; whatever is
// hidden shows as "?" in its place.
struct TraceMask {
    bool counts = false;        // the bit counts and the frame's duration
    bool fieldLabels = false;   // the fields' names and values over the trace, and where they start
    bool stuffBits = false;     // which bits the stuffing rule inserted, and how many
    QList<int> hiddenValues;    // fields whose value and bits are hidden wherever they show
    bool fieldTable = false;    // the table of the fields
    bool cursorReading = false; // the bit and the field under the cursor

    bool operator==(const TraceMask& other) const = default;
    bool hidesValue(int field) const { return hiddenValues.contains(field); }
    bool hidesAnything() const;
};

struct Trace {
    Q_DECLARE_TR_FUNCTIONS(ui::Trace)

public:
    QList<TraceBit> bits;
    QList<TraceField> fields;
    TraceLevel levels[2]; // for logic 0 and logic 1
    // The levels the volt axes are laid out for, before they widen to hold every voltage drawn:
    // a sound bus's on a faulty one, so that a small difference stays small on the screen.
    // Empty: `levels`.
    QList<TraceLevel> axisLevels;
    QString wireNames[2] = {QStringLiteral("H"), QStringLiteral("L")};
    int frameEnd = 0;   // bits before this index are the frame, the rest the space after it
    int stuffCount = 0; // stuff bits in the frame
    // Empty: every bit at its level's voltages throughout. Otherwise one entry a bit; a bit with
    // no samples is at its level's voltages.
    QList<TraceSamples> samples;
    // 0 when the bits are one frame; when they are what a node put on the bus over several tries
    // (the frame up to an error, the error frame, the next try), how many tries.
    int attempts = 0;

    bool operator==(const Trace& other) const;

    // Whether bit `bit` carries voltages of its own.
    bool hasSamples(int bit) const;
    // The wires' voltages at `fraction` (0 to 1) of bit `bit`, with its level's name: the bit's
    // sample there, or its level's voltages.
    TraceLevel levelAt(int bit, double fraction) const;

    // The field's bits as shown under `mask`: TraceField::bits, its unmarkedBits under a mask
    // that hides the stuff bits, and "?" for a field whose value the mask hides.
    QString fieldBits(int field, const TraceMask& mask = {}) const;
    // Where the field lies, bits counted from 1: "bit 1", "bits 2 à 12".
    QString fieldPosition(int field) const;
    // All bits, stuff bits in brackets, a space between fields (none where the mask hides the
    // fields).
    QString bitString(const TraceMask& mask = {}) const;
};

bool operator==(const TraceBit& a, const TraceBit& b);
bool operator==(const TraceField& a, const TraceField& b);
bool operator==(const TraceLevel& a, const TraceLevel& b);

} // namespace ui
