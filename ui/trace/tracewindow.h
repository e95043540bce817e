#pragma once
// A window that shows a frame on a two-wire bus: a heading, the bit count, the stuff-bit count
// and the duration at the chosen bit rate, the oscilloscope view with its cursor reading, and the
// table of the fields (field, bits, value, position) that a screen reader reads row by row.
// "Copier" puts the bit string, stuff bits in brackets, and the field table on the clipboard as
// text (tab-separated). Escape closes it.

#include <QWidget>

#include "ui/trace/trace.h"

class QButtonGroup;
class QHBoxLayout;
class QRadioButton;
class QLabel;
class QPushButton;
class QTableWidget;

namespace ui {

class TraceView;

class TraceWindow : public QWidget
{
    Q_OBJECT

public:
    // `bitRates` in bit/s, offered in that order; the last one is chosen at first.
    explicit TraceWindow(const QList<int>& bitRates, QWidget* parent = nullptr);

    void setTrace(const Trace& trace, const QString& heading);
    const Trace& trace() const;

    // What the window keeps from the students: hidden counts, values and cells read "?" in
    // place (a listener hears "masqué"), the oscilloscope's levels always show.
    void setMask(const TraceMask& mask);
    const TraceMask& mask() const;

    // Adds a control of the caller's to the row of buttons, before "Copier".
    void addTool(QWidget* tool);

    int bitRate() const;
    void setBitRate(int bitsPerSecond);

    // "101 bits dans la trame, dont 9 bits de bourrage, + 3 bits d'intertrame ; durée 202 µs à 500 kbit/s"
    QString countsText() const;
    // What "Copier" puts on the clipboard.
    QString copyText() const;
    void copy() const;

    TraceView* view() const { return m_view; }
    QTableWidget* fieldTable() const { return m_table; }
    QLabel* reading() const { return m_reading; }
    // One radio button a bit rate, in the order given.
    QList<QRadioButton*> bitRateButtons() const;
    QPushButton* copyButton() const { return m_copy; }

private:
    void updateCounts();
    void updateLegend();
    void fillTable();
    void followCursor();

    QList<int> m_bitRates;
    QString m_heading;
    QLabel* m_headingLabel = nullptr;
    QLabel* m_counts = nullptr;
    QLabel* m_legend = nullptr;
    QHBoxLayout* m_tools = nullptr;
    QButtonGroup* m_rate = nullptr;
    QPushButton* m_copy = nullptr;
    TraceView* m_view = nullptr;
    QLabel* m_reading = nullptr;
    QTableWidget* m_table = nullptr;
};

} // namespace ui
