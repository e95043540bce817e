// The trace saved as files: the PNG is the view as shown at twice its pixels; the CSV rows are
// the trace's samples as a French spreadsheet reads them; the PDF lab sheet has its pages, its
// heading and its table; a file that cannot be written leaves nothing, or the old file, behind;
// and the window saves through the same writers without a dialog, its button in its place.

#include <QtTest>

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

#include "ui/trace/traceexport.h"
#include "ui/trace/traceview.h"
#include "ui/trace/tracewindow.h"

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

using Format = ui::TraceExport::Format;
Q_DECLARE_METATYPE(Format)

namespace {

// Twelve bits: five 0s, a stuff bit (1), then 1 0 1 1 1 1; two fields, the second with a name a
// spreadsheet must get quoted. Levels and wire names unlike a CAN bus's, so that nothing taken
// from elsewhere passes for them.
ui::Trace sample()
{
    ui::Trace t;
    const int levels[] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1};
    for (int i = 0; i < 12; ++i)
        t.bits.append({levels[i], i == 5, i < 6 ? 0 : 1});
    t.fields = {{"Donnée 1", "00", 0, 6, "00000[1]", "000001"}, {"Fin; \"B\"", "2F", 6, 6, "101111", "101111"}};
    t.levels[0] = {"dominant", 3.75, 1.25};
    t.levels[1] = {"récessif", 2.4, 2.6};
    t.wireNames[0] = "BUS+";
    t.wireNames[1] = "BUS−";
    t.frameEnd = 10;
    t.stuffCount = 1;
    return t;
}

// A frame of `fields` fields of three bits each: a table longer than one page.
ui::Trace longTrace(int fields)
{
    ui::Trace t = sample();
    t.bits.clear();
    t.fields.clear();
    for (int f = 0; f < fields; ++f) {
        QString bits;
        for (int b = 0; b < 3; ++b) {
            t.bits.append({(f + b) % 2, false, f});
            bits += QString::number((f + b) % 2);
        }
        t.fields.append({QStringLiteral("Champ n°%1").arg(f + 1), QString::number(f % 8), f * 3, 3, bits, bits});
    }
    t.frameEnd = int(t.bits.size());
    t.stuffCount = 0;
    return t;
}

ui::TraceExport::Sheet sheetOf(const ui::Trace& trace, bool blank)
{
    ui::TraceExport::Sheet sheet;
    sheet.title = QStringLiteral("Trame d'essai : identificateur 1A5");
    sheet.details = QStringLiteral("12 bits dans la trame");
    sheet.trace = trace;
    sheet.bitRate = 125000;
    sheet.date = QDate(2025, 3, 14);
    sheet.blankTable = blank;
    return sheet;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The page objects of a PDF (not the page tree, "/Type /Pages").
int pageCount(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(pdf).count(page));
}

