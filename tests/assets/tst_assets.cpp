// The window's pictures as a caller gets them: loaded from the resource that linking `assets`
// registers (this executable never initialises it by hand), at their exact sizes and format,
// with the pixel facts the widgets and the scene rely on.

#include "assets/pictures.h"
#include "tests/common/imagecompare.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainterPath>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

QImage load(const char* path) { return QImage(QString::fromLatin1(path)); }

QString hex(QRgb c) { return QStringLiteral("%1").arg(c & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper(); }

bool isDark(QRgb c) { return qAlpha(c) == 255 && qMax(qRed(c), qMax(qGreen(c), qBlue(c))) < 64; }

int brightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

bool allOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 255)
                return false;
        }
    }
    return true;
}

// Row y of the band gradient, worked out independently of the generator: a straight line in
// each channel from C3E4EA (row 0) to 4FAFC4 (row 139).
QRgb expectedBandRow(int y)
{
    const auto channel = [y](int top, int bottom) { return int(std::lround(top + (bottom - top) * y / 139.0)); };
    return qRgb(channel(0xC3, 0x4F), channel(0xE4, 0xAF), channel(0xEA, 0xC4));
}

// How much lighter than the plain gradient a pixel of the bottom background is.
int lift(const QImage& image, int x, int y) { return brightness(image.pixel(x, y)) - brightness(expectedBandRow(y)); }

} // namespace

class TestAssets : public QObject
{
    Q_OBJECT

private slots:
    void pictureFormat_data();
    void pictureFormat();
    void topBackgroundRows_data();
    void topBackgroundRows();
    void topBackgroundEveryRowOneColour();
    void bottomBackgroundStripes();
    void switchStripPixels_data();
    void switchStripPixels();
    void switchStripShading();
    void tellTales_data();
    void tellTales();
    void resetButton();
    void instrumentCluster();
    void twiceTheSizeShowsTheSamePicture_data();
    void twiceTheSizeShowsTheSamePicture();
    void generatorReproducesCommittedPictures_data();
    void generatorReproducesCommittedPictures();

private:
    // The folder where assetgen drew every picture, run once for all rows; empty if it failed.
    QString generated();

    QTemporaryDir m_generatedFolder;
    bool m_generatorRan = false;
    QString m_generatorError;
};

void TestAssets::pictureFormat_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("fondbas") << QString(assets::fondbas) << QSize(1024, 140);
    QTest::newRow("fondhaut") << QString(assets::fondhaut) << QSize(1024, 140);
    QTest::newRow("fondcurseur") << QString(assets::fondcurseur) << QSize(250, 40);
    QTest::newRow("boutonvolant") << QString(assets::boutonvolant) << QSize(123, 46);
    QTest::newRow("temoinveilleuse") << QString(assets::temoinveilleuse) << QSize(80, 80);
    QTest::newRow("temoincroisement") << QString(assets::temoincroisement) << QSize(80, 80);
    QTest::newRow("temoinroute") << QString(assets::temoinroute) << QSize(80, 80);
    QTest::newRow("tableaudebord") << QString(assets::tableaudebord) << QSize(600, 242);
    QTest::newRow("fondbas@2x") << QString(assets::fondbas2x) << QSize(2048, 280);
    QTest::newRow("fondhaut@2x") << QString(assets::fondhaut2x) << QSize(2048, 280);
    QTest::newRow("fondcurseur@2x") << QString(assets::fondcurseur2x) << QSize(500, 80);
    QTest::newRow("boutonvolant@2x") << QString(assets::boutonvolant2x) << QSize(246, 92);
    QTest::newRow("temoinveilleuse@2x") << QString(assets::temoinveilleuse2x) << QSize(160, 160);
    QTest::newRow("temoincroisement@2x") << QString(assets::temoincroisement2x) << QSize(160, 160);
    QTest::newRow("temoinroute@2x") << QString(assets::temoinroute2x) << QSize(160, 160);
}

void TestAssets::pictureFormat()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path + " is not in the resource"));
    const QByteArray png = file.readAll();
    // PNG signature, then IHDR: width, height, bit depth, colour type (6 = RGBA).
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(int(quint8(png.at(24))), 8);
    QCOMPARE(int(quint8(png.at(25))), 6);

    const QImage image = QImage::fromData(png, "png");
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), QImage::Format_ARGB32);
}

void TestAssets::topBackgroundRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("top") << 0 << qRgb(0xC3, 0xE4, 0xEA);
    QTest::newRow("last seen row of the top band") << 49 << qRgb(0x9A, 0xD1, 0xDD);
    QTest::newRow("bottom") << 139 << qRgb(0x4F, 0xAF, 0xC4);
}

