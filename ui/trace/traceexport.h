#pragma once
// Saves a frame's trace as files a teacher puts on a worksheet:
//
// - PNG: an oscilloscope view exactly as it is shown (its zoom, its pan, its cursor), rendered by
//   the view itself at two image pixels a device-independent pixel, sharp enough to print.
// - CSV, as a spreadsheet set to French opens it: `;` between fields, a decimal comma, UTF-8 with
//   a byte-order mark (else a spreadsheet on Windows reads the accents as another code page), a
//   header row, then two rows a bit: one at its start and one at its end, both at the bit's
//   level. The end of a bit is the same instant as the start of the next, so an XY chart with
//   straight lines draws the vertical edges a scope shows, not ramps across the bits. A bit with
//   voltages of its own (Trace::samples) has a row at its start, where the bit before it ended,
//   and one at the end of each sample's share of it. Columns: time (µs), the two wires (V), their
//   difference (V), the bit (from 1), its field.
// - PDF: an A4 lab sheet made without a print dialog: the title, the bit rate and the date, the
//   whole frame drawn across the page by a view of its own, and the field table, filled or with
//   blank boxes for the students to fill; on as many pages as the table needs.
//
// Every file is written through QSaveFile: the new file takes the name only once it is whole,
// so a failure (a missing folder, a full disk) leaves a file of that name as it was, or none.
// The failure comes back as a French sentence naming the file and the system's reason.

#include <QCoreApplication>
#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>

#include "ui/trace/trace.h"

class QWidget;

namespace ui {

class TraceExport
{
    Q_DECLARE_TR_FUNCTIONS(ui::TraceExport)

public:
    enum class Format { png, csv, pdf };

    // What the lab sheet shows.
    struct Sheet {
        QString title;
        QString details; // a line under the title, e.g. the bit counts
        Trace trace;
        int bitRate = 500000; // bit/s
        QDate date;
        // Bits and values left as empty boxes for the students to fill; names and positions kept.
        bool blankTable = false;
        // What the scope and the details keep from the students, as in the window.
        TraceMask mask;
    };

    // The save dialog's filter for each format, in the order of Format: "Image PNG (*.png)".
    static QStringList filters();
    static QString suffix(Format format); // "png"
    // The format to write and the path to write it to, for what a save dialog returned: the format
    // of the typed suffix when it is one of these, else that of the chosen filter, whose suffix is
    // then added to a name that has none.
    static Format resolve(QString* path, const QString& selectedFilter);

    // The widget as drawn now, at `ratio` image pixels a device-independent pixel.
    static QImage picture(QWidget& view, qreal ratio = 2);
    static QByteArray csv(const Trace& trace, int bitRate);

    // Each returns false with `error` set (when given) if the file could not be written whole.
    static bool writePng(QWidget& view, const QString& path, QString* error);
    static bool writeCsv(const Trace& trace, int bitRate, const QString& path, QString* error);
    // (The sheet's scope is a TraceView: a QApplication must exist.)
    static bool writePdf(const Sheet& sheet, const QString& path, QString* error);
};

} // namespace ui