// The text of a PDF as poppler's pdftotext reads it, or a null string without the tool.
QString pdfText(const QString& path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return QString();
    QProcess process;
    process.start(
        tool, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("(pdftotext failed)");
    // Lines joined (a long heading may be wrapped), ligatures as their letters.
    return QString::fromUtf8(process.readAllStandardOutput())
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"))
        .simplified();
}

// One CSV line split at the separators outside quotes, quotes undone.
QStringList csvFields(const QString& line)
{
    QStringList fields{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.last() += c;
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            fields.append(QString());
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// Whether `colour` is within three image pixels above or below the point (x, y), given in the
// view's coordinates, of an image at `ratio`.
bool drawnNear(const QImage& image, qreal ratio, double x, double y, QColor colour)
{
    for (int dy = -3; dy <= 3; ++dy) {
        const QPoint p(int(std::round(x * ratio)), int(std::round(y * ratio)) + dy);
        if (image.valid(p) && distance(image.pixelColor(p), colour) <= 24)
            return true;
    }
    return false;
}

int pixelsOf(const QImage& image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += distance(image.pixelColor(x, y), colour) <= 24 ? 1 : 0;
    }
    return n;
}

const QColor highColour(0xf2, 0xd3, 0x3c), lowColour(0x3c, 0xc8, 0xf0), differenceColour(0xe8, 0x70, 0xe0);

bool save(Format format, const QString& path, QString* error, ui::TraceView* view = nullptr)
{
    switch (format) {
    case Format::png: {
        ui::TraceView own;
        own.resize(400, 240);
        own.setTrace(sample());
        return ui::TraceExport::writePng(view ? *view : own, path, error);
    }
    case Format::csv: return ui::TraceExport::writeCsv(sample(), 500000, path, error);
    case Format::pdf: return ui::TraceExport::writePdf(sheetOf(sample(), false), path, error);
    }
    return false;
}

#ifdef Q_OS_LINUX
// Files of this process cannot grow beyond `bytes` while it lives, as on a full disk: writes
// past it fail (with the signal that would end the process ignored).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};
#endif

} // namespace

class TestTraceExport : public QObject
{
    Q_OBJECT
private slots:
    // The program speaks French, numbers and dates included (Application sets the default locale).
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French)); }
    void pngIsTheViewAsShownAtTwiceItsPixels();
    void csvRowsAreTheTraceForASpreadsheet_data();
    void csvRowsAreTheTraceForASpreadsheet();
    void csvFollowsABitsOwnVoltages();
    void pdfLabSheet_data();
    void pdfLabSheet();
    void unwritableTargetLeavesNoFile_data();
    void unwritableTargetLeavesNoFile();
    void failedReplacementKeepsTheOldFile_data();
    void failedReplacementKeepsTheOldFile();
    void formatAndSuffixFromTheDialog_data();
    void formatAndSuffixFromTheDialog();
    void windowSavesWithoutADialog();
    void aWindowWithoutAFrameSavesToo();
};

// Zoomed in and panned, with the cursor placed: the picture shows that view, not the whole
// frame, at 2 image pixels a pixel whatever the screen's scale.
void TestTraceExport::pngIsTheViewAsShownAtTwiceItsPixels()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ui::TraceView view;
    view.resize(640, 320);
    view.setTrace(sample());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setView(4 * view.bitTime(), 5 * view.bitTime()); // bits 5 to 9 (from 1)
    view.setCursorBit(6);

    const QString path = dir.filePath("vue.png");
    QString error;
    QVERIFY2(ui::TraceExport::writePng(view, path, &error), qPrintable(error));
    QImage image(path);
    QCOMPARE(image.format() == QImage::Format_Invalid, false);
    QCOMPARE(image.size(), QSize(1280, 640));
    image = image.convertToFormat(QImage::Format_RGB32);
    for (const QColor& colour : {highColour, lowColour, differenceColour})
        QVERIFY2(pixelsOf(image, colour) > 400, qPrintable(colour.name()));

    // Where the zoomed view puts the bits: bit 8 (index 7) dominant, bit 9 (index 8) recessive.
    const QRectF plot = view.plotRect();
    const double division = plot.height() / 8;
    const auto wireY = [&](double v) { return plot.top() + (4 - v) * division; };
    const auto middleOf = [&](int bit) { return view.xOfTime((bit + 0.5) * view.bitTime()); };
    QVERIFY(drawnNear(image, 2, middleOf(7), wireY(3.75), highColour));
    QVERIFY(drawnNear(image, 2, middleOf(7), wireY(1.25), lowColour));
    QVERIFY(!drawnNear(image, 2, middleOf(7), wireY(2.6), lowColour));
    QVERIFY(drawnNear(image, 2, middleOf(8), wireY(2.6), lowColour));
    QVERIFY(drawnNear(image, 2, middleOf(8), wireY(2.4), highColour));
    // The cursor's dashed line at the middle of bit 7 (index 6), in the strip above the plot.
    const QColor cursor(0x7c, 0xff, 0x7c);
    const auto cursorSeen = [&](const QImage& picture) {
        for (double y = 2; y < plot.top(); y += 0.5) {
            const QPoint p(int(std::round(middleOf(6) * 2)), int(y * 2));
            if (distance(picture.pixelColor(p), cursor) <= 24)
                return true;
        }
        return false;
    };
    QVERIFY(cursorSeen(image));
    // A copy for print may leave the cursor out.
    view.setCursorShown(false);
    QVERIFY(!cursorSeen(ui::TraceExport::picture(view)));
}

