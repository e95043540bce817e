/*
 * Checks a stepped slider: which values it takes, when it reports them, how the pointer and the
 * keys move it, and what it draws. init() builds the window and slider afresh before each test
 * function and data row, with the value at 0 and m_reports empty. Tests compare m_reports with the
 * exact list expected, so a report too many fails like one too few, and use loadValue() where a
 * start value must leave no report. Pointer positions are relative to the slider, so a negative x
 * or a y of 20 and more lies outside it.
 */
#include "pointer.h"

#include "ui/widgets/slider.h"

#include <QApplication>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QTest>

#include <cmath>
#include <memory>

using ui::Slider;

// The slider as the light switch uses it: 241 x 20, from 0 to 3 in whole steps, at (20, 40)
// in a 300 x 100 window. Its stops put the thumb's centre at x 4, 81 2/3, 159 1/3 and 237.
class TestSlider : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void setValueLimitsAndSteps_data();
    void setValueLimitsAndSteps();
    void loadValueReportsNothing();
    void thumbLiesOverItsStop_data();
    void thumbLiesOverItsStop();
    void rangeChangeThatMovesTheValueReports();
    void keys_data();
    void keys();
    void thumbDragGoesStopToStop();
    void thumbDragKeepsThePressOffset();
    void grooveClickActsAtTheRelease_data();
    void grooveClickActsAtTheRelease();
    void thumbLightsUpUnderThePointer();
    void wheelDoesNothingAndGoesNoFurther();
    void focusShowsAMarkThatGoesWithIt();
    void valueTextFollowsThePosition_data();
    void valueTextFollowsThePosition();

private:
    QList<float> m_reports; // the value at each changed()
    std::unique_ptr<QWidget> m_host;
    Slider* m_slider = nullptr;
    Pointer m_pointer;
};

void TestSlider::init()
{
    m_reports.clear();
    m_host = std::make_unique<QWidget>();
    m_host->resize(300, 100);
    m_slider = new Slider(m_host.get());
    m_slider->setGeometry(20, 40, 241, 20);
    m_slider->setMinimum(0.0f);
    m_slider->setMaximum(3.0f);
    m_slider->setFrequency(1.0f);
    m_slider->loadValue(0.0f);
    // Connected last, so the range, step and start value set above leave no report.
    connect(m_slider, &Slider::changed, this, [this] { m_reports << m_slider->value(); });
    QVERIFY(showAndActivate(*m_host));
}

void TestSlider::cleanup() { m_host.reset(); }

void TestSlider::setValueLimitsAndSteps_data()
{
    QTest::addColumn<float>("set");
    QTest::addColumn<float>("expected");

    // Floats hold these halves exactly, so the rows test a true tie and not a rounding error
    // beside it.
    QTest::newRow("1.5 goes up to the even 2") << 1.5f << 2.0f;
    QTest::newRow("2.5 goes down to the even 2") << 2.5f << 2.0f;
    QTest::newRow("0.5 goes down to the even 0") << 0.5f << 0.0f;
    QTest::newRow("2.49 gives 2") << 2.49f << 2.0f;
    QTest::newRow("7 is limited to 3") << 7.0f << 3.0f;
    QTest::newRow("-2 is limited to 0") << -2.0f << 0.0f;
    QTest::newRow("infinity is limited to 3") << float(INFINITY) << 3.0f;
    // NaN compares false with both limits, so comparing alone would not stop it.
    QTest::newRow("NaN is ignored") << std::nanf("") << 0.0f;
    QTest::newRow("the current value again") << 0.0f << 0.0f;
}

void TestSlider::setValueLimitsAndSteps()
{
    QFETCH(float, set);
    QFETCH(float, expected);

    m_slider->setValue(set);
    QCOMPARE(m_slider->value(), expected);
    // The start value is 0, so an expected 0 means no change and no report. Otherwise there is one
    // report, with the value after limiting and stepping: 7 gives a single 3.
    QCOMPARE(m_reports, expected == 0.0f ? QList<float>() : QList<float>{expected});
}

void TestSlider::loadValueReportsNothing()
{
    m_slider->loadValue(2.6f);
    // Loading goes to the nearest stop, as setValue() does, only without a report.
    QCOMPARE(m_slider->value(), 3.0f);
    QVERIFY(m_reports.isEmpty());
}

