// The window driven as a student drives it: the steering dial, the reset button, the mock-up
// choice through its caption, the light switch, presses that must do nothing, and resizing.
// What every choice of mock-up and frame display leaves in the window is the oracle test's.

#include <QtTest>

#include <QSignalSpy>

#include "ui/widgets/picturebutton.h"
#include "windowfixture.h"

using sim::Widget;

// QtTest runs the private slots as tests and pairs each slot ending in _data with the slot of the
// same name, running it once per row. Every test builds its own WindowFixture and the class has no
// fields, so no test depends on what another left behind or on the order they run in.
class TestWindow : public QObject
{
    Q_OBJECT
private slots:
    void steeringDialFollowsThePointer_data();
    void steeringDialFollowsThePointer();
    void resetButton();
    void sliderDragFromEndToEndReportsThreeChanges();
    void captionOverTheSensorChoiceChecksIt();
    void pressesThatDoNothing_data();
    void pressesThatDoNothing();
    void bandPlacementFollowsTheSize_data();
    void bandPlacementFollowsTheSize();
    void degenerateSizesDoNotCrash();
};

void TestWindow::steeringDialFollowsThePointer_data()
{
    // Screen coordinates grow downwards, so a negative y lies above the centre. Angles count from
    // straight up, positive to the left and negative to the right.
    QTest::addColumn<QPoint>("offset"); // from the dial's centre, on screen
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("angleText");
    // The first four hex digits are ten times the angle as a 16-bit two's complement number: 90°
    // gives 900, or 0384, and -90° gives -900, or FC7C. The other digits are the same in every
    // row.
    QTest::addColumn<QString>("data");

    // clang-format off
    QTest::newRow("left") << QPoint(-40, 0) << 90.0f << "90°" << "03840007DB00";
    QTest::newRow("right") << QPoint(40, 0) << -90.0f << "-90°" << "FC7C0007DB00";
    QTest::newRow("below") << QPoint(0, 40) << 180.0f << "180°" << "07080007DB00";
    // At 300 pixels up the pointer is far from the dial, yet the drag must still set the angle.
    QTest::newRow("above the band") << QPoint(0, -300) << 0.0f << "0°" << "00000007DB00";
    QTest::newRow("up-left") << QPoint(-40, -40) << 45.0f << "45°" << "01C20007DB00";
    // clang-format on
}

void TestWindow::steeringDialFollowsThePointer()
{
    QFETCH(QPoint, offset);
    QFETCH(float, value);
    QFETCH(QString, angleText);
    QFETCH(QString, data);

    WindowFixture f;
    QVERIFY(f.show());
    const QPoint centre = f.centreOf(Widget::rotationvolant);
    // Start from the right (−90) so that every row changes the value.
    f.press(centre + QPoint(10, 10));
    f.move(centre + QPoint(45, 0));
    f.move(centre + offset);
    f.release(centre + offset);

    QCOMPARE(f.form->widget<ui::Dial>(Widget::rotationvolant)->value(), value);
    // QCOMPARE wants both sides of one type, and angle1 is a double while the column holds a
    // float.
    QCOMPARE(f.form->angle1, double(value));
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::angle)->text(), angleText);
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::hexa)->text(), data);
    // The wheel follows the dial through its link, reduced into [0, 360).
    QCOMPARE(f.form->node(sim::Node::volant)->rotationAngle(ui::Axis::Y), value < 0 ? value + 360 : value);
}

void TestWindow::resetButton()
{
    WindowFixture f;
    QVERIFY(f.show());
    const QPoint centre = f.centreOf(Widget::rotationvolant);
    f.press(centre);
    f.move(centre + QPoint(-30, -30));
    f.release(centre + QPoint(-30, -30));
    // Proves that the drag turned the dial; otherwise the zeros checked after the reset could be
    // mere starting values.
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::angle)->text(), QString("45°"));

    f.click(f.centreOf(Widget::boutonvolant));
    // QCOMPARE's tolerance for floats is relative, so against zero only an exact zero passes. The
    // same holds for the angle and the wheel below.
    QCOMPARE(f.form->widget<ui::Dial>(Widget::rotationvolant)->value(), 0.0f);
    QCOMPARE(f.form->angle1, 0.0);
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::angle)->text(), QString("0°"));
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::hexa)->text(), QString("00000007DB00"));
    QCOMPARE(f.form->node(sim::Node::volant)->rotationAngle(ui::Axis::Y), 0.0f);
}

