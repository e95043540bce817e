#include "ui/trace/traceview.h"

#include "ui/trace/tracepalette.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace ui {

namespace {

constexpr double leftMargin = 64;
constexpr double rightMargin = 14;
constexpr double fieldRow = 22;
constexpr double bitRow = 18;
constexpr double topMargin = 4 + fieldRow + bitRow + 4;
constexpr double bottomMargin = 24;
constexpr int verticalDivisions = 8; // four for the wires, four for the difference
constexpr int paneDivisions = verticalDivisions / 2;

QString number(double v, int decimals) { return QLocale().toString(v, 'f', decimals); }

// A grid step of 1, 2 or 5 times a power of ten, giving at least `least` µs a division.
double niceStep(double least)
{
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= least)
            return m * power;
    }
    return 10 * power;
}

int decimalsFor(double step) { return step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9)); }

// The smallest axis of four divisions of 1, 2 or 5 × 10^n volts, its bottom line a whole number
// of divisions from 0 V, that holds low..high with `spare` divisions free below low. None for a
// range that is not finite or has no height.
std::optional<TraceView::VoltScale> axisHolding(double low, double high, int spare)
{
    if (!std::isfinite(low) || !std::isfinite(high) || !(high > low))
        return std::nullopt;
    double step = niceStep((high - low) / (paneDivisions - spare));
    for (int tries = 0; tries < 40; ++tries, step = niceStep(step * 1.01)) {
        const double bottom = (std::floor(low / step + 1e-9) - spare) * step;
        if (bottom + paneDivisions * step >= high - 1e-9)
            return TraceView::VoltScale{bottom, step};
    }
    return std::nullopt;
}

// `axis` widened to hold low..high, by the same steps.
TraceView::VoltScale widened(TraceView::VoltScale axis, double low, double high)
{
    if (!std::isfinite(low) || !std::isfinite(high))
        return axis;
    low = std::min(low, axis.bottom);
    high = std::max(high, axis.bottom + paneDivisions * axis.perDivision);
    if (high <= axis.bottom + paneDivisions * axis.perDivision + 1e-9 && low >= axis.bottom - 1e-9)
        return axis;
    return axisHolding(low, high, 0).value_or(axis);
}

} // namespace

TraceView::TraceView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TraceView::setTrace(const Trace& trace)
{
    if (trace == m_trace)
        return;
    // A view of the whole frame stays so when the frame gets longer or shorter.
    const bool whole = m_trace.bits.isEmpty() || (m_start <= 0 && m_span >= totalTime() - 1e-9);
    m_trace = trace;
    fitVoltScales();
    if (whole)
        setView(0, totalTime());
    else
        setView(m_start, m_span);
    setCursorTime(m_cursor);
    cursorChanged(); // the field or level under the cursor may have changed
    update();
}

void TraceView::setMask(const TraceMask& mask)
{
    if (mask == m_mask)
        return;
    m_mask = mask;
    cursorChanged();
    update();
}

QString TraceView::hiddenSpeech() { return tr("masqué"); }

void TraceView::setBitRate(int bitsPerSecond)
{
    if (bitsPerSecond <= 0 || bitsPerSecond == m_bitRate)
        return;
    const double scale = double(m_bitRate) / bitsPerSecond;
    m_bitRate = bitsPerSecond;
    m_cursor *= scale;
    setView(m_start * scale, m_span * scale);
    cursorChanged();
    update();
}

void TraceView::setView(double start, double span)
{
    const double total = totalTime();
    const double least = std::min(total, 4 * bitTime());
    span = std::clamp(std::isfinite(span) ? span : total, least, std::max(total, least));
    start = std::clamp(std::isfinite(start) ? start : 0.0, 0.0, std::max(0.0, total - span));
    if (total <= 0) {
        start = 0;
        span = 1;
    }
    if (start == m_start && span == m_span)
        return;
    m_start = start;
    m_span = span;
    update();
    emit viewChanged();
}

void TraceView::zoom(double factor, double aroundTime)
{
    const double span = m_span * factor;
    const double where = m_span > 0 ? (aroundTime - m_start) / m_span : 0.5;
    setView(aroundTime - where * span, span);
}

int TraceView::cursorBit() const
{
    if (m_trace.bits.isEmpty())
        return -1;
    return std::clamp(int(std::floor(m_cursor / bitTime())), 0, int(m_trace.bits.size()) - 1);
}