void TestTraceExport::csvRowsAreTheTraceForASpreadsheet_data()
{
    QTest::addColumn<int>("bitRate");
    QTest::addColumn<double>("bitTime");
    // Rows 2 (the end of bit 1) and 21 (the start of bit 11) as written.
    QTest::addColumn<QString>("row2");
    QTest::addColumn<QString>("row21");
    const QString end = ";3,75;1,25;2,5;1;Donnée 1";
    const QString start = ";2,4;2,6;-0,2;11;\"Fin; \"\"B\"\"\"";
    QTest::newRow("500 kbit/s") << 500000 << 2.0 << "2" + end << "20" + start;
    QTest::newRow("125 kbit/s") << 125000 << 8.0 << "8" + end << "80" + start;
    QTest::newRow("300 kbit/s") << 300000 << 1e6 / 300000 << "3,333" + end << "33,333" + start;
}

// Parsed back as a spreadsheet set to French would: two rows a bit, at its start and its end.
void TestTraceExport::csvRowsAreTheTraceForASpreadsheet()
{
    QFETCH(int, bitRate);
    QFETCH(double, bitTime);
    QFETCH(QString, row2);
    QFETCH(QString, row21);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("trame.csv");
    const ui::Trace trace = sample();
    QString error;
    QVERIFY2(ui::TraceExport::writeCsv(trace, bitRate, path, &error), qPrintable(error));

    const QByteArray data = contentOf(path);
    QVERIFY(data.startsWith("\xEF\xBB\xBF"));
    QStringList lines = QString::fromUtf8(data.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.takeLast(), QString()); // the last line ends too
    QCOMPARE(csvFields(lines.takeFirst()),
             (QStringList{"Temps (µs)", "BUS+ (V)", "BUS− (V)", "Différence BUS+ − BUS− (V)", "Bit", "Champ"}));
    QCOMPARE(lines.size(), 2 * trace.bits.size());

    const QLocale french(QLocale::French);
    for (int row = 0; row < lines.size(); ++row) {
        const QStringList fields = csvFields(lines[row]);
        QCOMPARE(fields.size(), 6);
        const int bit = row / 2;
        const ui::TraceLevel& level = trace.levels[trace.bits[bit].level];
        bool ok[4] = {};
        const double values[4] = {french.toDouble(fields[0], &ok[0]), french.toDouble(fields[1], &ok[1]),
                                  french.toDouble(fields[2], &ok[2]), french.toDouble(fields[3], &ok[3])};
        for (int c = 0; c < 4; ++c)
            QVERIFY2(ok[c], qPrintable(lines[row]));
        QVERIFY2(std::abs(values[0] - (bit + row % 2) * bitTime) < 1e-3, qPrintable(lines[row]));
        QCOMPARE(values[1], level.high);
        QCOMPARE(values[2], level.low);
        QVERIFY2(std::abs(values[3] - (level.high - level.low)) < 1e-9, qPrintable(lines[row]));
        QCOMPARE(fields[4], QString::number(bit + 1));
        QCOMPARE(fields[5], trace.fields[trace.bits[bit].field].name);
    }
    // Decimal commas and no group separators; a field with the separator or quotes in quotes.
    QCOMPARE(lines[1], row2);
    QCOMPARE(lines[20], row21);
}

