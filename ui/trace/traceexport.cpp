#include "ui/trace/traceexport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

#include "ui/trace/traceview.h"

namespace ui {

namespace {

constexpr TraceExport::Format formats[] = {TraceExport::Format::png, TraceExport::Format::csv,
                                           TraceExport::Format::pdf};

// Writes through a QSaveFile: `write` fills it, and the file takes its name only when that
// succeeded and the whole of it reached the disk.
bool saveAtomically(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error)
{
    QSaveFile file(path);
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
    } else if (!write(file)) {
        reason = file.error() != QFileDevice::NoError ? file.errorString()
                                                      : TraceExport::tr("les données n'ont pas pu être produites");
        file.cancelWriting();
    } else if (!file.flush() || !file.commit()) {
        // (The explicit flush: a failure of the last buffered write inside commit() is not
        // reported by every Qt version.)
        reason = file.errorString();
    } else {
        return true;
    }
    if (error) {
        *error = TraceExport::tr("Le fichier « %1 » n'a pas pu être enregistré : %2.")
                     .arg(QDir::toNativeSeparators(path), reason);
    }
    return false;
}

// A spreadsheet field, quoted when it holds the separator, a quote, a line break or edge spaces.
QString csvField(const QString& text)
{
    const bool quote = text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
        || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The lab sheet on an A4 page, in the PDF writer's device pixels.
class LabSheet
{
public:
    LabSheet(QPdfWriter& writer, const TraceExport::Sheet& sheet)
        : m_writer(writer)
        , m_sheet(sheet)
        , m_mm(writer.resolution() / 25.4)
    {
        m_text = QFont();
        m_text.setPointSizeF(10);
        m_title = m_text;
        m_title.setPointSizeF(15);
        m_title.setBold(true);
        m_bold = m_text;
        m_bold.setBold(true);
        m_bits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        m_bits.setPointSizeF(9.5);

        // On a blank sheet the scope's field strip names the fields without giving their values
        // away.
        Trace shown = m_sheet.trace;
        if (m_sheet.blankTable) {
            for (TraceField& field : shown.fields)
                field.value.clear();
        }
        m_view.setBitRate(m_sheet.bitRate);
        m_view.setTrace(shown);
        m_view.setMask(m_sheet.mask);
        m_view.setCursorShown(false);
        // The whole frame, as narrow as leaves every bit room for its digit: the page's width
        // then makes the scope's text as large as it can be. Its height on paper is the same
        // for every frame.
        m_view.resize(minimumViewWidth, 400);
        const double bits = double(shown.bits.size());
        const int wider = int(std::ceil(pixelsABit * bits - m_view.plotRect().width()));
        const int viewWidth = m_view.width() + std::max(0, wider);
        m_view.resize(viewWidth, int(std::round(scopeHeight * m_mm / viewScale(pageWidth()))));
        m_view.showAll();
    }

    void paint()
    {
        QPainter painter(&m_writer);
        const QRectF page(QPointF(0, 0), m_writer.pageLayout().paintRectPixels(m_writer.resolution()).size());
        const QList<QList<int>> pages = paginate(page.height());
        for (int p = 0; p < pages.size(); ++p) {
            if (p > 0)
                m_writer.newPage();
            double y = p == 0 ? paintTop(painter, page.width()) : 0;
            y = paintTable(painter, page.width(), y, pages[p]);
            if (pages.size() > 1) {
                painter.setFont(m_text);
                painter.setPen(Qt::black);
                painter.drawText(QRectF(0, page.height() - footerHeight(), page.width(), footerHeight()),
                                 Qt::AlignRight | Qt::AlignBottom,
                                 TraceExport::tr("Page %1 sur %2").arg(p + 1).arg(pages.size()));
            }
        }
    }

private:
    // The scope in its own pixels, and its height on paper in millimetres.
    static constexpr int minimumViewWidth = 900;
    static constexpr double pixelsABit = 10;
    static constexpr double scopeHeight = 58;

    double pageWidth() const { return m_writer.pageLayout().paintRectPixels(m_writer.resolution()).width(); }
    double viewScale(double width) const { return width / m_view.width(); }

    double textHeight(const QFont& font, const QString& text, double width) const
    {
        const QFontMetricsF metrics(font, &m_writer);
        return metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
    }

    double footerHeight() const { return QFontMetricsF(m_text, &m_writer).height() + 2 * m_mm; }
    double rowHeight() const
    {
        const double text =
            std::max(QFontMetricsF(m_text, &m_writer).height(), QFontMetricsF(m_bits, &m_writer).height());
        // A blank row is as tall as a line of a school exercise book's.
        return m_sheet.blankTable ? std::max(7.5 * m_mm, text + 2 * m_mm) : text + 2 * m_mm;
    }
    double headerHeight() const { return QFontMetricsF(m_bold, &m_writer).height() + 2 * m_mm; }

    QStringList infoLines() const
    {
        const QLocale locale;
        QStringList lines;
        if (!m_sheet.details.isEmpty())
            lines << m_sheet.details;
        lines << TraceExport::tr("Débit : %1 kbit/s. Date : %2.")
                     .arg(locale.toString(m_sheet.bitRate / 1000.0, 'f', QLocale::FloatingPointShortest),
                          locale.toString(m_sheet.date, QLocale::LongFormat));
        lines << TraceExport::tr("Nom : ______________________________   Classe : ____________");
        return lines;
    }

    // Everything above the table, as drawn on the first page; returns where the table starts.
    double paintTop(QPainter& painter, double width)
    {
        double y = 0;
        painter.setPen(Qt::black);
        painter.setFont(m_title);
        const double titleHeight = textHeight(m_title, m_sheet.title, width);
        painter.drawText(QRectF(0, y, width, titleHeight), Qt::TextWordWrap, m_sheet.title);
        y += titleHeight + 2 * m_mm;
        painter.setFont(m_text);
        for (const QString& line : infoLines()) {
            const double h = textHeight(m_text, line, width);
            painter.drawText(QRectF(0, y, width, h), Qt::TextWordWrap, line);
            y += h + 1.5 * m_mm;
        }
        y += 2 * m_mm;

        // The scope's own painting, scaled to the page's width.
        const double scale = viewScale(width);
        painter.save();
        painter.translate(0, y);
        painter.scale(scale, scale);
        m_view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.restore();
        y += m_view.height() * scale + 1.5 * m_mm;
        painter.setFont(m_text);
        const QString caption = TraceExport::tr("Les bits de bourrage sont surlignés en orange.");
        const double h = textHeight(m_text, caption, width);
        painter.drawText(QRectF(0, y, width, h), Qt::TextWordWrap, caption);
        y += h + 5 * m_mm;
        return y;
    }

    double topHeight(double width) const
    {
        double y = textHeight(m_title, m_sheet.title, width) + 2 * m_mm;
        for (const QString& line : infoLines())
            y += textHeight(m_text, line, width) + 1.5 * m_mm;
        y += 2 * m_mm + m_view.height() * viewScale(width) + 1.5 * m_mm;
        y += textHeight(m_text, TraceExport::tr("Les bits de bourrage sont surlignés en orange."), width) + 5 * m_mm;
        return y;
    }

    // The rows on each page: the first page under the title and the trace, the others from
    // their top, each with the table's header row.
    QList<QList<int>> paginate(double pageHeight) const
    {
        const double width = pageWidth();
        const int rows = int(m_sheet.trace.fields.size());
        const double row = rowHeight();
        // Room for a page footer is kept on every page: whether there is more than one page is
        // known only at the end.
        const double bottom = pageHeight - footerHeight();
        QList<QList<int>> pages{{}};
        double y = topHeight(width) + headerHeight();
        for (int r = 0; r < rows; ++r) {
            if (y + row > bottom && !pages.last().isEmpty()) {
                pages.append(QList<int>());
                y = headerHeight();
            }
            pages.last().append(r);
            y += row;
        }
        return pages;
    }

    double paintTable(QPainter& painter, double width, double y, const QList<int>& rows)
    {
        if (rows.isEmpty())
            return y;
        const Trace& t = m_sheet.trace;
        const double columns[] = {0, 0.27 * width, 0.63 * width, 0.78 * width, width};
        const QStringList header{TraceExport::tr("Champ"), TraceExport::tr("Bits"), TraceExport::tr("Valeur"),
                                 TraceExport::tr("Position")};
        const double pad = 1.5 * m_mm;
        const auto cell = [&](int c, double top, double h) {
            return QRectF(columns[c], top, columns[c + 1] - columns[c], h).adjusted(pad, 0, -pad, 0);
        };
        painter.setPen(QPen(Qt::black, 0.25 * m_mm));
        painter.fillRect(QRectF(0, y, width, headerHeight()), QColor(0xe4, 0xe8, 0xec));
        painter.setFont(m_bold);
        for (int c = 0; c < 4; ++c)
            painter.drawText(cell(c, y, headerHeight()), Qt::AlignLeft | Qt::AlignVCenter, header[c]);
        const double top = y;
        y += headerHeight();
        const double row = rowHeight();
        for (int r : rows) {
            const TraceField& f = t.fields[r];
            const QString value = m_sheet.mask.hidesValue(r) ? QStringLiteral("?") : f.value;
            const QString texts[] = {f.name, m_sheet.blankTable ? QString() : t.fieldBits(r, m_sheet.mask),
                                     m_sheet.blankTable ? QString() : value, t.fieldPosition(r)};
            for (int c = 0; c < 4; ++c) {
                painter.setFont(c == 1 ? m_bits : m_text);
                const QRectF box = cell(c, y, row);
                const QFontMetricsF metrics(painter.font(), &m_writer);
                painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                                 metrics.elidedText(texts[c], Qt::ElideRight, box.width()));
            }
            y += row;
            painter.drawLine(QPointF(0, y), QPointF(width, y));
        }
        painter.drawLine(QPointF(0, top + headerHeight()), QPointF(width, top + headerHeight()));
        painter.drawRect(QRectF(0, top, width, y - top));
        for (int c = 1; c < 4; ++c)
            painter.drawLine(QPointF(columns[c], top), QPointF(columns[c], y));
        return y;
    }

    QPdfWriter& m_writer;
    const TraceExport::Sheet& m_sheet;
    double m_mm = 1; // device pixels a millimetre
    QFont m_text;
    QFont m_title;
    QFont m_bold;
    QFont m_bits;
    TraceView m_view;
};

} // namespace