void TestSlider::thumbLiesOverItsStop_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<double>("centre");

    QTest::newRow("0") << 0.0f << 4.0;
    // The thumb is 8 wide, so its centre runs from 4 to 241 - 4 = 237. Those 233 px hold three
    // steps of 77 2/3 each, which puts stop 1 at 81 2/3.
    QTest::newRow("1") << 1.0f << 4.0 + 233.0 / 3.0;
    QTest::newRow("2") << 2.0f << 4.0 + 2.0 * 233.0 / 3.0;
    QTest::newRow("3") << 3.0f << 237.0;
}

void TestSlider::thumbLiesOverItsStop()
{
    QFETCH(float, value);
    QFETCH(double, centre);

    m_slider->loadValue(value);
    // The tolerance leaves no room for rounding the centre to whole pixels.
    QVERIFY(std::abs(m_slider->thumbCentre() - centre) < 1e-9);
    QCOMPARE(m_slider->thumbRect().width(), 8.0);
    QCOMPARE(m_slider->thumbRect().height(), 19.0);
}

void TestSlider::rangeChangeThatMovesTheValueReports()
{
    m_slider->setValue(3.0f);
    m_reports.clear();
    m_slider->setMaximum(2.0f);
    QCOMPARE(m_slider->value(), 2.0f);
    m_slider->setMaximum(5.0f); // the value stays where it is
    m_slider->setMinimum(-1.0f);
    QCOMPARE(m_reports, QList<float>{2.0f});
    // A minimum above the maximum takes the maximum with it.
    m_slider->setMinimum(4.0f);
    QCOMPARE(m_slider->maximum(), 5.0f);
    m_slider->setMinimum(6.0f);
    // 6 passes the maximum of 5, which 4 did not: the range shrinks to the single value 6, and the
    // value follows.
    QCOMPARE(m_slider->maximum(), 6.0f);
    QCOMPARE(m_slider->value(), 6.0f);
}

void TestSlider::keys_data()
{
    QTest::addColumn<float>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<float>("expected");

    QTest::newRow("Right steps up") << 0.0f << int(Qt::Key_Right) << 1.0f;
    QTest::newRow("Down steps up") << 1.0f << int(Qt::Key_Down) << 2.0f;
    QTest::newRow("Left steps down") << 2.0f << int(Qt::Key_Left) << 1.0f;
    QTest::newRow("Up steps down") << 1.0f << int(Qt::Key_Up) << 0.0f;
    QTest::newRow("Home goes to the minimum") << 2.0f << int(Qt::Key_Home) << 0.0f;
    QTest::newRow("End goes to the maximum") << 1.0f << int(Qt::Key_End) << 3.0f;
    // The next four rows push against an end: start and expected are equal, so keys() wants no
    // report.
    QTest::newRow("Right at the end") << 3.0f << int(Qt::Key_Right) << 3.0f;
    QTest::newRow("End at the end") << 3.0f << int(Qt::Key_End) << 3.0f;
    QTest::newRow("Left at the start") << 0.0f << int(Qt::Key_Left) << 0.0f;
    QTest::newRow("Home at the start") << 0.0f << int(Qt::Key_Home) << 0.0f;
    QTest::newRow("other keys do nothing") << 1.0f << int(Qt::Key_A) << 1.0f;
}

void TestSlider::keys()
{
    QFETCH(float, start);
    QFETCH(int, key);
    QFETCH(float, expected);

    m_slider->loadValue(start);
    // A press on the slider, here on the groove far from any stop, gives it the focus.
    m_pointer.press(m_slider, QPoint(120, 10));
    QVERIFY(m_slider->hasFocus());
    m_pointer.release(m_slider, QPoint(120, 22)); // below the slider: no groove click
    QCOMPARE(m_slider->value(), start);

    // Sent to the window, which passes it to the widget with the focus; without the press above it
    // might miss the slider.
    QTest::keyClick(m_host->windowHandle(), Qt::Key(key));
    QCOMPARE(m_slider->value(), expected);
    QCOMPARE(m_reports, expected == start ? QList<float>() : QList<float>{expected});
}