// A bit with voltages of its own: a row at its start, where the bit before ended, and one at the
// end of each sample's share of it.
void TestTraceExport::csvFollowsABitsOwnVoltages()
{
    ui::Trace trace = sample();
    trace.samples.resize(trace.bits.size());
    trace.samples[1] = {{3.0, 3.5}, {2.0, 1.5}};
    QStringList lines = QString::fromUtf8(ui::TraceExport::csv(trace, 500000).mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 1 + 2 * trace.bits.size() + 1 + 1); // header, one more row, the empty end
    const ui::TraceLevel first = trace.levels[trace.bits[0].level];
    const auto fields = [&](int row) { return csvFields(lines[row]).mid(0, 5); };
    const QLocale french(QLocale::French);
    const auto n = [&](double v) { return french.toString(v, 'f', QLocale::FloatingPointShortest); };
    QCOMPARE(fields(3), (QStringList{"2", n(first.high), n(first.low), n(first.high - first.low), "2"}));
    QCOMPARE(fields(4), (QStringList{"3", "3", "2", "1", "2"}));
    QCOMPARE(fields(5), (QStringList{"4", "3,5", "1,5", "2", "2"}));
    // Bit 3 again at its level, from its start.
    QCOMPARE(fields(6)[0], QString("4"));
    QCOMPARE(fields(6)[4], QString("3"));
}

void TestTraceExport::pdfLabSheet_data()
{
    QTest::addColumn<int>("fields");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<bool>("onePage");
    QTest::newRow("two fields, filled") << 2 << false << true;
    QTest::newRow("two fields, blank") << 2 << true << true;
    QTest::newRow("a CAN frame's twenty fields, filled") << 20 << false << true;
    QTest::newRow("a CAN frame's twenty fields, blank") << 20 << true << true;
    QTest::newRow("a hundred fields, filled") << 100 << false << false;
    QTest::newRow("a hundred fields, blank") << 100 << true << false;
}

// One page when the table fits, more otherwise, every row on one of them once.
void TestTraceExport::pdfLabSheet()
{
    QFETCH(int, fields);
    QFETCH(bool, blank);
    QFETCH(bool, onePage);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("fiche.pdf");
    const ui::Trace trace = fields == 2 ? sample() : longTrace(fields);
    QString error;
    QVERIFY2(ui::TraceExport::writePdf(sheetOf(trace, blank), path, &error), qPrintable(error));
    const QByteArray pdf = contentOf(path);
    QVERIFY(pdf.startsWith("%PDF-"));
    const int pages = pageCount(pdf);
    if (onePage)
        QCOMPARE(pages, 1);
    else
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));

    const QString text = pdfText(path);
    if (text.isNull())
        QSKIP("pdftotext (poppler-utils) is not installed: the sheet's text is not checked");
    QVERIFY2(text.contains(QStringLiteral("Trame d'essai : identificateur 1A5")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("12 bits dans la trame")));
    QVERIFY(text.contains(QStringLiteral("125 kbit/s")));
    QVERIFY(text.contains(QStringLiteral("vendredi 14 mars 2025")));
    // The table, under the scope (whose field strip names the fields too).
    const QString header = QStringLiteral("Champ Bits Valeur Position");
    QVERIFY(text.contains(header));
    const QString table = text.mid(text.indexOf(header));
    for (int f = 0; f < trace.fields.size(); ++f) {
        // Every row once (a longer name holding this one aside), with its position.
        const QString name = trace.fields[f].name;
        int count = 0;
        for (qsizetype at = table.indexOf(name); at >= 0; at = table.indexOf(name, at + 1))
            count += at + name.size() < table.size() && table[at + name.size()].isDigit() ? 0 : 1;
        QVERIFY2(count == 1, qPrintable(name));
        QVERIFY2(table.contains(trace.fieldPosition(f)), qPrintable(trace.fieldPosition(f)));
    }
    // The bits and the values only when filled, and then on the name's row; a blank sheet's
    // scope does not give the values away either.
    QCOMPARE(table.contains(QStringLiteral("Donnée 1 00000[1] 00 bits 1 à 6")), fields == 2 && !blank);
    QCOMPARE(text.contains(QStringLiteral("2F")), fields == 2 && !blank);
    if (pages > 1) {
        for (int p = 1; p <= pages; ++p)
            QVERIFY(text.contains(QStringLiteral("Page %1 sur %2").arg(p).arg(pages)));
    } else {
        QVERIFY(!text.contains(QStringLiteral("Page 1 sur")));
    }
}