void TestWindow::sliderDragFromEndToEndReportsThreeChanges()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.click(f.centreOf(Widget::choixeclairage));
    // The slider's place on screen is worked out only once the animations are over, so the drag
    // starts from the settled layout.
    f.finishAnimations();

    auto* slider = f.form->widget<ui::Slider>(Widget::positioneclairage);
    QList<float> reported;
    // The slot reads the value back from the slider, so the list also shows that the new value is
    // already stored when the signal comes.
    connect(slider, &ui::Slider::changed, this, [&] { reported << slider->value(); });
    const QPoint start = f.onScreen(Widget::positioneclairage, {slider->thumbCentre(), 10});
    f.press(start);
    // 120 small moves, since one long jump could skip the positions in between.
    for (int dx = 2; dx <= 240; dx += 2)
        f.move(start + QPoint(dx, 0));
    f.release(start + QPoint(240, 0));

    // The list must hold one entry per new value: the starting position is not reported, nor are
    // moves that stay within a position, nor the release.
    QCOMPARE(reported, QList<float>({1, 2, 3}));
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::nomeclairage)->text(), QString("feux de route"));
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::hexa)->text(), QString("0800300000"));
    QCOMPARE(f.form->widget<ui::EditBox>(Widget::binaire)->text(), QString("1111110010000"));
    QVERIFY(!f.widget(Widget::temoinroute)->isHidden());
}

void TestWindow::captionOverTheSensorChoiceChecksIt()
{
    WindowFixture f;
    QVERIFY(f.show());
    f.click(f.centreOf(Widget::choixeclairage));
    f.finishAnimations();
    // Without this check the test would also pass if the sensor choice had been checked all along.
    QVERIFY(!f.form->widget<ui::RadioButton>(Widget::choixcapteur)->isChecked());

    // On the caption "Sélectionner la maquette", where it lies over the sensor choice.
    f.click(f.onScreen(Widget::Label7, {100, 12}));
    QVERIFY(f.form->widget<ui::RadioButton>(Widget::choixcapteur)->isChecked());
    QVERIFY(!f.form->widget<ui::RadioButton>(Widget::choixeclairage)->isChecked());
}

void TestWindow::pressesThatDoNothing_data()
{
    // Whether the lighting mock-up is chosen before the press.
    QTest::addColumn<bool>("lighting");
    QTest::addColumn<Widget>("widget");
    QTest::addColumn<QPoint>("at"); // in that widget's coordinates

    QTest::newRow("bottom band background") << false << Widget::fondbas << QPoint(900, 70);
    QTest::newRow("top band background") << false << Widget::Rectangle1 << QPoint(100, 25);
    QTest::newRow("frame panel") << false << Widget::Panel2 << QPoint(140, 5);
    QTest::newRow("choice panel between the buttons") << false << Widget::Panel3 << QPoint(230, 50);
    QTest::newRow("label over the background") << false << Widget::Label5 << QPoint(20, 10);
    QTest::newRow("hidden frame buttons' place") << false << Widget::tramesimplifie << QPoint(20, 10);
    QTest::newRow("hidden tell-tale's place") << true << Widget::temoinveilleuse << QPoint(25, 25);
    QTest::newRow("lighting: picture of the switch") << true << Widget::fondcurseur << QPoint(125, 40);
}