void TraceView::setCursorTime(double microseconds)
{
    const double t = std::clamp(std::isfinite(microseconds) ? microseconds : 0.0, 0.0, std::max(0.0, totalTime()));
    if (t == m_cursor)
        return;
    m_cursor = t;
    cursorChanged();
    update();
}

void TraceView::setCursorBit(int bit)
{
    if (m_trace.bits.isEmpty())
        return;
    bit = std::clamp(bit, 0, int(m_trace.bits.size()) - 1);
    setCursorTime((bit + 0.5) * bitTime());
    bringCursorIntoView();
}

void TraceView::setCursorShown(bool shown)
{
    if (shown == m_cursorShown)
        return;
    m_cursorShown = shown;
    update();
}

void TraceView::bringCursorIntoView()
{
    const double margin = std::min(bitTime(), m_span / 4);
    if (m_cursor < m_start + margin)
        setView(m_cursor - margin, m_span);
    else if (m_cursor > m_start + m_span - margin)
        setView(m_cursor + margin - m_span, m_span);
}

void TraceView::cursorChanged()
{
    const QString text = reading(hiddenSpeech());
    if (accessibleDescription() != text) {
        setAccessibleDescription(text);
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    emit cursorMoved();
}

void TraceView::fitVoltScales()
{
    // The axes the levels ask for: the wires' from 0 V, the difference's with a division spare
    // below. A pane whose levels span nothing takes the other's step; with neither, 1 V.
    double wireTop = 0;
    double wireBottom = 0;
    double differenceLow = 0;
    double differenceHigh = 0;
    const QList<TraceLevel> axisLevels =
        m_trace.axisLevels.isEmpty() ? QList<TraceLevel>{m_trace.levels[0], m_trace.levels[1]} : m_trace.axisLevels;
    for (const TraceLevel& l : axisLevels) {
        if (!std::isfinite(l.high) || !std::isfinite(l.low))
            continue;
        wireBottom = std::min({wireBottom, l.high, l.low});
        wireTop = std::max({wireTop, l.high, l.low});
        differenceLow = std::min(differenceLow, l.high - l.low);
        differenceHigh = std::max(differenceHigh, l.high - l.low);
    }
    std::optional<VoltScale> wires = axisHolding(wireBottom, wireTop, 0);
    std::optional<VoltScale> difference = axisHolding(differenceLow, differenceHigh, 1);
    const double step = wires ? wires->perDivision : difference ? difference->perDivision : 1.0;
    m_wireScale = wires.value_or(VoltScale{std::floor(wireBottom / step) * step, step});
    m_differenceScale = difference.value_or(VoltScale{(std::floor(differenceLow / step) - 1) * step, step});

    // Then every voltage drawn.
    constexpr double inf = std::numeric_limits<double>::infinity();
    double drawnWires[2] = {inf, -inf};
    double drawnDifference[2] = {inf, -inf};
    const auto hold = [&](double high, double low) {
        if (!std::isfinite(high) || !std::isfinite(low))
            return;
        drawnWires[0] = std::min({drawnWires[0], high, low});
        drawnWires[1] = std::max({drawnWires[1], high, low});
        drawnDifference[0] = std::min(drawnDifference[0], high - low);
        drawnDifference[1] = std::max(drawnDifference[1], high - low);
    };
    for (int i = 0; i < m_trace.bits.size(); ++i) {
        if (m_trace.hasSamples(i)) {
            const TraceSamples& s = m_trace.samples[i];
            for (int k = 0; k < s.high.size(); ++k)
                hold(s.high[k], s.low[k]);
        } else {
            const TraceLevel& l = m_trace.levels[m_trace.bits[i].level ? 1 : 0];
            hold(l.high, l.low);
        }
    }
    m_wireScale = widened(m_wireScale, drawnWires[0], drawnWires[1]);
    m_differenceScale = widened(m_differenceScale, drawnDifference[0], drawnDifference[1]);
}

QString TraceView::reading(const QString& hidden) const
{
    const int bit = cursorBit();
    if (bit < 0)
        return tr("Aucune trame");
    const TraceBit& b = m_trace.bits[bit];
    // Voltages of the bit's own are read where the cursor is, to the hundredth of a volt.
    const TraceLevel l = m_trace.levelAt(bit, m_cursor / bitTime() - bit);
    const int decimals = m_trace.hasSamples(bit) ? 2 : 1;
    QString field = hidden;
    if (!m_mask.cursorReading && b.field >= 0 && b.field < m_trace.fields.size()) {
        const TraceField& f = m_trace.fields[b.field];
        const QString value = m_mask.hidesValue(b.field) ? hidden : f.value;
        field = f.name + (value.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(value));
    }
    QString text = tr("t = %1 µs ; bit %2 sur %3 : %4 ; %5")
                       .arg(number(m_cursor, 1))
                       .arg(m_mask.cursorReading ? hidden : QString::number(bit + 1))
                       .arg(m_mask.counts ? hidden : QString::number(m_trace.bits.size()))
                       .arg(b.level)
                       .arg(field);
    if (b.stuff && !m_mask.stuffBits && !m_mask.cursorReading)
        text += tr(" ; bit de bourrage");
    text += tr(" ; niveau %1 : %2 %3 V, %4 %5 V, différence %6 V")
                .arg(l.name, m_trace.wireNames[0], number(l.high, decimals), m_trace.wireNames[1],
                     number(l.low, decimals), number(l.high - l.low, decimals));
    return text;
}

void TraceView::setZoom(double zoom)
{
    if (!(zoom > 0) || zoom == m_zoom)
        return;
    m_zoom = zoom;
    updateGeometry();
    update();
}

QPen TraceView::line(const QColor& colour, double width, Qt::PenStyle style) const
{
    // Unzoomed, a hairline is the one device pixel of a cosmetic pen, as on any scope.
    return QPen(colour, width == 0 && m_zoom == 1 ? 0 : std::max(width, 1.0) * m_zoom, style);
}

QRectF TraceView::plotRect() const
{
    const double left = leftMargin * m_zoom;
    const double top = topMargin * m_zoom;
    return QRectF(QPointF(left, top),
                  QPointF(std::max(left + 1, width() - rightMargin * m_zoom),
                          std::max(top + 1, height() - bottomMargin * m_zoom)));
}

double TraceView::xOfTime(double t) const
{
    const QRectF p = plotRect();
    return p.left() + (t - m_start) / m_span * p.width();
}

double TraceView::timeAtX(double x) const
{
    const QRectF p = plotRect();
    return m_start + (x - p.left()) / p.width() * m_span;
}

TraceView::PaintLayout TraceView::paintLayout() const
{
    PaintLayout l;
    l.plot = plotRect();
    l.bits = int(m_trace.bits.size());
    l.bitTime = bitTime();
    l.bitWidth = l.plot.width() * l.bitTime / m_span;
    l.firstBit = std::clamp(int(std::floor(m_start / l.bitTime)), 0, std::max(0, l.bits - 1));
    l.lastBit = std::clamp(int(std::ceil((m_start + m_span) / l.bitTime)), 0, l.bits);
    // The layout's lengths at the zoom (the font already carries it).
    l.z = m_zoom;
    l.fieldTop = 4 * l.z;
    l.bitTop = l.fieldTop + fieldRow * l.z;
    l.division = l.plot.height() / verticalDivisions;
    l.timeStep = niceStep(m_span / std::max(2.0, l.plot.width() / (90 * l.z)));
    l.timeDecimals = decimalsFor(l.timeStep);
    return l;
}

double TraceView::wireY(const PaintLayout& l, double v) const
{
    return l.plot.top() + (paneDivisions - (v - m_wireScale.bottom) / m_wireScale.perDivision) * l.division;
}

double TraceView::differenceY(const PaintLayout& l, double v) const
{
    return l.plot.top()
        + (verticalDivisions - (v - m_differenceScale.bottom) / m_differenceScale.perDivision) * l.division;
}

void TraceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), TracePalette::screen);
    const PaintLayout l = paintLayout();
    paintStrips(painter, l);
    paintStuffAndBitLines(painter, l);
    paintGrid(painter, l);
    paintVoltLabels(painter, l);
    paintTraces(painter, l);
    paintChannelNames(painter, l);
    paintCursorAndFocus(painter, l);
}