void TestAssets::topBackgroundRows()
{
    QFETCH(int, row);
    QFETCH(QRgb, colour);
    const QImage image = load(assets::fondhaut);
    for (const int x : {0, 511, 1023})
        QCOMPARE(hex(image.pixel(x, row)), hex(colour));
    QCOMPARE(qAlpha(image.pixel(0, row)), 255);
}

void TestAssets::topBackgroundEveryRowOneColour()
{
    const QImage image = load(assets::fondhaut);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb row = image.pixel(0, y);
        QCOMPARE(hex(row), hex(expectedBandRow(y)));
        QCOMPARE(qAlpha(row), 255);
        for (int x = 1; x < image.width(); ++x) {
            if (image.pixel(x, y) != row)
                QFAIL(qPrintable(QStringLiteral("row %1 changes colour at x %2").arg(y).arg(x)));
        }
    }
}

void TestAssets::bottomBackgroundStripes()
{
    const QImage image = load(assets::fondbas);
    QVERIFY(allOpaque(image));

    for (int y = 0; y < image.height(); ++y) {
        int least = 255 * 3;
        int most = -255 * 3;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const QRgb base = expectedBandRow(y);
            // Stripes only ever lighten the gradient.
            QVERIFY2(qRed(pixel) >= qRed(base) && qGreen(pixel) >= qGreen(base) && qBlue(pixel) >= qBlue(base),
                     qPrintable(QStringLiteral("(%1, %2) is darker than the gradient").arg(x).arg(y)));
            least = qMin(least, lift(image, x, y));
            most = qMax(most, lift(image, x, y));
        }
        // Between the stripes the plain gradient shows; every row crosses stripes that go a
        // visible part of the way to white.
        QCOMPARE(least, 0);
        const int roomToWhite = 3 * 255 - brightness(expectedBandRow(y));
        QVERIFY2(most * 100 >= 15 * roomToWhite, qPrintable(QStringLiteral("row %1 has no visible stripe").arg(y)));
    }

    // A stripe keeps its lightness one step right and one row up: the stripes rise from lower
    // left to upper right. The last column continues into the first one, so the picture repeats
    // across a wider band without a seam.
    for (int y = 1; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int next = (x + 1) % image.width();
            const int step = std::abs(lift(image, x, y) - lift(image, next, y - 1));
            if (step > 3) {
                QFAIL(qPrintable(
                    QStringLiteral("stripe breaks between (%1, %2) and (%3, %4)").arg(x).arg(y).arg(next).arg(y - 1)));
            }
        }
    }
}

namespace {

enum class StripPart { Tick, Exact, Strip };

} // namespace

Q_DECLARE_METATYPE(StripPart)

void TestAssets::switchStripPixels_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<StripPart>("part");
    QTest::addColumn<QRgb>("colour");

    const QRgb cream = qRgb(0xFF, 0xFF, 0xBF);
    const QRgb yellow = qRgb(0xFF, 0xFF, 0x00);

    // Each tick is 4 px wide over rows 20 ... 36; just outside it the strip or a segment shows.
    for (const int left : {5, 85, 165, 241}) {
        for (const QPoint p : {QPoint(left, 20), QPoint(left + 3, 20), QPoint(left, 36), QPoint(left + 3, 36)}) {
            QTest::addRow("tick (%d, %d)", p.x(), p.y()) << p.x() << p.y() << StripPart::Tick << 0u;
        }
        QTest::addRow("above tick %d", left) << left << 19 << StripPart::Strip << 0u;
        QTest::addRow("below tick %d", left) << left + 3 << 37 << StripPart::Strip << 0u;
        QTest::addRow("left of tick %d", left) << left - 1 << 24 << StripPart::Strip << 0u;
        QTest::addRow("right of tick %d", left) << left + 4 << 24 << StripPart::Strip << 0u;
    }

    QTest::newRow("first segment, left end") << 9 << 27 << StripPart::Exact << cream;
    QTest::newRow("first segment, right end") << 84 << 36 << StripPart::Exact << cream;
    QTest::newRow("middle segment, left end") << 89 << 30 << StripPart::Exact << cream;
    QTest::newRow("middle segment before the turn") << 128 << 31 << StripPart::Exact << cream;
    QTest::newRow("middle segment after the turn") << 137 << 31 << StripPart::Exact << yellow;
    QTest::newRow("middle segment, right end") << 164 << 36 << StripPart::Exact << yellow;
    QTest::newRow("last segment, left end") << 169 << 27 << StripPart::Exact << yellow;
    QTest::newRow("last segment, right end") << 240 << 36 << StripPart::Exact << yellow;
    QTest::newRow("above the segments") << 40 << 26 << StripPart::Strip << 0u;
    QTest::newRow("below the segments") << 200 << 37 << StripPart::Strip << 0u;
    QTest::newRow("under the slider") << 120 << 10 << StripPart::Strip << 0u;
}