// Such a press, even followed by a drag, changes nothing anywhere.
void TestWindow::pressesThatDoNothing()
{
    QFETCH(bool, lighting);
    QFETCH(Widget, widget);
    QFETCH(QPoint, at);

    WindowFixture f;
    QVERIFY(f.show());
    sim::HeadlessForm reference;
    if (lighting) {
        f.click(f.centreOf(Widget::choixeclairage));
        f.finishAnimations();
        // The reference makes the same choice without the mouse, so any difference left comes from
        // the press and drag.
        reference.check(Widget::choixeclairage);
    }
    const QPoint p = f.onScreen(widget, at);
    f.press(p);
    f.move(p + QPoint(30, -20));
    f.release(p + QPoint(30, -20));
    f.finishAnimations();
    // Nothing may still be moving, or the comparison would catch a passing state.
    QCOMPARE(f.clock.runningCount(), 0);
    // Comparing with an empty list, rather than testing for emptiness, lets a failure show what
    // differs.
    QCOMPARE(differences(*f.form, reference), QStringList());
}

void TestWindow::bandPlacementFollowsTheSize_data()
{
    QTest::addColumn<QSize>("size");
    // Panel3's expected x is half the width left over by its 400 pixels, rounded down: (1023 -
    // 400) / 2 gives 311. In a narrower window it turns negative, (300 - 400) / 2 = -50, so both
    // sides are cut off equally.
    QTest::addColumn<int>("panel3");
    QTest::newRow("1023 wide") << QSize(1023, 527) << 311;
    QTest::newRow("taller") << QSize(1024, 800) << 312;
    QTest::newRow("wider") << QSize(1500, 527) << 550;
    QTest::newRow("narrower than the panel") << QSize(300, 400) << -50;
}

void TestWindow::bandPlacementFollowsTheSize()
{
    QFETCH(QSize, size);
    QFETCH(int, panel3);
    WindowFixture f;
    QVERIFY(f.show());
    f.form->resize(size);
    // The window system may apply a resize later, so this waits for the new size before any
    // position is read.
    QTRY_COMPARE(f.viewport()->size(), size);

    QCOMPARE(f.widget(Widget::Panel3)->pos(), QPoint(panel3, -35));
    QCOMPARE(f.onScreen(Widget::Layer3D2, {0, 0}), QPoint(0, 0));
    // The bottom band is 140 high and stays on the lower edge: at a height of 800 it starts at
    // 660.
    QCOMPARE(f.onScreen(Widget::Layer3D1, {0, 0}), QPoint(0, size.height() - 140));
    QCOMPARE(f.widget(Widget::fondbas)->size(), QSize(size.width(), 140));
    QCOMPARE(f.widget(Widget::Rectangle1)->size(), QSize(size.width(), 50));
    // Everything else keeps its place near the left edge.
    QCOMPARE(f.widget(Widget::boutonvolant)->pos(), QPoint(24, 40));
    QCOMPARE(f.widget(Widget::tramecomplete)->pos(), QPoint(720, 32));

    // The controls still work where they now are.
    f.click(f.centreOf(Widget::boutonvolant));
    f.click(f.centreOf(Widget::choixeclairage));
    QVERIFY(f.form->widget<ui::RadioButton>(Widget::choixeclairage)->isChecked());
}

void TestWindow::degenerateSizesDoNotCrash()
{
    WindowFixture f;
    QVERIFY(f.show());
    // Covers no height, a single pixel, nothing at all, and a height of 100 that is less than the
    // bottom band's 140. The last size is an ordinary one, which the checks after the loop rely
    // on.
    for (QSize size : {QSize(1024, 0), QSize(1, 1), QSize(0, 0), QSize(150, 100), QSize(1024, 527)}) {
        f.form->resize(size);
        // Delivers the pending resize first, so the click is aimed and handled at the new size.
        QCoreApplication::processEvents();
        f.click(f.centreOf(Widget::choixeclairage));
        f.advance(1500);
        QCoreApplication::processEvents();
    }
    f.finishAnimations();
    QTRY_COMPARE(f.viewport()->size(), QSize(1024, 527));
    const QImage shot = f.screen();
    QCOMPARE(shot.size(), QSize(1024, 527));
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
