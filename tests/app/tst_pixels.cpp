// What the screen shows: the white 3D view between the bands, the band pictures pixel for pixel
// (repeated beyond 1024 px), the wheel in front at start, and the lamps that the switch lights.

#include <QtTest>

#include "windowfixture.h"

using sim::Widget;

namespace {
int distance(QRgb a, QRgb b)
{
    return qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
}
} // namespace

class TestPixels : public QObject
{
    Q_OBJECT
private slots:
    void whiteBetweenTheBands();
    void bandPicturesPixelForPixel_data();
    void bandPicturesPixelForPixel();
    void wheelInFrontAtStart();
    void lampsLitByTheSwitch();
};

void TestPixels::whiteBetweenTheBands()
{
    WindowFixture f;
    QVERIFY(f.show());
    const QImage shot = f.screen();
    for (QPoint p : {QPoint(20, 60), QPoint(1000, 380), QPoint(100, 300), QPoint(950, 100)})
        QCOMPARE(QColor(shot.pixel(p)).name(), QColor(Qt::white).name());
}

void TestPixels::bandPicturesPixelForPixel_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("1024") << 1024;
    QTest::newRow("1600: repeated from x 1024") << 1600;
}

// Where no widget lies over them, the band backgrounds show their pictures one pixel per pixel,
// tiled from the band's top-left corner; the top band shows the picture's first 50 rows.
void TestPixels::bandPicturesPixelForPixel()
{
    QFETCH(int, width);
    WindowFixture f;
    QVERIFY(f.show());
    f.form->resize(width, 527);
    QTRY_COMPARE(f.viewport()->width(), width);
    const QImage shot = f.screen();
    const QImage top = unit2::pictures().topBackground;
    const QImage bottom = unit2::pictures().bottomBackground;
    const int panelLeft = f.widget(Widget::Panel3)->x();
    for (int x : {0, 5, 200, 1010, width - 1}) {
        if (x >= panelLeft && x < panelLeft + 400)
            continue;
        for (int y : {0, 24, 49})
            QVERIFY2(distance(shot.pixel(x, y), top.pixel(x % 1024, y)) <= 1,
                     qPrintable(QString("top %1,%2").arg(x).arg(y)));
    }
    for (int x : {1000, 1020, width - 1}) {
        for (int y : {0, 60, 110, 139})
            QVERIFY2(distance(shot.pixel(x, 387 + y), bottom.pixel(x % 1024, y)) <= 1,
                     qPrintable(QString("bottom %1,%2").arg(x).arg(y)));
    }
}

// The steering wheel's hub covers the centre of the view in the wheel's tan, shaded.
void TestPixels::wheelInFrontAtStart()
{
    WindowFixture f;
    QVERIFY(f.show());
    const QColor hub = f.screen().pixelColor(512, 232);
    QVERIFY2(hub.red() > hub.green() && hub.green() > hub.blue() && hub.blue() < 0.85 * hub.red(),
             qPrintable(hub.name()));
}

// With the lamp cluster in front, the lamp centres lie at y 232 and x 468 (dipped beam), 572
// (main beam) and 664 (position light). Facing the viewer, an unlit lamp is almost white (its blue
// at least 0x20 + 0xF0 * 0.94 of light); a lit one a saturated yellow (blue only ambient plus
// highlight).
void TestPixels::lampsLitByTheSwitch()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.click(f.centreOf(Widget::choixeclairage));
    f.finishAnimations();

    const auto lamps = [&] {
        const QImage shot = f.screen();
        return QList<QColor>{shot.pixelColor(468, 232), shot.pixelColor(572, 232), shot.pixelColor(664, 232)};
    };
    const auto lit = [](const QColor& c) { return c.red() >= 250 && c.green() >= 250 && c.blue() < 140; };
    const auto unlit = [](const QColor& c) { return c.red() >= 250 && c.green() >= 250 && c.blue() >= 170; };

    for (const QColor& c : lamps())
        QVERIFY2(unlit(c), qPrintable(c.name()));

    // The End key on the switch: main beam.
    f.click(f.centreOf(Widget::positioneclairage));
    QTest::keyClick(f.widget(Widget::positioneclairage), Qt::Key_End);
    QCOMPARE(f.form->widget<ui::Slider>(Widget::positioneclairage)->value(), 3.0f);
    QList<QColor> now = lamps();
    QVERIFY2(unlit(now[0]), qPrintable(now[0].name()));
    QVERIFY2(lit(now[1]), qPrintable(now[1].name()));
    QVERIFY2(lit(now[2]), qPrintable(now[2].name()));

    QTest::keyClick(f.widget(Widget::positioneclairage), Qt::Key_Left);
    now = lamps();
    QVERIFY2(lit(now[0]) && unlit(now[1]) && lit(now[2]), qPrintable(now[0].name() + now[1].name() + now[2].name()));
}

QTEST_MAIN(TestPixels)
#include "tst_pixels.moc"