void TestSlider::thumbDragGoesStopToStop()
{
    QList<QPoint> right;
    // Pressed on the thumb's centre, so the centre follows the pointer itself. The value turns
    // halfway between stops, at x 42.8, 120.5 and 198.2, so 234 moves give three reports.
    for (int x = 5; x <= 238; ++x)
        right << QPoint(x, 10);
    m_pointer.drag(m_slider, QPoint(4, 10), right);
    QCOMPARE(m_reports, (QList<float>{1.0f, 2.0f, 3.0f}));

    QList<QPoint> left;
    for (int x = 236; x >= -20; x -= 3) // beyond the left end, outside the slider
        left << QPoint(x, 30);
    m_pointer.drag(m_slider, QPoint(237, 10), left);
    // The list runs on from the first drag. The pointer goes as far as x -19, but 0 is reported
    // once because the value stays limited to the minimum.
    QCOMPARE(m_reports, (QList<float>{1.0f, 2.0f, 3.0f, 2.0f, 1.0f, 0.0f}));
}

void TestSlider::thumbDragKeepsThePressOffset()
{
    // Pressed 3 px right of the thumb's centre at 4: the wanted centre is the pointer minus 3.
    m_pointer.press(m_slider, QPoint(7, 10));
    m_pointer.move(m_slider, QPoint(45, 10)); // centre 42, (42 - 4) / 233 * 3 = 0.49: stays 0
    QVERIFY(m_reports.isEmpty());
    m_pointer.move(m_slider, QPoint(47, 10)); // centre 44: 0.52, the first stop
    QCOMPARE(m_reports, QList<float>{1.0f});
    m_pointer.release(m_slider, QPoint(47, 10));
    QCOMPARE(m_reports, QList<float>{1.0f});
}

void TestSlider::grooveClickActsAtTheRelease_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<float>("expected");

    // (200 - 4) / 233 * 3 = 2.52, nearest to stop 3.
    QTest::newRow("on the groove") << QPoint(200, 10) << QPoint(200, 10) << 3.0f;
    QTest::newRow("released elsewhere on the groove")
        << QPoint(200, 10) << QPoint(120, 10) << 1.0f; // (120 - 4) / 233 * 3 = 1.49
    QTest::newRow("released above the slider") << QPoint(200, 10) << QPoint(200, -5) << 0.0f;
    QTest::newRow("released beyond its right end") << QPoint(200, 10) << QPoint(245, 10) << 0.0f;
    // At 0 the thumb covers x 0 to 8, so this release misses the groove.
    QTest::newRow("released on the thumb") << QPoint(200, 10) << QPoint(5, 10) << 0.0f;
}

void TestSlider::grooveClickActsAtTheRelease()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(float, expected);

    m_pointer.press(m_slider, press);
    QCOMPARE(m_slider->value(), 0.0f);
    m_pointer.move(m_slider, release);
    QCOMPARE(m_slider->value(), 0.0f); // the groove acts only at the release
    m_pointer.release(m_slider, release);
    QCOMPARE(m_slider->value(), expected);
    QCOMPARE(m_reports, expected == 0.0f ? QList<float>() : QList<float>{expected});
}

void TestSlider::thumbLightsUpUnderThePointer()
{
    // The thumb's middle pixel tells its look: blue-tinted when lit, grey otherwise.
    auto thumbIsLit = [this] {
        const QImage shot = m_slider->grab().toImage();
        const QColor c = shot.pixelColor(int(m_slider->thumbCentre()), 10);
        return c.blue() - c.red() > 20;
    };
    m_pointer.move(m_slider, QPoint(120, 10));
    QVERIFY(!thumbIsLit());
    m_pointer.move(m_slider, QPoint(5, 10));
    QVERIFY(thumbIsLit());
    m_pointer.move(m_slider, QPoint(5, 35)); // off the slider
    QVERIFY(!thumbIsLit());
    // Held, it stays lit even when the pointer leaves it.
    m_pointer.press(m_slider, QPoint(4, 10));
    // x 20 asks for 16 / 233 * 3 = 0.21, which stays at 0, so the thumb keeps its place and only
    // the hold is tested.
    m_pointer.move(m_slider, QPoint(20, 50));
    QVERIFY(thumbIsLit());
    m_pointer.release(m_slider, QPoint(20, 50));
    QVERIFY(!thumbIsLit());
}

