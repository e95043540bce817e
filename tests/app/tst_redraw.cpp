// The window draws right after every change: a state reached by the user's path (pointer over
// the mock-up switch, a drag of the dial, a resize back from a huge window, the reset of the
// wheel) shows on the screen exactly as a full redraw of that same state does, with no picture
// cached by the bands or the scene. CTest also runs it at display scales 1.5 and 2, and at the
// projector zooms of 150 % and 200 %.

#include <QtTest>

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QSignalSpy>

#include "tests/common/imagecompare.h"
#include "windowfixture.h"

using sim::Widget;

namespace {

// Every pixel the view shows, drawn again from nothing: the bands' cached pictures and the
// scene's image are thrown away, then one frame is drawn.
QImage fullRedraw(WindowFixture& f)
{
    for (ui::ScreenBand* band : {&f.form->Layer3D1(), &f.form->Layer3D2()}) {
        QGraphicsItem* proxy = band->proxy();
        const QGraphicsItem::CacheMode mode = proxy->cacheMode();
        proxy->setCacheMode(QGraphicsItem::NoCache);
        proxy->setCacheMode(mode);
        band->root()->update(); // a band's own picture is made again
    }
    f.form->setSceneCaching(f.form->sceneCaching()); // drops the scene's image
    return f.screen();
}

// What the screen shows once the view has drawn a frame after the changes so far.
QImage afterNextFrame(WindowFixture& f)
{
    QSignalSpy swapped(f.form.get(), &ui::Form3D::frameShown);
    f.form->viewport()->update();
    (void)swapped.wait(2000);
    return f.screen();
}

// The part of a screenshot that the screen shows (at 200 % the window is wider than the screen).
QRect onScreen(const WindowFixture& f, const QImage& shot)
{
    const qreal ratio = f.form->devicePixelRatioF();
    const QRect screen = f.form->screen()->geometry();
    const QPoint corner = f.form->mapToGlobal(QPoint(0, 0));
    const QSize visible(int((screen.right() + 1 - corner.x()) * ratio),
                        int((screen.bottom() + 1 - corner.y()) * ratio));
    return shot.rect().intersected(QRect(QPoint(0, 0), visible));
}

// Drawn twice by the same code on the same machine: the same pixels are expected, exactly.
void compareWithFullRedraw(WindowFixture& f, const QImage& shot, const char* what)
{
    const QImage again = fullRedraw(f);
    QCOMPARE(again.size(), shot.size());
    const QRect area = onScreen(f, shot);
    const imagecompare::Difference d = imagecompare::compare(shot, again.copy(area), area);
    QVERIFY2(
        d.within({0, 0}),
        qPrintable(
            QStringLiteral("%1: the screen differs from a full redraw: %2").arg(QLatin1String(what), d.describe())));
}

// A drag of the steering dial through `values` (degrees), one pointer move each.
void dragSteeringDial(WindowFixture& f, const QList<double>& values)
{
    const auto* dial = f.form->widget<ui::Dial>(Widget::rotationvolant);
    f.press(f.onScreen(Widget::rotationvolant, dialPoint(dial, values.first())));
    for (double v : values)
        f.move(f.onScreen(Widget::rotationvolant, dialPoint(dial, v)));
    f.release(f.onScreen(Widget::rotationvolant, dialPoint(dial, values.last())));
}

} // namespace

class TestRedraw : public QObject
{
    Q_OBJECT
private slots:
    void pointerOverTheMockupSwitch_data();
    void pointerOverTheMockupSwitch();
    void mockupSwitchChecked();
    void dialDragged();
    void turnHeldHalfway();
    void backFromAHugeWindow();
    void resetWheelAsAtStart();
};

void TestRedraw::pointerOverTheMockupSwitch_data()
{
    QTest::addColumn<int>("hovers");
    QTest::newRow("once") << 1;
    QTest::newRow("twice") << 2;
}

// The pointer goes over "Circuit signalisation" in the top band and away into the 3D view: the
// radio button draws itself hovered, then not; nothing below the band changes.
void TestRedraw::pointerOverTheMockupSwitch()
{
    QFETCH(int, hovers);
    WindowFixture f;
    QVERIFY(f.show());
    for (int i = 0; i < hovers; ++i) {
        f.move(f.fromClient(QPoint(628, 25)));
        afterNextFrame(f);
        f.move(f.fromClient(QPoint(950, 200)));
        afterNextFrame(f);
    }
    compareWithFullRedraw(f, afterNextFrame(f), "after the pointer's visits");
}