void TestAssets::switchStripPixels()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(StripPart, part);
    QFETCH(QRgb, colour);

    const QImage image = load(assets::fondcurseur);
    const QRgb pixel = image.pixel(x, y);
    QCOMPARE(qAlpha(pixel), 255);
    switch (part) {
    case StripPart::Tick: QVERIFY2(isDark(pixel), qPrintable(hex(pixel))); break;
    case StripPart::Exact: QCOMPARE(hex(pixel), hex(colour)); break;
    case StripPart::Strip:
        QVERIFY2(qBlue(pixel) > qRed(pixel) && qBlue(pixel) > qGreen(pixel) && !isDark(pixel), qPrintable(hex(pixel)));
        break;
    }
}

void TestAssets::switchStripShading()
{
    const QImage image = load(assets::fondcurseur);
    QVERIFY(allOpaque(image));

    // Light at the top, dark at the bottom, in a column clear of ticks and segments (the
    // outermost rows and columns may carry an outline).
    for (const int x : {2, 246}) {
        for (int y = 2; y < 39; ++y)
            QVERIFY(brightness(image.pixel(x, y)) <= brightness(image.pixel(x, y - 1)));
        QVERIFY(brightness(image.pixel(x, 1)) - brightness(image.pixel(x, 38)) > 150);
    }

    // The middle segment only ever gets more yellow from left to right, and does so between
    // x 128 and 137.
    for (int x = 90; x <= 164; ++x) {
        const QRgb pixel = image.pixel(x, 32);
        QCOMPARE(qRed(pixel), 255);
        QCOMPARE(qGreen(pixel), 255);
        QVERIFY(qBlue(pixel) <= qBlue(image.pixel(x - 1, 32)));
    }
    const int turning = qBlue(image.pixel(132, 32));
    QVERIFY(turning > 0 && turning < 0xBF);
}

void TestAssets::tellTales_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QRgb>("otherColour");
    QTest::addColumn<int>("raySlant"); // -1 no beam, 0 level rays, 1 rays falling to the left

    const QRgb green = qRgb(0x80, 0xFF, 0x00);
    const QRgb blue = qRgb(0x00, 0xC0, 0xFF);
    QTest::newRow("side lights") << QString(assets::temoinveilleuse) << green << blue << -1;
    QTest::newRow("dipped beam") << QString(assets::temoincroisement) << green << blue << 1;
    QTest::newRow("main beam") << QString(assets::temoinroute) << blue << green << 0;
}

void TestAssets::tellTales()
{
    QFETCH(QString, path);
    QFETCH(QRgb, colour);
    QFETCH(QRgb, otherColour);
    QFETCH(int, raySlant);

    const QImage image(path);
    QVERIFY(allOpaque(image));
    for (const QPoint corner : {QPoint(0, 0), QPoint(79, 0), QPoint(0, 79), QPoint(79, 79)})
        QCOMPARE(hex(image.pixel(corner)), QStringLiteral("000000"));

    int named = 0;
    int other = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            named += image.pixel(x, y) == colour;
            other += image.pixel(x, y) == otherColour;
        }
    }
    QVERIFY2(named >= 500, qPrintable(QString::number(named)));
    QCOMPARE(other, 0);

    if (raySlant < 0)
        return;

    // The headlamp: a solid half-disc whose flat side faces left, rays to its left. The
    // column at the flat side is lit over the body's height, the columns just left of it
    // stay dark between the rays, and the body's right edge is round (shorter than the flat
    // side).
    const auto litRows = [&](int x) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            n += brightness(image.pixel(x, y)) > 200;
        return n;
    };
    int flat = 0;
    for (int x = 79; x > 0 && flat == 0; --x) {
        if (litRows(x) > 0 && litRows(x - 1) == 0)
            flat = x;
    }
    QVERIFY2(flat > 30 && flat < 50, qPrintable(QString::number(flat)));
    QVERIFY(litRows(flat + 1) >= 35);
    QVERIFY(litRows(flat + 22) < litRows(flat + 1) / 2);

    // Where each of the five rays lies near the lamp and far from it: the mean lit row.
    const auto meanLitRow = [&](int x) {
        int sum = 0;
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            if (brightness(image.pixel(x, y)) > 200) {
                sum += y;
                ++n;
            }
        }
        return n == 0 ? -1.0 : double(sum) / n;
    };
    const double near = meanLitRow(flat - 10);
    const double far = meanLitRow(flat - 24);
    QVERIFY(near > 0 && far > 0);
    if (raySlant == 0)
        QVERIFY2(std::abs(far - near) < 1.0, qPrintable(QStringLiteral("%1 %2").arg(near).arg(far)));
    else
        QVERIFY2(far - near > 3.0, qPrintable(QStringLiteral("%1 %2").arg(near).arg(far)));
}

