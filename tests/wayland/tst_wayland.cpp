// The real window on a Wayland compositor (run by weston-session): Qt's Wayland platform, the 3D
// scene drawn by OpenGL on Wayland's display, a drag of the steering dial that changes the frame
// and the wheel, and the bottom band's turn when the mock-up changes. Wayland gives clients no
// screenshots, so the pictures are the view's own, drawn again into an image.

#include <QtTest>

#include <QSignalSpy>

#include "tests/app/windowfixture.h"

using sim::Widget;

namespace {

int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The view's last frame, once it has drawn the changes so far.
QImage frame(WindowFixture& f)
{
    QSignalSpy swapped(f.form.get(), &ui::Form3D::frameShown);
    f.form->viewport()->update();
    (void)swapped.wait(5000);
    return f.form->viewport()->grab().toImage();
}

int differingPixels(const QImage& a, const QImage& b, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += distance(a.pixel(x, y), b.pixel(x, y)) > 16;
    return count;
}

QPoint device(const WindowFixture& f, QPointF p) { return (p * f.form->devicePixelRatioF()).toPoint(); }

} // namespace

class TestWayland : public QObject
{
    Q_OBJECT
private slots:
    void nativeOnWayland();
};

void TestWayland::nativeOnWayland()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    WindowFixture f;
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));

    // The scene drawn by OpenGL on Wayland's own display connection.
    QImage start = frame(f);
    QVERIFY(f.form->sceneDrawings() > 0);
    QVERIFY(!f.form->openGlDescription().isEmpty());
    qInfo("OpenGL: %s", qPrintable(f.form->openGlDescription()));
    QCOMPARE(start.size(), f.viewport()->size() * f.form->devicePixelRatioF());

    // Drawn: the top band's picture, the white view, the wheel's tan hub in the middle.
    QVERIFY(distance(start.pixel(device(f, {5, 0})), unit2::pictures().topBackground.pixel(5, 0)) <= 12);
    QCOMPARE(QColor(start.pixel(device(f, {20, 60}))).name(), QColor(Qt::white).name());
    const QColor hub(start.pixel(device(f, {512, 232})));
    QVERIFY2(hub.red() > hub.green() && hub.green() > hub.blue() && hub.blue() < 0.85 * hub.red(),
             qPrintable(hub.name()));

    // A drag of the steering dial: the frame's data and the wheel change.
    const QPoint centre = f.centreOf(Widget::rotationvolant);
    f.press(centre + QPoint(10, 10));
    f.move(centre + QPoint(45, 0));
    f.move(centre + QPoint(-40, 0));
    f.release(centre + QPoint(-40, 0));
    QCOMPARE(f.form->widget<ui::Dial>(Widget::rotationvolant)->value(), 90.0f);
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::hexa)->text(), QStringLiteral("03840007DB00"));
    const QImage turned = frame(f);
    const QRect wheel = QRectF(device(f, {362, 90}), device(f, {662, 380})).toRect();
    QVERIFY2(differingPixels(start, turned, wheel) > 1000,
             qPrintable(QString::number(differingPixels(start, turned, wheel))));

    // The other mock-up: half-way through, the bottom band is turned and drawn so; at the end it
    // is back at rest with the lamp cluster in front.
    const QRect band = QRectF(device(f, {0, 387}), device(f, {1023, 526})).toRect();
    f.click(f.centreOf(Widget::choixeclairage));
    QTRY_VERIFY(f.form->widget<ui::RadioButton>(Widget::choixeclairage)->isChecked());
    f.advance(1000);
    QVERIFY(!f.form->Layer3D1().isAtRest());
    const QImage midway = frame(f);
    QVERIFY2(differingPixels(turned, midway, band) > 5000,
             qPrintable(QString::number(differingPixels(turned, midway, band))));
    f.finishAnimations();
    QVERIFY(f.form->Layer3D1().isAtRest());
    const QColor lamp(frame(f).pixel(device(f, {468, 232})));
    QVERIFY2(lamp.red() >= 250 && lamp.green() >= 250 && lamp.blue() >= 170, qPrintable(lamp.name()));
}

QTEST_MAIN(TestWayland)
#include "tst_wayland.moc"
