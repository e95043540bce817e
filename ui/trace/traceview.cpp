#include "ui/trace/traceview.h"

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

namespace ui {

namespace {

// A scope's dark screen and channel colours; stuff bits in orange, which no trace uses.
const QColor screenColour(0x12, 0x17, 0x1c);
const QColor gridColour(0x3a, 0x48, 0x50);
const QColor axisColour(0x6a, 0x7c, 0x86);
const QColor highWireColour(0xf2, 0xd3, 0x3c);   // yellow, like a scope's first channel
const QColor lowWireColour(0x3c, 0xc8, 0xf0);    // cyan, the second
const QColor differenceColour(0xe8, 0x70, 0xe0); // magenta, the maths channel
const QColor stuffColour(0xff, 0x8c, 0x1a);
const QColor fieldColours[2] = {QColor(0x2b, 0x3a, 0x48), QColor(0x3b, 0x4e, 0x60)};
const QColor textColour(0xe8, 0xee, 0xf2);
const QColor cursorColour(0x7c, 0xff, 0x7c);

constexpr double leftMargin = 64;
constexpr double rightMargin = 14;
constexpr double fieldRow = 22;
constexpr double bitRow = 18;
constexpr double topMargin = 4 + fieldRow + bitRow + 4;
constexpr double bottomMargin = 24;
constexpr int verticalDivisions = 8; // four for the wires (0 to 4 V), four for the difference (-1 to 3 V)

QString number(double v, int decimals) { return QLocale(QLocale::French).toString(v, 'f', decimals); }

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

// The axis of four divisions that holds `standard` and low..high: the smallest of 1, 2 or 5 × 10^n
// volts a division whose bottom line is a whole number of divisions from 0 V.
TraceView::VoltScale fitScale(double low, double high, TraceView::VoltScale standard)
{
    low = std::min(low, standard.bottom);
    high = std::max(high, standard.bottom + 4 * standard.perDivision);
    if (!std::isfinite(low) || !std::isfinite(high))
        return standard;
    double step = niceStep((high - low) / 4);
    for (int tries = 0; tries < 40; ++tries, step = niceStep(step * 1.01)) {
        const double bottom = std::floor(low / step + 1e-9) * step;
        if (bottom + 4 * step >= high - 1e-9)
            return {bottom, step};
    }
    return standard;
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
    constexpr double inf = std::numeric_limits<double>::infinity();
    double wires[2] = {inf, -inf};
    double difference[2] = {inf, -inf};
    const auto hold = [&](double high, double low) {
        if (!std::isfinite(high) || !std::isfinite(low))
            return;
        wires[0] = std::min({wires[0], high, low});
        wires[1] = std::max({wires[1], high, low});
        difference[0] = std::min(difference[0], high - low);
        difference[1] = std::max(difference[1], high - low);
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
    m_wireScale = fitScale(wires[0], wires[1], {0, 1});
    m_differenceScale = fitScale(difference[0], difference[1], {-1, 1});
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

void TraceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), screenColour);
    const QRectF plot = plotRect();
    const int n = int(m_trace.bits.size());
    const double bt = bitTime();
    const double bitWidth = plot.width() * bt / m_span;
    const int firstBit = std::clamp(int(std::floor(m_start / bt)), 0, std::max(0, n - 1));
    const int lastBit = std::clamp(int(std::ceil((m_start + m_span) / bt)), 0, n); // exclusive
    const QFontMetricsF metrics(font());
    // The layout's lengths at the zoom (the font already carries it).
    const double z = m_zoom;
    const double fieldRowHeight = fieldRow * z;
    const double bitRowHeight = bitRow * z;
    const double leftWidth = leftMargin * z;
    const double bottomHeight = bottomMargin * z;