// The field strip and the bit strip over the plot, on the same time axis.
void TraceView::paintStrips(QPainter& painter, const PaintLayout& l) const
{
    const QFontMetricsF metrics(font());
    const double z = l.z;
    const double fieldHeight = fieldRow * z;
    painter.save();
    painter.setClipRect(QRectF(l.plot.left(), 0, l.plot.width(), l.plot.top()));
    const auto label = [&](const QRectF& box, const QColor& colour, QString text, const QString& shorter) {
        painter.fillRect(box, colour);
        if (metrics.horizontalAdvance(text) > box.width() - 4 * z)
            text = shorter;
        const QRectF visible = box.intersected(QRectF(l.plot.left(), l.fieldTop, l.plot.width(), fieldHeight));
        if (metrics.horizontalAdvance(text) <= visible.width() - 4 * z) {
            painter.setPen(TracePalette::text);
            painter.drawText(visible, Qt::AlignCenter, text);
        }
    };
    if (m_mask.fieldLabels && l.bits > 0) {
        // One box over the whole trace: not even where the fields start shows.
        label(QRectF(xOfTime(0), l.fieldTop, xOfTime(l.bits * l.bitTime) - xOfTime(0), fieldHeight - 2 * z),
              TracePalette::fields[0], QStringLiteral("?"), QStringLiteral("?"));
    }
    for (int f = 0; f < m_trace.fields.size() && !m_mask.fieldLabels; ++f) {
        const TraceField& field = m_trace.fields[f];
        const double x0 = xOfTime(field.first * l.bitTime);
        const double x1 = xOfTime((field.first + field.count) * l.bitTime);
        if (x1 < l.plot.left() || x0 > l.plot.right())
            continue;
        const QString value = m_mask.hidesValue(f) ? QStringLiteral("?") : field.value;
        label(QRectF(x0, l.fieldTop, x1 - x0, fieldHeight - 2 * z), TracePalette::fields[f % 2],
              field.name + (value.isEmpty() ? QString() : QStringLiteral(" ") + value),
              value.isEmpty() ? field.name : value);
    }
    for (int i = l.firstBit; i < l.lastBit; ++i) {
        const TraceBit& b = m_trace.bits[i];
        const QRectF cell(xOfTime(i * l.bitTime), l.bitTop, l.bitWidth, bitRow * z - 2 * z);
        const bool stuff = b.stuff && !m_mask.stuffBits;
        if (stuff)
            painter.fillRect(cell, TracePalette::stuff.screen);
        if (l.bitWidth >= 8 * z) {
            painter.setPen(stuff ? QColor(Qt::black) : TracePalette::text);
            painter.drawText(cell, Qt::AlignCenter, QString::number(b.level));
        }
    }
    painter.restore();
}