void TestTraceExport::unwritableTargetLeavesNoFile_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<bool>("parentIsAFile");
    for (Format format : {Format::png, Format::csv, Format::pdf}) {
        const QString name = ui::TraceExport::suffix(format);
        QTest::newRow(qPrintable(name + ", missing folder")) << format << false;
        QTest::newRow(qPrintable(name + ", folder is a file")) << format << true;
    }
}

// Root writes anywhere: a folder that is not there, or is a file, is what no one can write in.
void TestTraceExport::unwritableTargetLeavesNoFile()
{
    QFETCH(Format, format);
    QFETCH(bool, parentIsAFile);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString parent = dir.filePath("dossier");
    if (parentIsAFile)
        QVERIFY(writeFile(parent, "pas un dossier"));
    const QString path = parent + "/trame." + ui::TraceExport::suffix(format);
    QString error;
    QVERIFY(!save(format, path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             parentIsAFile ? QStringList{"dossier"} : QStringList{});
    if (parentIsAFile)
        QCOMPARE(contentOf(parent), QByteArray("pas un dossier"));
}

void TestTraceExport::failedReplacementKeepsTheOldFile_data()
{
    QTest::addColumn<Format>("format");
    for (Format format : {Format::png, Format::csv, Format::pdf})
        QTest::newRow(qPrintable(ui::TraceExport::suffix(format))) << format;
}

// The disk fills up while the new file is written: the one already there keeps its content,
// and no part of the new one is left beside it.
void TestTraceExport::failedReplacementKeepsTheOldFile()
{
#ifdef Q_OS_LINUX
    QFETCH(Format, format);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("trame." + ui::TraceExport::suffix(format));
    const QByteArray old = "le fichier d'avant, qui doit rester";
    QVERIFY(writeFile(path, old));
    QString error;
    {
        FileSizeLimit limit(64); // under the smallest of the three files (the CSV, about 1 kB)
        QVERIFY(limit.isSet());
        QVERIFY(!save(format, path, &error));
    }
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QCOMPARE(contentOf(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QFileInfo(path).fileName()});
    // With room again, the same call replaces it.
    QVERIFY2(save(format, path, &error), qPrintable(error));
    QVERIFY(contentOf(path) != old);
#else
    QSKIP("A file size limit of the process is how a full disk is made here (Linux only)");
#endif
}

void TestTraceExport::formatAndSuffixFromTheDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Format>("format");
    QTest::newRow("no suffix, PNG") << "/d/trame" << 0 << "/d/trame.png" << Format::png;
    QTest::newRow("no suffix, CSV") << "/d/trame" << 1 << "/d/trame.csv" << Format::csv;
    QTest::newRow("no suffix, PDF") << "/d/trame" << 2 << "/d/trame.pdf" << Format::pdf;
    QTest::newRow("a dot in the folder") << "/d/tp.v2/trame" << 2 << "/d/tp.v2/trame.pdf" << Format::pdf;
    QTest::newRow("a final dot") << "/d/trame." << 1 << "/d/trame.csv" << Format::csv;
    QTest::newRow("its own suffix") << "/d/trame.csv" << 1 << "/d/trame.csv" << Format::csv;
    QTest::newRow("another format's suffix") << "/d/Trame.PDF" << 0 << "/d/Trame.PDF" << Format::pdf;
    QTest::newRow("a suffix of none") << "/d/mesures.txt" << 1 << "/d/mesures.txt" << Format::csv;
    QTest::newRow("no filter named") << "/d/trame" << -1 << "/d/trame.png" << Format::png;
}