    // The field strip and the bit strip over the plot, on the same time axis.
    painter.save();
    painter.setClipRect(QRectF(plot.left(), 0, plot.width(), plot.top()));
    const double fieldTop = 4 * z;
    const double bitTop = fieldTop + fieldRowHeight;
    const auto label = [&](const QRectF& box, const QColor& colour, QString text, const QString& shorter) {
        painter.fillRect(box, colour);
        if (metrics.horizontalAdvance(text) > box.width() - 4 * z)
            text = shorter;
        const QRectF visible = box.intersected(QRectF(plot.left(), fieldTop, plot.width(), fieldRowHeight));
        if (metrics.horizontalAdvance(text) <= visible.width() - 4 * z) {
            painter.setPen(textColour);
            painter.drawText(visible, Qt::AlignCenter, text);
        }
    };
    if (m_mask.fieldLabels && n > 0) {
        // One box over the whole trace: not even where the fields start shows.
        label(QRectF(xOfTime(0), fieldTop, xOfTime(n * bt) - xOfTime(0), fieldRowHeight - 2 * z), fieldColours[0],
              QStringLiteral("?"), QStringLiteral("?"));
    }
    for (int f = 0; f < m_trace.fields.size() && !m_mask.fieldLabels; ++f) {
        const TraceField& field = m_trace.fields[f];
        const double x0 = xOfTime(field.first * bt);
        const double x1 = xOfTime((field.first + field.count) * bt);
        if (x1 < plot.left() || x0 > plot.right())
            continue;
        const QString value = m_mask.hidesValue(f) ? QStringLiteral("?") : field.value;
        label(QRectF(x0, fieldTop, x1 - x0, fieldRowHeight - 2 * z), fieldColours[f % 2],
              field.name + (value.isEmpty() ? QString() : QStringLiteral(" ") + value),
              value.isEmpty() ? field.name : value);
    }
    for (int i = firstBit; i < lastBit; ++i) {
        const TraceBit& b = m_trace.bits[i];
        const QRectF cell(xOfTime(i * bt), bitTop, bitWidth, bitRowHeight - 2 * z);
        const bool stuff = b.stuff && !m_mask.stuffBits;
        if (stuff)
            painter.fillRect(cell, stuffColour);
        if (bitWidth >= 8 * z) {
            painter.setPen(stuff ? QColor(Qt::black) : textColour);
            painter.drawText(cell, Qt::AlignCenter, QString::number(b.level));
        }
    }
    painter.restore();

    // Stuff bits shaded through the plot, under the grid and the traces.
    painter.save();
    painter.setClipRect(plot);
    QColor shade = stuffColour;
    shade.setAlpha(70);
    for (int i = firstBit; i < lastBit && !m_mask.stuffBits; ++i) {
        if (m_trace.bits[i].stuff)
            painter.fillRect(QRectF(xOfTime(i * bt), plot.top(), bitWidth, plot.height()), shade);
    }
    // Bit boundaries, when bits are wide enough to tell apart.
    if (bitWidth >= 6 * z) {
        painter.setPen(line(gridColour, 0, Qt::DotLine));
        for (int i = firstBit; i <= lastBit; ++i)
            painter.drawLine(QPointF(xOfTime(i * bt), plot.top()), QPointF(xOfTime(i * bt), plot.bottom()));
    }
    painter.restore();