// Stuff bits shaded through the plot, under the grid and the traces; the bit boundaries, when
// bits are wide enough to tell apart.
void TraceView::paintStuffAndBitLines(QPainter& painter, const PaintLayout& l) const
{
    painter.save();
    painter.setClipRect(l.plot);
    QColor shade = TracePalette::stuff.screen;
    shade.setAlpha(70);
    for (int i = l.firstBit; i < l.lastBit && !m_mask.stuffBits; ++i) {
        if (m_trace.bits[i].stuff)
            painter.fillRect(QRectF(xOfTime(i * l.bitTime), l.plot.top(), l.bitWidth, l.plot.height()), shade);
    }
    if (l.bitWidth >= 6 * l.z) {
        painter.setPen(line(TracePalette::grid, 0, Qt::DotLine));
        for (int i = l.firstBit; i <= l.lastBit; ++i) {
            const double x = xOfTime(i * l.bitTime);
            painter.drawLine(QPointF(x, l.plot.top()), QPointF(x, l.plot.bottom()));
        }
    }
    painter.restore();
}

// The grid: eight divisions, four for the wires above, four for the difference below; time
// lines at a round step, with their times; the time base and the volts a division, as a scope
// shows them.
void TraceView::paintGrid(QPainter& painter, const PaintLayout& l) const
{
    const double z = l.z;
    const double bottomHeight = bottomMargin * z;
    for (int d = 0; d <= verticalDivisions; ++d) {
        const double y = l.plot.top() + d * l.division;
        painter.setPen(line(d == paneDivisions ? TracePalette::axis : TracePalette::grid));
        painter.drawLine(QPointF(l.plot.left(), y), QPointF(l.plot.right(), y));
    }
    for (double t = std::ceil(m_start / l.timeStep) * l.timeStep; t <= m_start + m_span + l.timeStep * 1e-6;
         t += l.timeStep) {
        const double x = xOfTime(t);
        painter.setPen(line(TracePalette::grid));
        painter.drawLine(QPointF(x, l.plot.top()), QPointF(x, l.plot.bottom()));
        painter.setPen(TracePalette::axis);
        painter.drawText(QRectF(x - 40 * z, l.plot.bottom() + 2 * z, 80 * z, bottomHeight - 4 * z),
                         Qt::AlignHCenter | Qt::AlignTop, number(t, l.timeDecimals));
    }
    painter.setPen(line(TracePalette::axis));
    painter.drawRect(l.plot);
    painter.setPen(TracePalette::text);
    const double wireStep = m_wireScale.perDivision;
    const double differenceStep = m_differenceScale.perDivision;
    const QString volts = wireStep == differenceStep
        ? tr("%1 V/div").arg(number(wireStep, decimalsFor(wireStep)))
        : tr("%1 V/div, différence %2 V/div")
              .arg(number(wireStep, decimalsFor(wireStep)), number(differenceStep, decimalsFor(differenceStep)));
    const QString base = tr("%1 µs/div ; %2").arg(number(l.timeStep, l.timeDecimals), volts);
    const QFontMetricsF metrics(font());
    painter.drawText(
        QRectF(l.plot.left() + 6 * z, l.plot.top() + 2 * z, l.plot.width() - 12 * z, metrics.height() + 2 * z),
        Qt::AlignRight | Qt::AlignTop, base);
    painter.setPen(TracePalette::axis);
    painter.drawText(QRectF(0, l.plot.bottom() + 2 * z, leftMargin * z - 6 * z, bottomHeight - 4 * z),
                     Qt::AlignRight | Qt::AlignTop, tr("t (µs)"));
}

