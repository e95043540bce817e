// The program's icon as a desktop shows it: one committed picture per size of the icon theme,
// each what assetgen draws (to antialiasing's rounding), with the dipped-beam symbol on a dark
// tile and transparent corners.

#include "tests/common/imagecompare.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString committed(int size) { return QStringLiteral(PICTURES_DIR "/icone-%1.png").arg(size); }

} // namespace

class TestAppIcon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void icon_data();
    void icon();

private:
    QTemporaryDir m_drawn;
};

void TestAppIcon::initTestCase()
{
    QVERIFY(m_drawn.isValid());
    QProcess generator;
    generator.start(QStringLiteral(ASSETGEN_PATH), {m_drawn.path()});
    QVERIFY(generator.waitForFinished(120000));
    QVERIFY2(generator.exitStatus() == QProcess::NormalExit && generator.exitCode() == 0,
             generator.readAllStandardError().constData());
}

void TestAppIcon::icon_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {APP_ICON_SIZES})
        QTest::addRow("%d px", size) << size;
}

void TestAppIcon::icon()
{
    QFETCH(int, size);
    const QImage image(committed(size));
    QVERIFY2(!image.isNull(), qPrintable(committed(size) + " is missing"));
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(image.format(), QImage::Format_ARGB32);

    const QImage drawn(m_drawn.filePath(QStringLiteral("icone-%1.png").arg(size)));
    const imagecompare::Difference difference = imagecompare::compare(drawn, image);
    QVERIFY2(difference.within(imagecompare::antialiased(image.size())),
             qPrintable(QStringLiteral("the committed icon differs from what assetgen draws (%1): run assetgen again")
                            .arg(difference.describe())));

    // Rounded tile: the very corner is see-through, the middle of the left edge is dark tile.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
    const QRgb edge = image.pixel(size / 10, size / 2);
    QCOMPARE(qAlpha(edge), 255);
    QVERIFY(qMax(qRed(edge), qMax(qGreen(edge), qBlue(edge))) < 0x40);
    // Inside the headlamp's half-disc: the tell-tale's green.
    const QRgb lamp = image.pixel(size * 55 / 80, size * 38 / 80);
    QCOMPARE(qAlpha(lamp), 255);
    QVERIFY2(qGreen(lamp) > 0xE0 && qRed(lamp) > 0x60 && qRed(lamp) < 0xA0 && qBlue(lamp) < 0x20,
             qPrintable(QString::number(lamp, 16)));
}

QTEST_GUILESS_MAIN(TestAppIcon)
#include "tst_appicon.moc"
