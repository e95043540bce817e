#pragma once
// A frame on a two-wire differential bus, as the trace widgets show it: its bits in order, each
// with its logic level, its field and whether the bit-stuffing rule inserted it; its fields with
// their names and values; and the voltages of the two wires at each level.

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
};

struct TraceLevel {
    QString name;    // "dominant"
    double high = 0; // volts on the high wire
    double low = 0;  // volts on the low wire
};

struct Trace {
    Q_DECLARE_TR_FUNCTIONS(ui::Trace)

public:
    QList<TraceBit> bits;
    QList<TraceField> fields;
    TraceLevel levels[2]; // for logic 0 and logic 1
    QString wireNames[2] = {QStringLiteral("H"), QStringLiteral("L")};
    int frameEnd = 0; // bits before this index are the frame, the rest the space after it

    bool operator==(const Trace& other) const;

    int stuffCount() const;
    // The field's bits, stuff bits in brackets: "0000[1]0111".
    QString fieldBits(int field) const;
    // Where the field lies, bits counted from 1: "bit 1", "bits 2 à 12".
    QString fieldPosition(int field) const;
    // All bits, stuff bits in brackets, a space between fields.
    QString bitString() const;
};

bool operator==(const TraceBit& a, const TraceBit& b);
bool operator==(const TraceField& a, const TraceField& b);
bool operator==(const TraceLevel& a, const TraceLevel& b);

} // namespace ui