// The volts of each division line of both panes; the difference's top and bottom lines go
// unlabelled, clear of the wires' labels.
void TraceView::paintVoltLabels(QPainter& painter, const PaintLayout& l) const
{
    const double z = l.z;
    const auto labelAt = [&](double y, double v, double step) {
        painter.drawText(QRectF(0, y - 8 * z, leftMargin * z - 6 * z, 16 * z), Qt::AlignRight | Qt::AlignVCenter,
                         tr("%1 V").arg(number(v + 0.0, decimalsFor(step))));
    };
    painter.setPen(TracePalette::axis);
    for (int d = 0; d <= paneDivisions; ++d) {
        const double v = m_wireScale.bottom + d * m_wireScale.perDivision;
        labelAt(wireY(l, v), v, m_wireScale.perDivision);
    }
    for (int d = 1; d < paneDivisions; ++d) {
        const double v = m_differenceScale.bottom + d * m_differenceScale.perDivision;
        labelAt(differenceY(l, v), v, m_differenceScale.perDivision);
    }
}

// The traces: steps at the bit boundaries, and through the samples of a bit that has its own
// voltages (from where the bit before ended).
void TraceView::paintTraces(QPainter& painter, const PaintLayout& l) const
{
    if (l.firstBit >= l.lastBit)
        return;
    painter.save();
    painter.setClipRect(l.plot.adjusted(0, -1, 0, 1));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const auto trace = [&](auto volts, auto toY, const QColor& colour) {
        QPainterPath path;
        const bool fromBitBefore = m_trace.hasSamples(l.firstBit) && l.firstBit > 0;
        const TraceLevel start = m_trace.levelAt(fromBitBefore ? l.firstBit - 1 : l.firstBit, fromBitBefore ? 1 : 0);
        path.moveTo(xOfTime(l.firstBit * l.bitTime), toY(volts(start.high, start.low)));
        for (int i = l.firstBit; i < l.lastBit; ++i) {
            if (m_trace.hasSamples(i)) {
                const TraceSamples& s = m_trace.samples[i];
                const qsizetype count = s.high.size();
                for (qsizetype k = 0; k < count; ++k)
                    path.lineTo(xOfTime((i + double(k + 1) / count) * l.bitTime), toY(volts(s.high[k], s.low[k])));
                continue;
            }
            const TraceLevel& level = m_trace.levels[m_trace.bits[i].level ? 1 : 0];
            const double y = toY(volts(level.high, level.low));
            path.lineTo(xOfTime(i * l.bitTime), y);
            path.lineTo(xOfTime((i + 1) * l.bitTime), y);
        }
        painter.setPen(line(colour, 2));
        painter.drawPath(path);
    };
    const auto onWires = [&](double v) { return wireY(l, v); };
    const auto onDifference = [&](double v) { return differenceY(l, v); };
    trace([](double high, double) { return high; }, onWires, TracePalette::highWire.screen);
    trace([](double, double low) { return low; }, onWires, TracePalette::lowWire.screen);
    trace([](double high, double low) { return high - low; }, onDifference, TracePalette::difference.screen);
    painter.restore();
}

