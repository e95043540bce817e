#pragma once
// A frame on a two-wire bus as an oscilloscope shows it, under a strip of its fields and bits:
// the two wires' voltages and their difference against time in µs, on a scope's grid, at a
// chosen bit rate. The time axis zooms and pans; a cursor, moved by the pointer or the keys,
// reads the time, the bit, its field and its level. Stuff bits are shaded in their own colour.
// The volt axes come from the trace's levels (Trace::axisLevels): four divisions of 1, 2 or
// 5 × 10^n V each, the wires' from 0 V (a scope's ground) up to the highest level, the
// difference's with 0 V a division above its bottom (recessive bits lie there) up to the largest
// difference; then they widen to hold every voltage drawn. The textbook levels (3.5/1.5 V and
// 2.5/2.5 V) give 0 to 4 V and -1 to 3 V at 1 V a division. Numbers follow QLocale().
//
// Keys: Left/Right one bit, Shift+Left/Right one field, Home/End the first/last bit, + and -
// zoom about the cursor, 0 the whole frame, Page Up/Page Down pan by half the view.
// Pointer: the cursor follows it; drag pans; the wheel zooms about the pointer (with Shift, or
// sideways, it pans).

#include <QPen>
#include <QWidget>

#include "ui/trace/trace.h"

namespace ui {

class TraceView : public QWidget
{
    Q_OBJECT

public:
    explicit TraceView(QWidget* parent = nullptr);

    const Trace& trace() const { return m_trace; }
    // A new trace keeps the view and the cursor's time where they are, within the new trace; a
    // view of the whole trace shows the whole new one.
    void setTrace(const Trace& trace);

    // What the view keeps from the students (nothing by default).
    const TraceMask& mask() const { return m_mask; }
    void setMask(const TraceMask& mask);

    int bitRate() const { return m_bitRate; }
    // Keeps the view showing the same bits.
    void setBitRate(int bitsPerSecond);
    double bitTime() const { return 1e6 / m_bitRate; } // µs
    double totalTime() const { return bitTime() * double(m_trace.bits.size()); }

    // The time window shown, in µs; kept within the trace, at least four bits wide.
    double viewStart() const { return m_start; }
    double viewSpan() const { return m_span; }
    void setView(double start, double span);
    void zoom(double factor, double aroundTime);
    void zoomIn() { zoom(0.5, cursorTime()); }
    void zoomOut() { zoom(2.0, cursorTime()); }
    void showAll() { setView(0, totalTime()); }
    void pan(double microseconds) { setView(m_start + microseconds, m_span); }

    // The cursor: a time in µs within the trace, and the bit under it (from 0).
    double cursorTime() const { return m_cursor; }
    int cursorBit() const;
    void setCursorTime(double microseconds);
    void setCursorBit(int bit); // at the bit's middle, brought into view
    // Whether the cursor is drawn (a printed copy of the view may leave it out); it still reads.
    bool cursorShown() const { return m_cursorShown; }
    void setCursorShown(bool shown);
    // What the cursor reads, as a sentence: time, bit, field and value, stuff bit, level; what the
    // mask hides reads `hidden`.
    QString reading(const QString& hidden = QStringLiteral("?")) const;
    // The word a listener hears for what the mask hides.
    static QString hiddenSpeech();

    // A pane's volt axis: the voltage of its bottom line and the volts of each of its four
    // divisions.
    struct VoltScale {
        double bottom = 0;
        double perDivision = 1;
        bool operator==(const VoltScale& other) const = default;
    };
    VoltScale wireScale() const { return m_wireScale; }
    VoltScale differenceScale() const { return m_differenceScale; }

    // Where things are drawn, in the widget's coordinates.
    QRectF plotRect() const;
    double xOfTime(double microseconds) const;
    double timeAtX(double x) const;

    // The display zoom (1 at 100 %): the margins, strips and lines are drawn that many times
    // as large; the text follows the widget's font, which the window scales with it.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    QSize sizeHint() const override { return QSizeF(900 * m_zoom, 380 * m_zoom).toSize(); }
    QSize minimumSizeHint() const override { return QSizeF(320 * m_zoom, 220 * m_zoom).toSize(); }

signals:
    void cursorMoved();
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Where this paint's bits and strips lie; the steps of paintEvent() share it.
    struct PaintLayout {
        QRectF plot;
        int bits = 0;
        double bitTime = 0;  // µs
        double bitWidth = 0; // px
        int firstBit = 0;    // the first bit in view
        int lastBit = 0;     // after the last bit in view
        double z = 1;        // the zoom
        double fieldTop = 0; // the field strip's top
        double bitTop = 0;   // the bit strip's top
        double division = 0; // a vertical division, px
        double timeStep = 0; // µs a time division
        int timeDecimals = 0;
    };
    PaintLayout paintLayout() const;
    void paintStrips(QPainter& painter, const PaintLayout& l) const;
    void paintStuffAndBitLines(QPainter& painter, const PaintLayout& l) const;
    void paintGrid(QPainter& painter, const PaintLayout& l) const;
    void paintVoltLabels(QPainter& painter, const PaintLayout& l) const;
    void paintTraces(QPainter& painter, const PaintLayout& l) const;
    void paintChannelNames(QPainter& painter, const PaintLayout& l) const;
    void paintCursorAndFocus(QPainter& painter, const PaintLayout& l) const;
    double wireY(const PaintLayout& l, double volts) const;
    double differenceY(const PaintLayout& l, double volts) const;

    void cursorChanged();
    void bringCursorIntoView();
    double levelVolts(int bit, bool highWire) const;
    // A pen `width` pixels wide at 100 % (0: a hairline), at the zoom.
    QPen line(const QColor& colour, double width = 0, Qt::PenStyle style = Qt::SolidLine) const;
    void fitVoltScales();

    Trace m_trace;
    TraceMask m_mask;
    VoltScale m_wireScale;
    VoltScale m_differenceScale{-1, 1}; // what an empty trace's levels give
    int m_bitRate = 500000;
    double m_start = 0;
    double m_span = 1;
    double m_cursor = 0;
    bool m_cursorShown = true;
    bool m_dragging = false;
    bool m_dragMoved = false;
    double m_dragX = 0;
    double m_dragStart = 0;
    double m_zoom = 1;
};

} // namespace ui