QStringList TraceExport::filters()
{
    return {tr("Image PNG (*.png)"), tr("Tableau CSV pour tableur, séparateur point-virgule (*.csv)"),
            tr("Fiche de TP PDF (*.pdf)")};
}

QString TraceExport::suffix(Format format)
{
    switch (format) {
    case Format::png: return QStringLiteral("png");
    case Format::csv: return QStringLiteral("csv");
    case Format::pdf: return QStringLiteral("pdf");
    }
    return QString();
}

TraceExport::Format TraceExport::resolve(QString* path, const QString& selectedFilter)
{
    const QString typed = QFileInfo(*path).suffix().toLower();
    for (Format f : formats) {
        if (typed == suffix(f))
            return f;
    }
    const QStringList all = filters();
    const qsizetype index = all.indexOf(selectedFilter);
    const Format format = index >= 0 ? formats[index] : Format::png;
    if (typed.isEmpty() && !path->isEmpty()) {
        if (!path->endsWith(QLatin1Char('.')))
            *path += QLatin1Char('.');
        *path += suffix(format);
    }
    return format;
}

QImage TraceExport::picture(QWidget& view, qreal ratio)
{
    QImage image(view.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(view.palette().color(view.backgroundRole()));
    view.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

QByteArray TraceExport::csv(const Trace& trace, int bitRate)
{
    // The file's own format, whatever the program's language: the decimal comma goes with the
    // ';' between fields. "1 040" with a group separator would be read as text.
    QLocale french(QLocale::French);
    french.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto number = [&french](double v) {
        // Rounded to the nanosecond and the millivolt, and written as short as that allows.
        // (Adding 0 turns a -0 into 0.)
        return french.toString(std::round(v * 1000) / 1000 + 0.0, 'f', QLocale::FloatingPointShortest);
    };
    const QString h = trace.wireNames[0];
    const QString l = trace.wireNames[1];
    QStringList header{tr("Temps (µs)"),    tr("%1 (V)").arg(h),
                       tr("%1 (V)").arg(l), tr("Différence %1 − %2 (V)").arg(h, l),
                       tr("Bit"),           tr("Champ")};
    for (QString& name : header)
        name = csvField(name);
    QStringList lines{header.join(QLatin1Char(';'))};
    const double bitTime = bitRate > 0 ? 1e6 / bitRate : 0;
    for (int i = 0; i < trace.bits.size(); ++i) {
        const TraceBit& b = trace.bits[i];
        const QString field = trace.fields.value(b.field).name;
        const auto row = [&](double t, double high, double low) {
            lines << QStringList{number(t),          number(high),           number(low),
                                 number(high - low), QString::number(i + 1), csvField(field)}
                         .join(QLatin1Char(';'));
        };
        if (!trace.hasSamples(i)) {
            const TraceLevel& level = trace.levels[b.level ? 1 : 0];
            for (double t : {i * bitTime, (i + 1) * bitTime})
                row(t, level.high, level.low);
            continue;
        }
        // A bit with voltages of its own starts where the bit before it ended, then passes
        // through its samples.
        const TraceLevel start = trace.levelAt(i > 0 ? i - 1 : i, i > 0 ? 1 : 0);
        row(i * bitTime, start.high, start.low);
        const TraceSamples& samples = trace.samples[i];
        const qsizetype count = samples.high.size();
        for (qsizetype k = 0; k < count; ++k)
            row((i + double(k + 1) / count) * bitTime, samples.high[k], samples.low[k]);
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

bool TraceExport::writePng(QWidget& view, const QString& path, QString* error)
{
    // Encoded in memory first: a write that fails inside the PNG encoder (a full disk) makes it
    // abandon its buffers, while a failed write of finished bytes loses nothing.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !picture(view).save(&buffer, "PNG")) {
        if (error) {
            *error = tr("Le fichier « %1 » n'a pas pu être enregistré : %2.")
                         .arg(QDir::toNativeSeparators(path), tr("les données n'ont pas pu être produites"));
        }
        return false;
    }
    return saveAtomically(
        path, [&png](QIODevice& file) { return file.write(png) == png.size(); }, error);
}

bool TraceExport::writeCsv(const Trace& trace, int bitRate, const QString& path, QString* error)
{
    const QByteArray data = csv(trace, bitRate);
    return saveAtomically(
        path, [&data](QIODevice& file) { return file.write(data) == data.size(); }, error);
}

bool TraceExport::writePdf(const Sheet& sheet, const QString& path, QString* error)
{
    return saveAtomically(
        path,
        [&sheet](QIODevice& file) {
            QPdfWriter writer(&file);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                             QPageLayout::Millimeter));
            writer.setResolution(600);
            writer.setTitle(sheet.title);
            LabSheet(writer, sheet).paint();
            return true;
        },
        error);
}

} // namespace ui