// Channel names, at the top left of each pane.
void TraceView::paintChannelNames(QPainter& painter, const PaintLayout& l) const
{
    const QFontMetricsF metrics(font());
    const double z = l.z;
    const double baseline = l.plot.top() + metrics.ascent() + 3 * z;
    painter.setPen(TracePalette::highWire.screen);
    painter.drawText(QPointF(l.plot.left() + 6 * z, baseline), m_trace.wireNames[0]);
    painter.setPen(TracePalette::lowWire.screen);
    painter.drawText(QPointF(l.plot.left() + 12 * z + metrics.horizontalAdvance(m_trace.wireNames[0]), baseline),
                     m_trace.wireNames[1]);
    painter.setPen(TracePalette::difference.screen);
    painter.drawText(QPointF(l.plot.left() + 6 * z, baseline + paneDivisions * l.division),
                     m_trace.wireNames[0] + QStringLiteral(" − ") + m_trace.wireNames[1]);
}

// The cursor's line and its bit's box in the bit strip; the focus frame.
void TraceView::paintCursorAndFocus(QPainter& painter, const PaintLayout& l) const
{
    const double z = l.z;
    if (l.bits > 0 && m_cursorShown) {
        const double x = xOfTime(m_cursor);
        if (x >= l.plot.left() && x <= l.plot.right()) {
            painter.setPen(line(TracePalette::cursor, 0, Qt::DashLine));
            painter.drawLine(QPointF(x, 0), QPointF(x, l.plot.bottom()));
            painter.setPen(line(TracePalette::cursor));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(xOfTime(cursorBit() * l.bitTime), l.bitTop, l.bitWidth, bitRow * z - 2 * z));
        }
    }
    if (hasFocus()) {
        painter.setPen(line(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(z, z, -z, -z));
    }
}

void TraceView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_dragMoved = false;
    m_dragX = event->position().x();
    m_dragStart = m_start;
    setCursorTime(timeAtX(event->position().x()));
}

void TraceView::mouseMoveEvent(QMouseEvent* event)
{
    const double x = event->position().x();
    if (m_dragging) {
        if (std::abs(x - m_dragX) >= 3)
            m_dragMoved = true;
        if (m_dragMoved)
            setView(m_dragStart - (x - m_dragX) / plotRect().width() * m_span, m_span);
    }
    if (!m_dragMoved)
        setCursorTime(timeAtX(x));
}

void TraceView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        m_dragMoved = false;
    }
    QWidget::mouseReleaseEvent(event);
}

void TraceView::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const bool sideways = (event->modifiers() & Qt::ShiftModifier) || (delta.x() != 0 && delta.y() == 0);
    const double steps = (sideways ? (delta.x() != 0 ? delta.x() : delta.y()) : delta.y()) / 120.0;
    if (steps == 0)
        return;
    if (sideways)
        pan(-steps * m_span / 10);
    else
        zoom(std::pow(0.8, steps), timeAtX(event->position().x()));
    event->accept();
}

void TraceView::keyPressEvent(QKeyEvent* event)
{
    // Where the fields start is not told while the mask hides them: Shift moves one bit too.
    const bool shift = (event->modifiers() & Qt::ShiftModifier) && !m_mask.fieldLabels;
    const int bit = cursorBit();
    const auto fieldStart = [this](int from, int direction) {
        // The first bit of the field after (or before) the one holding `from`.
        const int field = m_trace.bits[from].field;
        if (field < 0 || field >= m_trace.fields.size())
            return from;
        const int target = std::clamp(field + direction, 0, int(m_trace.fields.size()) - 1);
        return m_trace.fields[target].first;
    };
    switch (event->key()) {
    case Qt::Key_Right:
        if (bit >= 0)
            setCursorBit(shift ? fieldStart(bit, 1) : bit + 1);
        break;
    case Qt::Key_Left:
        if (bit >= 0) {
            const int start = m_trace.fields.value(m_trace.bits[bit].field).first;
            setCursorBit(shift ? (bit > start ? start : fieldStart(bit, -1)) : bit - 1);
        }
        break;
    case Qt::Key_Home: setCursorBit(0); break;
    case Qt::Key_End: setCursorBit(int(m_trace.bits.size()) - 1); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomIn(); break;
    case Qt::Key_Minus: zoomOut(); break;
    case Qt::Key_0: showAll(); break;
    case Qt::Key_PageUp: pan(-m_span / 2); break;
    case Qt::Key_PageDown: pan(m_span / 2); break;
    default: return QWidget::keyPressEvent(event);
    }
    event->accept();
}

} // namespace ui
