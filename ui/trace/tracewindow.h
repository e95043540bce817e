#pragma once
// A window that shows a frame on a two-wire bus: a heading, the bit count, the stuff-bit count
// and the duration at the chosen bit rate, the oscilloscope view with its cursor reading, and the
// table of the fields (field, bits, value, position) that a screen reader reads row by row.
// "Copier" puts the bit string, stuff bits in brackets, and the field table on the clipboard as
// text (tab-separated). "Enregistrer…" saves the trace as a PNG picture of the oscilloscope, a
// CSV table or a PDF lab sheet, through a save dialog. Escape closes it. A box offers display
// zooms (for a projector) that scale the window's text and the oscilloscope's drawing; the owner
// answers the box's requests. A caller may add its own controls to the row of buttons, and a
// panel of its own at the right of the oscilloscope.

#include <QFont>
#include <QList>
#include <QMargins>
#include <QWidget>

#include <utility>

#include "ui/trace/trace.h"
#include "ui/trace/traceexport.h"

class QBoxLayout;
class QButtonGroup;
class QHBoxLayout;
class QComboBox;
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
    // Adds a panel of the caller's at the right of the oscilloscope and the table, at its own
    // width, scrolled where the window is not tall enough; after the oscilloscope in the Tab
    // order, before the table. A window not yet shown widens by the panel's width.
    void addSidePanel(QWidget* panel);

    int bitRate() const;
    void setBitRate(int bitsPerSecond);

    // "101 bits dans la trame, dont 9 bits de bourrage, + 3 bits d'intertrame ; durée de la trame
    // 202 µs à 500 kbit/s (un bit : 2 µs)"; for the bits of several tries (Trace::attempts), their
    // count and duration.
    QString countsText() const;
    // What "Copier" puts on the clipboard.
    QString copyText() const;
    void copy() const;

    using Format = TraceExport::Format;
    // Writes the trace to `path` in `format`, without asking anything: the PNG is the
    // oscilloscope as shown, the PDF lab sheet has the heading, the counts and the filled table.
    // False, with a French sentence in `error`, when the file could not be written; a file
    // already there is then left as it was.
    bool saveTo(const QString& path, Format format, QString* error = nullptr);
    // Asks where and in which format with a save dialog, saves, and says what went wrong.
    void save();

    TraceView* view() const { return m_view; }
    QTableWidget* fieldTable() const { return m_table; }
    QLabel* reading() const { return m_reading; }
    // One radio button a bit rate, in the order given.
    QList<QRadioButton*> bitRateButtons() const;
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* saveButton() const { return m_save; }

    // The display zooms the box offers, in percent; the box is hidden until there are some.
    void setZoomSteps(const QList<int>& percents);
    // Draws the window at `percent` % (100 at first): its text and the oscilloscope's text,
    // strips and lines, laid out again; the box shows the step. The window keeps its size: its
    // owner resizes it.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    QComboBox* zoomBox() const { return m_zoomBox; }

signals:
    // The user chose `percent` in the zoom box.
    void zoomRequested(int percent);
    void bitRateChanged(int bitsPerSecond);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateCounts();
    void updateLegend();
    void fillTable();
    void followCursor();
    // What dialogs are shown over: the window on the screen, the host's when this one is shown
    // scaled inside another (a dialog parented to this one would be drawn inside the host too).
    QWidget* dialogParent();

    QList<int> m_bitRates;
    QString m_heading;
    QLabel* m_headingLabel = nullptr;
    QLabel* m_counts = nullptr;
    QLabel* m_legend = nullptr;
    QHBoxLayout* m_tools = nullptr;
    QHBoxLayout* m_sidePanels = nullptr;
    QButtonGroup* m_rate = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_save = nullptr;
    // Where the last file was saved and in which format, offered again by the next dialog.
    QString m_savePath;
    QString m_saveFilter;
    TraceView* m_view = nullptr;
    QLabel* m_reading = nullptr;
    QTableWidget* m_table = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QLabel* m_zoomLabel = nullptr;
    int m_zoom = 100;
    // What the zoom scales, as they are at 100 %.
    QFont m_font;
    QFont m_headerFont;
    QList<std::pair<QBoxLayout*, QMargins>> m_margins;
    QList<std::pair<QBoxLayout*, int>> m_spacings;
    int m_rowHeight = 0;
};

} // namespace ui