    // The grid: eight divisions, four for the wires above, four for the difference below; time
    // lines at a round step.
    const double division = plot.height() / verticalDivisions;
    for (int d = 0; d <= verticalDivisions; ++d) {
        const double y = plot.top() + d * division;
        painter.setPen(line(d == verticalDivisions / 2 ? axisColour : gridColour));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    const double step = niceStep(m_span / std::max(2.0, plot.width() / (90 * z)));
    const int decimals = decimalsFor(step);
    for (double t = std::ceil(m_start / step) * step; t <= m_start + m_span + step * 1e-6; t += step) {
        const double x = xOfTime(t);
        painter.setPen(line(gridColour));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(axisColour);
        painter.drawText(QRectF(x - 40 * z, plot.bottom() + 2 * z, 80 * z, bottomHeight - 4 * z),
                         Qt::AlignHCenter | Qt::AlignTop, number(t, decimals));
    }
    painter.setPen(line(axisColour));
    painter.drawRect(plot);
    // The time base and the unit, as a scope shows them.
    painter.setPen(textColour);
    const double wireStep = m_wireScale.perDivision;
    const double differenceStep = m_differenceScale.perDivision;
    const QString volts = wireStep == differenceStep
        ? tr("%1 V/div").arg(number(wireStep, decimalsFor(wireStep)))
        : tr("%1 V/div, différence %2 V/div")
              .arg(number(wireStep, decimalsFor(wireStep)), number(differenceStep, decimalsFor(differenceStep)));
    const QString base = tr("%1 µs/div ; %2").arg(number(step, decimals), volts);
    painter.drawText(QRectF(plot.left() + 6 * z, plot.top() + 2 * z, plot.width() - 12 * z, metrics.height() + 2 * z),
                     Qt::AlignRight | Qt::AlignTop, base);
    painter.setPen(axisColour);
    painter.drawText(QRectF(0, plot.bottom() + 2 * z, leftWidth - 6 * z, bottomHeight - 4 * z),
                     Qt::AlignRight | Qt::AlignTop, tr("t (µs)"));

    // Volts: the wires' pane (0 to 4 V unless wider), the difference's (-1 to 3 V unless wider);
    // the difference's top and bottom lines go unlabelled, clear of the wires' labels.
    const auto wireY = [&](double v) {
        return plot.top() + (4 - (v - m_wireScale.bottom) / m_wireScale.perDivision) * division;
    };
    const auto differenceY = [&](double v) {
        return plot.top() + (8 - (v - m_differenceScale.bottom) / m_differenceScale.perDivision) * division;
    };
    painter.setPen(axisColour);
    for (int d = 0; d <= 4; ++d) {
        const double v = m_wireScale.bottom + d * wireStep;
        painter.drawText(QRectF(0, wireY(v) - 8 * z, leftWidth - 6 * z, 16 * z), Qt::AlignRight | Qt::AlignVCenter,
                         tr("%1 V").arg(number(v + 0.0, decimalsFor(wireStep))));
    }
    for (int d = 1; d <= 3; ++d) {
        const double v = m_differenceScale.bottom + d * differenceStep;
        painter.drawText(QRectF(0, differenceY(v) - 8 * z, leftWidth - 6 * z, 16 * z),
                         Qt::AlignRight | Qt::AlignVCenter,
                         tr("%1 V").arg(number(v + 0.0, decimalsFor(differenceStep))));
    }

    // The traces: steps at the bit boundaries, and through the samples of a bit that has its own
    // voltages (from where the bit before ended).
    painter.save();
    painter.setClipRect(plot.adjusted(0, -1, 0, 1));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const auto trace = [&](auto volts, const auto& toY, const QColor& colour) {
        if (firstBit >= lastBit)
            return;
        QPainterPath path;
        const bool fromBitBefore = m_trace.hasSamples(firstBit) && firstBit > 0;
        const TraceLevel start = m_trace.levelAt(fromBitBefore ? firstBit - 1 : firstBit, fromBitBefore ? 1 : 0);
        path.moveTo(xOfTime(firstBit * bt), toY(volts(start.high, start.low)));
        for (int i = firstBit; i < lastBit; ++i) {
            if (m_trace.hasSamples(i)) {
                const TraceSamples& s = m_trace.samples[i];
                const qsizetype count = s.high.size();
                for (qsizetype k = 0; k < count; ++k)
                    path.lineTo(xOfTime((i + double(k + 1) / count) * bt), toY(volts(s.high[k], s.low[k])));
                continue;
            }
            const TraceLevel& l = m_trace.levels[m_trace.bits[i].level ? 1 : 0];
            const double y = toY(volts(l.high, l.low));
            path.lineTo(xOfTime(i * bt), y);
            path.lineTo(xOfTime((i + 1) * bt), y);
        }
        painter.setPen(line(colour, 2));
        painter.drawPath(path);
    };
    trace([](double high, double) { return high; }, wireY, highWireColour);
    trace([](double, double low) { return low; }, wireY, lowWireColour);
    trace([](double high, double low) { return high - low; }, differenceY, differenceColour);
    painter.restore();

    // Channel names, at the top left of each pane.
    painter.setPen(highWireColour);
    painter.drawText(QPointF(plot.left() + 6 * z, plot.top() + metrics.ascent() + 3 * z), m_trace.wireNames[0]);
    painter.setPen(lowWireColour);
    painter.drawText(QPointF(plot.left() + 12 * z + metrics.horizontalAdvance(m_trace.wireNames[0]),
                             plot.top() + metrics.ascent() + 3 * z),
                     m_trace.wireNames[1]);
    painter.setPen(differenceColour);
    painter.drawText(QPointF(plot.left() + 6 * z, plot.top() + 4 * division + metrics.ascent() + 3 * z),
                     m_trace.wireNames[0] + QStringLiteral(" − ") + m_trace.wireNames[1]);

    // The cursor.
    if (n > 0 && m_cursorShown) {
        const double x = xOfTime(m_cursor);
        if (x >= plot.left() && x <= plot.right()) {
            painter.setPen(line(cursorColour, 0, Qt::DashLine));
            painter.drawLine(QPointF(x, 0), QPointF(x, plot.bottom()));
            const int bit = cursorBit();
            painter.setPen(line(cursorColour));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(xOfTime(bit * bt), bitTop, bitWidth, bitRowHeight - 2 * z));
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