// The other mock-up chosen: the switch drawn checked and focused, the bottom band's whole turn.
void TestRedraw::mockupSwitchChecked()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.click(f.centreOf(Widget::choixeclairage));
    f.move(f.fromClient(QPoint(950, 200)));
    f.finishAnimations();
    compareWithFullRedraw(f, afterNextFrame(f), "after the switch");
}

// The dial's dot dragged round: its old places are drawn over, its new place drawn whole.
void TestRedraw::dialDragged()
{
    WindowFixture f;
    QVERIFY(f.show());
    dragSteeringDial(f, {0, 10, 25, 37, 52, 61, 80, 95, 130});
    afterNextFrame(f);
    dragSteeringDial(f, {130, 100, 71, 44});
    compareWithFullRedraw(f, afterNextFrame(f), "after the drags");
}

// The clock stops halfway through the mock-up change: the frames of the turn drew the moving
// scene with one sample, and the scene left still is drawn again, without anything asking for a
// frame, as a full redraw draws it.
void TestRedraw::turnHeldHalfway()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.click(f.centreOf(Widget::choixeclairage));
    for (int i = 0; i < 20; ++i) {
        QSignalSpy swapped(f.form.get(), &ui::Form3D::frameShown);
        f.advance(20);
        QVERIFY(swapped.wait(5000));
    }
    QVERIFY(f.clock.runningCount() > 0);
    QVERIFY(f.form->sceneDrawingsInMotion() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(!f.form->sceneShownInMotion(), 5000);
    compareWithFullRedraw(f, f.screen(), "held halfway");
}

// A window made huge and then given its usual size back draws its usual frame whole at the next
// frame, not a corner of the huge one. (A shrink that the window system makes while the huge
// frame is still being drawn, seconds with a software renderer, is seen only once that frame
// is on the screen; this test does not reach that race.)
void TestRedraw::backFromAHugeWindow()
{
    WindowFixture f;
    QVERIFY(f.show());
    const QSize usual = f.form->size();
    // 4096 x 4096 device pixels at any scale.
    const int huge = qRound(4096 / f.form->devicePixelRatioF());
    f.form->resize(huge, huge);
    QTRY_COMPARE(f.viewport()->size(), QSize(huge, huge));
    afterNextFrame(f);
    f.form->resize(usual);
    QTRY_COMPARE(f.viewport()->size(), usual);
    const QImage shot = afterNextFrame(f);
    QCOMPARE(shot.size(), usual * f.form->devicePixelRatioF());
    compareWithFullRedraw(f, shot, "back to the usual size");
}

// After "Remise à zéro" the wheel is where it was at start, whatever the drag before: a reset
// window and a fresh one show the same frame.
void TestRedraw::resetWheelAsAtStart()
{
    QImage fresh;
    {
        WindowFixture f;
        QVERIFY(f.show());
        fresh = afterNextFrame(f);
    }
    WindowFixture f;
    QVERIFY(f.show());
    QList<double> path;
    for (double v = 0; v <= 170; v += 3.7)
        path << v;
    for (double v = 170; v >= -175; v -= 6.1)
        path << v;
    dragSteeringDial(f, path);
    f.click(f.centreOf(Widget::boutonvolant));
    QCOMPARE(f.form->widget<ui::Dial>(Widget::rotationvolant)->value(), 0.0f);
    f.move(f.fromClient(QPoint(950, 200))); // away from the button, as before the first frame of the fresh one
    const QImage reset = afterNextFrame(f);
    compareWithFullRedraw(f, reset, "after the reset");

    // The scene between the bands: the wheel, the dashboard.
    const qreal ratio = f.form->devicePixelRatioF();
    const qreal zoom = f.form->zoom();
    const QRect scene =
        QRectF(0, 50 * zoom * ratio, f.viewport()->width() * ratio, (f.viewport()->height() - 190 * zoom) * ratio)
            .toAlignedRect()
            .intersected(onScreen(f, reset));
    const imagecompare::Difference d = imagecompare::compare(reset, fresh.copy(scene), scene);
    QVERIFY2(d.within({0, 0}),
             qPrintable(QStringLiteral("the reset wheel differs from the wheel at start: %1").arg(d.describe())));
}

QTEST_MAIN(TestRedraw)
#include "tst_redraw.moc"