void TestSlider::wheelDoesNothingAndGoesNoFurther()
{
    // Away from both ends, so a step in either direction would show.
    m_slider->loadValue(1.0f);
    m_pointer.click(m_slider, QPoint(120, 25)); // focus, without a groove click
    QWheelEvent wheel(QPointF(80, 10), m_slider->mapToGlobal(QPointF(80, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_slider, &wheel);
    // An accepted wheel event stops here; Qt would offer an ignored one to the parent.
    QVERIFY(wheel.isAccepted());
    QCOMPARE(m_slider->value(), 1.0f);
    QVERIFY(m_reports.isEmpty());
}

// The focus is shown by a dotted frame round the box and a blue groove border; without the
// focus the slider looks exactly as before it had it.
void TestSlider::focusShowsAMarkThatGoesWithIt()
{
    // Takes the focus away from the slider for the first and last picture, so that both show it at
    // rest in the same window.
    auto* other = new QWidget(m_host.get());
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(0, 0, 10, 10);
    // A child made after its parent was shown stays hidden until shown itself, and a hidden widget
    // cannot hold the focus.
    other->show();
    other->setFocus();
    const QImage atRest = m_slider->grab().toImage();

    m_slider->setFocus(Qt::TabFocusReason);
    QVERIFY(m_slider->hasFocus());
    const QImage focused = m_slider->grab().toImage();
    // The groove's border, away from the thumb, turns blue.
    const int grooveTop = int((m_slider->height() - Slider::grooveHeight) / 2);
    const QColor border = focused.pixelColor(120, grooveTop);
    QVERIFY2(border.blue() > border.red() + 100, qPrintable(border.name()));
    // The frame runs round the box, dotted: dark pixels along the top row, not all of them.
    int dark = 0;
    for (int x = 20; x < 220; ++x)
        dark += focused.pixelColor(x, 0).lightness() < 100 ? 1 : 0;
    // Of the 200 pixels looked at, a solid line would make all dark and a missing frame none; a
    // dotted one lies between.
    QVERIFY(dark > 50 && dark < 150);

    other->setFocus();
    QCOMPARE(m_slider->grab().toImage(), atRest);
}

void TestSlider::valueTextFollowsThePosition_data()
{
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");
    QTest::addColumn<float>("step");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("expected");

    const QStringList four{"arrêt", "position", "croisement", "route"};
    QTest::newRow("each stop its text") << 0.f << 3.f << 1.f << four << 2.f << QString("croisement");
    QTest::newRow("the first at the minimum") << 0.f << 3.f << 1.f << four << 0.f << QString("arrêt");
    // (11 - 10) / 1 = 1, the second text.
    QTest::newRow("counted from the minimum") << 10.f << 13.f << 1.f << four << 11.f << QString("position");
    // (1.5 - 0) / 0.5 = 3, the fourth text.
    QTest::newRow("counted in steps") << 0.f << 1.5f << 0.5f << four << 1.5f << QString("route");
    QTest::newRow("a stop past the texts has none")
        << 0.f << 3.f << 1.f << QStringList{"arrêt", "position"} << 3.f << QString("");
    // With a step of 0 there is no stop to count, so no text is chosen although four are given.
    QTest::newRow("without stepping, no stops") << 0.f << 3.f << 0.f << four << 2.f << QString("");
    QTest::newRow("without texts, none") << 0.f << 3.f << 1.f << QStringList() << 2.f << QString("");
}

void TestSlider::valueTextFollowsThePosition()
{
    QFETCH(float, minimum);
    QFETCH(float, maximum);
    QFETCH(float, step);
    QFETCH(QStringList, texts);
    QFETCH(float, value);
    QFETCH(QString, expected);

    // The maximum goes first, so that raising the minimum to 10 does not run into the old maximum
    // of 3.
    m_slider->setMaximum(maximum);
    m_slider->setMinimum(minimum);
    m_slider->setFrequency(step);
    m_slider->setValueTexts(texts);
    m_slider->setValue(value);
    // Makes sure the slider took the row's value unchanged; otherwise the text would belong to
    // another value.
    QCOMPARE(m_slider->value(), value);
    QCOMPARE(m_slider->valueText(), expected);
}

QTEST_MAIN(TestSlider)
#include "tst_slider.moc"