void TestAssets::resetButton()
{
    const QImage image = load(assets::boutonvolant);
    for (const QPoint corner : {QPoint(0, 0), QPoint(122, 0), QPoint(0, 45), QPoint(122, 45)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    for (const QPoint edge : {QPoint(61, 0), QPoint(61, 45), QPoint(0, 23), QPoint(122, 23)})
        QVERIFY(isDark(image.pixel(edge)) || brightness(image.pixel(edge)) < 300);

    // Inside the outline: an opaque blue body with black lettering in two lines, centred.
    QPainterPath inside;
    inside.addRoundedRect(QRectF(2, 2, 119, 42), 7, 7);
    int left = 123, right = -1;
    QList<int> rowsWithText;
    for (int y = 3; y < 43; ++y) {
        bool textInRow = false;
        for (int x = 3; x < 120; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (inside.contains(QRectF(x, y, 1, 1)))
                QCOMPARE(qAlpha(pixel), 255);
            if (isDark(pixel)) {
                textInRow = true;
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
        if (textInRow)
            rowsWithText << y;
    }
    const QRgb body = image.pixel(4, 34);
    QVERIFY2(qBlue(body) > qRed(body) + 40, qPrintable(hex(body)));

    QVERIFY(right > left);
    QVERIFY2(std::abs((left + right) / 2.0 - 61.0) <= 3.0,
             qPrintable(QStringLiteral("text spans x %1 to %2").arg(left).arg(right)));
    QVERIFY2(right - left >= 70, "the lettering is too small to read");

    int lines = 0;
    for (int i = 0; i < rowsWithText.size(); ++i)
        lines += i == 0 || rowsWithText.at(i) != rowsWithText.at(i - 1) + 1;
    QCOMPARE(lines, 2);
    const double middle = (rowsWithText.first() + rowsWithText.last()) / 2.0;
    QVERIFY2(std::abs(middle - 22.5) <= 3.0, qPrintable(QString::number(middle)));
}

void TestAssets::instrumentCluster()
{
    const QImage image = load(assets::tableaudebord);
    QVERIFY(allOpaque(image));
    const QRgb white = qRgb(255, 255, 255);
    for (int x = 0; x < image.width(); ++x) {
        QCOMPARE(hex(image.pixel(x, 0)), hex(white));
        QCOMPARE(hex(image.pixel(x, image.height() - 1)), hex(white));
    }
    for (int y = 0; y < image.height(); ++y) {
        QCOMPARE(hex(image.pixel(0, y)), hex(white));
        QCOMPARE(hex(image.pixel(image.width() - 1, y)), hex(white));
    }

    // A dark housing from end to end, and the round speedometer face in the middle, taller
    // than the rest of the housing.
    for (const QPoint housing :
         {QPoint(24, 121), QPoint(576, 121), QPoint(300, 14), QPoint(300, 228), QPoint(200, 60)}) {
        QVERIFY2(brightness(image.pixel(housing)) < 3 * 90, qPrintable(hex(image.pixel(housing))));
    }
    for (const QPoint outside : {QPoint(150, 14), QPoint(450, 228), QPoint(5, 121)})
        QCOMPARE(hex(image.pixel(outside)), hex(white));
}

void TestAssets::twiceTheSizeShowsTheSamePicture_data()
{
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("twice");
    QTest::addColumn<int>("worst"); // largest difference of a channel in any pixel
    QTest::addColumn<double>("mean");
    // Pictures computed pixel by pixel agree to rounding; drawn ones differ in their
    // antialiased edges and lettering only.
    QTest::newRow("fondbas") << QString(assets::fondbas) << QString(assets::fondbas2x) << 8 << 0.5;
    QTest::newRow("fondhaut") << QString(assets::fondhaut) << QString(assets::fondhaut2x) << 1 << 0.5;
    QTest::newRow("fondcurseur") << QString(assets::fondcurseur) << QString(assets::fondcurseur2x) << 8 << 0.5;
    QTest::newRow("boutonvolant") << QString(assets::boutonvolant) << QString(assets::boutonvolant2x) << 255 << 8.0;
    QTest::newRow("temoinveilleuse") << QString(assets::temoinveilleuse) << QString(assets::temoinveilleuse2x) << 255
                                     << 4.0;
    QTest::newRow("temoincroisement") << QString(assets::temoincroisement) << QString(assets::temoincroisement2x) << 255
                                      << 4.0;
    QTest::newRow("temoinroute") << QString(assets::temoinroute) << QString(assets::temoinroute2x) << 255 << 4.0;
}

// Each @2x picture is its picture drawn at twice the size: read with a device pixel ratio of 2
// and, averaged over 2 x 2 pixels, the same picture.
void TestAssets::twiceTheSizeShowsTheSamePicture()
{
    QFETCH(QString, normal);
    QFETCH(QString, twice);
    QFETCH(int, worst);
    QFETCH(double, mean);

    const QImage small = QImage(normal).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage large = QImage(twice).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(QImage(twice).devicePixelRatio(), 2.0);
    QCOMPARE(large.size(), small.size() * 2);
    int largest = 0;
    double total = 0;
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            const QRgb block[] = {large.pixel(2 * x, 2 * y), large.pixel(2 * x + 1, 2 * y),
                                  large.pixel(2 * x, 2 * y + 1), large.pixel(2 * x + 1, 2 * y + 1)};
            const QRgb expected = small.pixel(x, y);
            for (const int shift : {0, 8, 16, 24}) {
                const auto channel = [shift](QRgb p) { return int((p >> shift) & 0xFF); };
                int sum = 0;
                for (const QRgb p : block)
                    sum += channel(p);
                const int difference = std::abs((sum + 2) / 4 - channel(expected));
                largest = std::max(largest, difference);
                total += difference;
            }
        }
    }
    total /= 4.0 * small.width() * small.height();
    QVERIFY2(largest <= worst, qPrintable(QStringLiteral("a channel off by %1").arg(largest)));
    QVERIFY2(total <= mean, qPrintable(QStringLiteral("off by %1 on average").arg(total)));
}

QString TestAssets::generated()
{
    if (!m_generatorRan) {
        m_generatorRan = true;
        QProcess generator;
        generator.start(QStringLiteral(ASSETGEN_PATH), {m_generatedFolder.path()});
        if (!m_generatedFolder.isValid())
            m_generatorError = QStringLiteral("no temporary folder");
        else if (!generator.waitForFinished(120000))
            m_generatorError = QStringLiteral("assetgen did not finish");
        else if (generator.exitStatus() != QProcess::NormalExit || generator.exitCode() != 0)
            m_generatorError = QString::fromLocal8Bit(generator.readAllStandardError());
    }
    return m_generatorError.isEmpty() ? m_generatedFolder.path() : QString();
}

void TestAssets::generatorReproducesCommittedPictures_data()
{
    QTest::addColumn<QString>("resourcePath");
    QTest::addColumn<bool>("lettered");
    // The reset button and the instrument cluster carry lettering.
    const QStringList lettered = {assets::boutonvolant, assets::boutonvolant2x, assets::tableaudebord};
    for (const char* resourcePath : assets::allPictures) {
        const QString path = QString::fromLatin1(resourcePath);
        QTest::newRow(qPrintable(path.section(QLatin1Char('/'), -1))) << path << lettered.contains(path);
    }
}

void TestAssets::generatorReproducesCommittedPictures()
{
    QFETCH(QString, resourcePath);
    QFETCH(bool, lettered);
#ifdef Q_OS_WIN
    // The pictures are made on Debian, lettered in Carlito through FreeType. Windows letters
    // them with its own font engine, in another typeface: its glyphs differ, not the pictures.
    if (lettered)
        QSKIP("lettering is compared where the pictures are made, with Carlito and FreeType");
#else
    Q_UNUSED(lettered);
#endif
    const QString folder = generated();
    QVERIFY2(!folder.isEmpty(), qPrintable(m_generatorError));
    const QString name = resourcePath.section(QLatin1Char('/'), -1);
    const QImage committed(resourcePath);
    const QImage drawn(QDir(folder).filePath(name));
    QVERIFY2(!drawn.isNull(), qPrintable(name + " was not written"));
    const imagecompare::Difference difference = imagecompare::compare(drawn, committed);
    QVERIFY2(
        difference.within(imagecompare::antialiased(committed.size())),
        qPrintable(name + " differs from what assetgen draws (" + difference.describe() + "): run assetgen again"));
}

QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