void TestTraceExport::formatAndSuffixFromTheDialog()
{
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, path);
    QFETCH(Format, format);
    const QStringList filters = ui::TraceExport::filters();
    QCOMPARE(filters.size(), 3);
    QVERIFY(filters[0].endsWith("(*.png)") && filters[1].endsWith("(*.csv)") && filters[2].endsWith("(*.pdf)"));
    QString result = typed;
    QCOMPARE(ui::TraceExport::resolve(&result, ui::TraceExport::filters().value(filter)), format);
    QCOMPARE(result, path);
}

// The window's button sits after "Copier" and is reached after it with Tab; saving takes the
// window's own view, bit rate, heading and counts.
void TestTraceExport::windowSavesWithoutADialog()
{
    ui::TraceWindow window({125000, 250000, 500000});
    window.setTrace(sample(), QStringLiteral("Trame d'essai : identificateur 1A5"));
    window.setBitRate(125000);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QPushButton* save = window.saveButton();
    QVERIFY(save->text().contains(QStringLiteral("&E")));
    QVERIFY(!save->toolTip().isEmpty());
    QVERIFY(!save->accessibleDescription().isEmpty());
    QCOMPARE(save->y(), window.copyButton()->y());
    QVERIFY(save->x() > window.copyButton()->x());
    QWidget* next = window.copyButton()->nextInFocusChain();
    while (next->focusPolicy() == Qt::NoFocus)
        next = next->nextInFocusChain();
    QCOMPARE(next, save);
    next = save->nextInFocusChain();
    while (next->focusPolicy() == Qt::NoFocus)
        next = next->nextInFocusChain();
    QCOMPARE(next, window.view());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString error;
    QVERIFY2(window.saveTo(dir.filePath("a.png"), Format::png, &error), qPrintable(error));
    QCOMPARE(QImage(dir.filePath("a.png")).size(), window.view()->size() * 2);
    QVERIFY2(window.saveTo(dir.filePath("a.csv"), Format::csv, &error), qPrintable(error));
    QCOMPARE(contentOf(dir.filePath("a.csv")), ui::TraceExport::csv(sample(), 125000));
    QVERIFY2(window.saveTo(dir.filePath("a.pdf"), Format::pdf, &error), qPrintable(error));
    QCOMPARE(pageCount(contentOf(dir.filePath("a.pdf"))), 1);
    QVERIFY(!window.saveTo(dir.filePath("absent/a.pdf"), Format::pdf, &error));
    QVERIFY(error.contains(QStringLiteral("absent")));

    const QString text = pdfText(dir.filePath("a.pdf"));
    if (text.isNull())
        QSKIP("pdftotext (poppler-utils) is not installed: the sheet's text is not checked");
    QVERIFY2(text.contains(QStringLiteral("Trame d'essai : identificateur 1A5")), qPrintable(text));
    QVERIFY(text.contains(window.countsText().simplified()));
    QVERIFY(text.contains(QLocale(QLocale::French).toString(QDate::currentDate(), QLocale::LongFormat)));
    QVERIFY(text.contains(QStringLiteral("00000[1]"))); // the table filled
}

// Before any frame is given: each file is written, with nothing in it to show.
void TestTraceExport::aWindowWithoutAFrameSavesToo()
{
    ui::TraceWindow window({500000});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString error;
    QVERIFY2(window.saveTo(dir.filePath("a.png"), Format::png, &error), qPrintable(error));
    QCOMPARE(QImage(dir.filePath("a.png")).size(), window.view()->size() * 2);
    QVERIFY2(window.saveTo(dir.filePath("a.csv"), Format::csv, &error), qPrintable(error));
    QCOMPARE(QString::fromUtf8(contentOf(dir.filePath("a.csv"))).count(QStringLiteral("\r\n")), 1); // the header
    QVERIFY2(window.saveTo(dir.filePath("a.pdf"), Format::pdf, &error), qPrintable(error));
    QCOMPARE(pageCount(contentOf(dir.filePath("a.pdf"))), 1);
}

QTEST_MAIN(TestTraceExport)
#include "tst_traceexport.moc"
