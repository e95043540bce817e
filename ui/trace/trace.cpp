/*
 * Compares traces by value and answers questions about one bit or field: its voltages, its text
 * under a mask, its position. An index out of range gives an empty or default result. bitString()
 * is built from fieldBits(), so both follow the same mask rules.
 */
#include "ui/trace/trace.h"

#include <algorithm>
#include <cmath>

namespace ui {

bool operator==(const TraceBit& a, const TraceBit& b)
{
    return a.level == b.level && a.stuff == b.stuff && a.field == b.field;
}

bool operator==(const TraceField& a, const TraceField& b)
{
    return a.name == b.name && a.value == b.value && a.first == b.first && a.count == b.count && a.bits == b.bits
        && a.unmarkedBits == b.unmarkedBits;
}

bool operator==(const TraceLevel& a, const TraceLevel& b)
{
    return a.name == b.name && a.high == b.high && a.low == b.low;
}

// Compares every member: one added to Trace must be added here too, or traces that differ only in
// it pass as equal.
bool Trace::operator==(const Trace& other) const
{
    return bits == other.bits && fields == other.fields && levels[0] == other.levels[0] && levels[1] == other.levels[1]
        && wireNames[0] == other.wireNames[0] && wireNames[1] == other.wireNames[1] && frameEnd == other.frameEnd
        && axisLevels == other.axisLevels && stuffCount == other.stuffCount && samples == other.samples
        && attempts == other.attempts;
}

// Lists of unequal length count as no samples, which lets levelAt() use one index for both.
bool Trace::hasSamples(int bit) const
{
    return bit >= 0 && bit < samples.size() && !samples[bit].high.isEmpty()
        && samples[bit].high.size() == samples[bit].low.size();
}

TraceLevel Trace::levelAt(int bit, double fraction) const
{
    if (bit < 0 || bit >= bits.size())
        return {};
    TraceLevel level = levels[bits[bit].level ? 1 : 0];
    if (hasSamples(bit)) {
        const TraceSamples& s = samples[bit];
        const int n = int(s.high.size());
        // A NaN would pass through clamp() and make the conversion to int undefined, so a fraction
        // that is not finite reads the bit's end.
        const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 1.0;
        // With 4 samples, 0.3 gives int(1.2) = 1, the second sample; 1.0 gives 4, brought back to
        // 3, the last.
        const int k = std::min(int(f * n), n - 1);
        level.high = s.high[k];
        level.low = s.low[k];
    }
    return level;
}

bool TraceMask::hidesAnything() const
{
    return counts || fieldLabels || stuffBits || !hiddenValues.isEmpty() || fieldTable || cursorReading;
}

QString Trace::fieldBits(int field, const TraceMask& mask) const
{
    if (field < 0 || field >= fields.size())
        return QString();
    // Tested before the stuff bits: a hidden field is one mark, whatever its length.
    if (mask.hidesValue(field))
        return QStringLiteral("?");
    return mask.stuffBits ? fields[field].unmarkedBits : fields[field].bits;
}

QString Trace::fieldPosition(int field) const
{
    if (field < 0 || field >= fields.size())
        return QString();
    const TraceField& f = fields[field];
    return f.count == 1 ? tr("bit %1").arg(f.first + 1) : tr("bits %1 à %2").arg(f.first + 1).arg(f.first + f.count);
}

QString Trace::bitString(const TraceMask& mask) const
{
    QStringList parts;
    for (int f = 0; f < fields.size(); ++f)
        parts << fieldBits(f, mask);
    return parts.join(mask.fieldLabels ? QString() : QStringLiteral(" "));
}

} // namespace ui
