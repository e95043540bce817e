// What the screen shows: the white 3D view between the bands, the band pictures pixel for pixel
// (repeated beyond 1024 px), the wheel in front at start, and the lamps that the switch lights.
// CTest also runs it at display scales (QT_SCALE_FACTOR) of 0.5, 0.75, 1.5 and 2, and at the
// projector zooms of 150 % and 200 % (also at 200 % on a display scale of 1.5): positions are the
// client area's units, seen on the viewport through the zoom, then read on the screen at the
// window's device pixel ratio.

#include <QtTest>

#include "windowfixture.h"

using sim::Widget;

namespace {
int distance(QRgb a, QRgb b)
{
    return qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
}

qreal ratio(const WindowFixture& f) { return f.form->devicePixelRatioF(); }

// How many columns of the screenshot the screen shows: at 200 % the window is wider than the
// test screen.
int visibleWidth(const WindowFixture& f, const QImage& shot)
{
    const int onScreen = f.form->screen()->geometry().right() + 1 - f.form->mapToGlobal(QPoint(0, 0)).x();
    return std::min(shot.width(), int(onScreen * ratio(f)));
}

// The screen's pixel under a point of the client area given in device-independent pixels.
QRgb at(const QImage& shot, QPointF p, qreal ratio)
{
    const QPoint device = (p * ratio).toPoint();
    return shot.valid(device) ? shot.pixel(device) : 0;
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
    void framesOfReadoutsAndPanels_data();
    void framesOfReadoutsAndPanels();
    void drawnWhereHit();
    void resetButtonPixelForPixel();
};

void TestPixels::whiteBetweenTheBands()
{
    WindowFixture f;
    QVERIFY(f.show());
    const QImage shot = f.screen();
    for (QPoint p : {QPoint(20, 60), QPoint(1000, 380), QPoint(100, 300), QPoint(950, 100)}) {
        const QPoint seen = f.fromClient(p);
        if ((seen * ratio(f)).x() >= visibleWidth(f, shot))
            continue;
        QCOMPARE(QColor(at(shot, seen, ratio(f))).name(), QColor(Qt::white).name());
    }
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
    if (ratio(f) != 1 || f.form->zoom() != 1)
        QSKIP("the pictures are drawn one pixel per pixel at 100 % only");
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
    const QColor hub = QColor(at(f.screen(), f.fromClient(QPoint(512, 232)), ratio(f)));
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
    if (ratio(f) < 1)
        QSKIP("below 100 % a lamp's centre is a few pixels of shading");
    f.click(f.centreOf(Widget::choixeclairage));
    f.finishAnimations();

    const auto lamps = [&] {
        const QImage shot = f.screen();
        return QList<QColor>{QColor(at(shot, f.fromClient(QPoint(468, 232)), ratio(f))),
                             QColor(at(shot, f.fromClient(QPoint(572, 232)), ratio(f))),
                             QColor(at(shot, f.fromClient(QPoint(664, 232)), ratio(f)))};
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

void TestPixels::framesOfReadoutsAndPanels_data()
{
    QTest::addColumn<Widget>("widget");
    QTest::newRow("angle") << Widget::angle;
    QTest::newRow("Edit1") << Widget::Edit1;
    QTest::newRow("hexa") << Widget::hexa;
    QTest::newRow("Panel2") << Widget::Panel2;
}

// The read-outs and the panel keep all four edges of their 1-px mid-grey frame at every scale:
// across the middle of each edge, some screen pixel has the frame's colour.
void TestPixels::framesOfReadoutsAndPanels()
{
    QFETCH(Widget, widget);
    WindowFixture f;
    QVERIFY(f.show());
    if (ratio(f) < 1)
        QSKIP("below 100 % a 1-px frame is thinner than a pixel");
    const QImage shot = f.screen();
    const QRgb frame = qRgb(0xa0, 0xa0, 0xa0);
    const QSize size = f.widget(widget)->size();
    const QPointF mid(size.width() / 2.0, size.height() / 2.0);
    const struct {
        const char* name;
        QPointF inner; // the frame's pixel, inside the widget
        QPointF across;
    } edges[] = {
        {"top", {mid.x(), 0.5}, {0, 1}},
        {"bottom", {mid.x(), size.height() - 0.5}, {0, 1}},
        {"left", {0.5, mid.y()}, {1, 0}},
        {"right", {size.width() - 0.5, mid.y()}, {1, 0}},
    };
    for (const auto& edge : edges) {
        const QPointF centre =
            QPointF(f.onScreen(widget, edge.inner.toPoint())) + (edge.inner - edge.inner.toPoint()) * f.form->zoom();
        int best = 255;
        for (qreal step = -1.5; step <= 1.5; step += 0.25)
            best = std::min(best, distance(at(shot, centre + edge.across * step, ratio(f)), frame));
        QVERIFY2(best <= 16, qPrintable(QStringLiteral("%1 edge: nearest colour off by %2").arg(edge.name).arg(best)));
    }
}

// Each band is drawn where the pointer reaches it: the read-out `hexa` shows white where a click
// gives it the focus, the switch of mock-up is checked by a click on its drawn caption, and both
// bands lie inside the window (the top band's first and the bottom band's last row of pixels
// show their backgrounds' end colours).
void TestPixels::drawnWhereHit()
{
    WindowFixture f;
    QVERIFY(f.show());
    const QImage shot = f.screen();
    const qreal r = ratio(f);
    const QPoint hexa = f.onScreen(Widget::hexa, {105, 8}); // right of the text, under the frame
    QCOMPARE(QColor(at(shot, hexa, r)).name(), QColor(Qt::white).name());
    for (const QPoint outside : {f.onScreen(Widget::hexa, {-12, 20}), f.onScreen(Widget::hexa, {20, -10})})
        QVERIFY(distance(at(shot, outside, r), qRgb(255, 255, 255)) > 8);
    f.click(hexa);
    QTRY_VERIFY(f.widget(Widget::hexa)->hasFocus());

    const QSize device(visibleWidth(f, shot), shot.height());
    const QRgb topRow = f.form->pictures().topBackground.pixel(0, 0);
    const QImage& bottom = f.form->pictures().bottomBackground;
    const QRgb bottomRow = bottom.pixel(bottom.width() - 1, bottom.height() - 1);
    QVERIFY2(distance(shot.pixel(device.width() / 20, 0), topRow) <= 6, qPrintable(QColor(shot.pixel(5, 0)).name()));
    // Below 100 % the band's picture is scaled down with the stripes.
    QVERIFY2(distance(shot.pixel(device.width() - 1, device.height() - 1), bottomRow) <= (r < 1 ? 48 : 12),
             qPrintable(QColor(shot.pixel(device.width() - 1, device.height() - 1)).name()));

    // The button "Circuit signalisation", clicked where its caption is drawn.
    const QPoint caption = f.onScreen(Widget::choixeclairage, {60, 60});
    f.click(caption);
    QTRY_VERIFY(f.form->widget<ui::RadioButton>(Widget::choixeclairage)->isChecked());
}

// The reset button shows its picture pixel for pixel at 100 % and, from its @2x picture, at
// 200 % (a display scale or a zoom): the lettering as sharp as the display allows.
void TestPixels::resetButtonPixelForPixel()
{
    WindowFixture f;
    QVERIFY(f.show());
    const qreal r = ratio(f);
    const QImage picture = f.form->pictures().resetButton;
    if (r * f.form->zoom() != picture.devicePixelRatio())
        QSKIP("the reset button's pictures are drawn for 100 % and 200 %");
    const QImage shot = f.screen();
    const QPoint corner = (QPointF(f.onScreen(Widget::boutonvolant, {0, 2})) * r).toPoint();
    // Only the button's opaque pixels: its antialiased rim is blended with the band behind it.
    int compared = 0;
    int mismatches = 0;
    int largest = 0;
    QPoint where;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) < 255)
                continue;
            ++compared;
            const int d = distance(shot.pixel(corner + QPoint(x, y)), p);
            if (d > largest) {
                largest = d;
                where = {x, y};
            }
            mismatches += d > 2;
        }
    }
    QVERIFY(compared > picture.width() * picture.height() / 2);
    QVERIFY2(mismatches == 0,
             qPrintable(QStringLiteral("%1 of %2 pixels differ by more than 2; the largest "
                                       "difference is %3, at (%4, %5) of the picture")
                            .arg(mismatches)
                            .arg(compared)
                            .arg(largest)
                            .arg(where.x())
                            .arg(where.y())));
}

QTEST_MAIN(TestPixels)
#include "tst_pixels.moc"
