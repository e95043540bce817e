/*
 * Drives a dial by its value setters and by simulated pointer input, and checks both the value it
 * holds and the exact order of its reports. A new window and dial are built for every test
 * function and data row, and both signals are written to one shared log that the tests compare as
 * a whole. A test that makes its own preparatory change with setValue() has to clear the log
 * before it checks for silence. Tests that expect a value from the pointer set the rotation angle
 * first, because the same pointer position means a different value at another rotation.
 */
#include "pointer.h"

#include "ui/widgets/dial.h"
#include "ui/widgets/editbox.h"

#include <QApplication>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QTest>

#include <cmath>
#include <memory>

using ui::Dial;

// A dial of 100 x 100 at (100, 100) in a 300 x 300 window: its centre is at (50, 50) in its
// own coordinates, and there is room around it for the pointer to leave its box.
class TestDial : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void setValueNormalises_data();
    void setValueNormalises();
    void nonFiniteValuesAreIgnored();
    void pointerGivesValue_data();
    void pointerGivesValue();
    void pressAndReleaseWithoutMovementReportNothing();
    void dragBackToStartReportsEveryStepButNothingAtRelease();
    void dragToNewValueReportsOnceMoreAtRelease();
    void dragAcross180NeverHoldsMinus180();
    void onlyThePrimaryButtonTurnsIt();
    void neverTakesTheFocus();

private:
    // Every report, in order: "c:<value>" for changed(), "u:<value>" for userChanged().
    QStringList m_log;
    // Owns the dial as its child, so m_dial is valid only between init() and cleanup().
    std::unique_ptr<QWidget> m_host;
    Dial* m_dial = nullptr;
    Pointer m_pointer;
    static constexpr QPoint centre{50, 50};
};

// Six significant digits turn 90.0f into "90" and keep log entries readable. They also round:
// -179.99998f is written as "-180", so text from here cannot tell values that close apart.
static QString num(float v) { return QString::number(double(v), 'g', 6); }

void TestDial::init()
{
    m_log.clear();
    m_host = std::make_unique<QWidget>();
    m_host->resize(300, 300);
    m_dial = new Dial(m_host.get());
    m_dial->setGeometry(100, 100, 100, 100);
    // changed() is logged with the value read back from the dial, so the entry also proves that
    // the new value is in place by the time the signal arrives.
    connect(m_dial, &Dial::changed, this, [this] { m_log << "c:" + num(m_dial->value()); });
    connect(m_dial, &Dial::userChanged, this, [this](float v) { m_log << "u:" + num(v); });
    QVERIFY(showAndActivate(*m_host));
}

void TestDial::cleanup() { m_host.reset(); }

void TestDial::setValueNormalises_data()
{
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("set");
    QTest::addColumn<float>("expected");

    // Values wrap by whole turns into the range above -180 up to and including 180: 190 - 360 =
    // -170, 540 - 360 = 180, and -540 + 720 = 180.
    QTest::newRow("-180 gives 180") << 0.0f << -180.0f << 180.0f;
    QTest::newRow("180 stays") << 0.0f << 180.0f << 180.0f;
    QTest::newRow("190 gives -170") << 0.0f << 190.0f << -170.0f;
    QTest::newRow("540 gives 180") << 0.0f << 540.0f << 180.0f;
    QTest::newRow("-190 gives 170") << 0.0f << -190.0f << 170.0f;
    QTest::newRow("-540 gives 180") << 0.0f << -540.0f << 180.0f;
    QTest::newRow("just above -180 stays") << 0.0f << -179.99998f << -179.99998f;
    // This row and the next two set a value that normalises to the one already held (390 - 360 =
    // 30), so they expect no report.
    QTest::newRow("a whole turn more is the same value") << 30.0f << 390.0f << 30.0f;
    QTest::newRow("-180 on 180 is the same value") << 180.0f << -180.0f << 180.0f;
    QTest::newRow("the current value again") << 12.5f << 12.5f << 12.5f;
}

void TestDial::setValueNormalises()
{
    QFETCH(float, start);
    QFETCH(float, set);
    QFETCH(float, expected);

    m_dial->loadValue(start);
    QVERIFY(m_log.isEmpty()); // loading reports nothing
    QCOMPARE(m_dial->value(), Dial::normalized(start));

    m_dial->setValue(set);
    QCOMPARE(m_dial->value(), expected);
    // A report, inside the call, only when the value changed; never a pointer report.
    const QStringList wanted =
        expected == m_dial->normalized(start) ? QStringList() : QStringList{"c:" + num(expected)};
    // The whole log is compared, so a doubled report fails too: setting 190 on 0 must leave
    // exactly "c:-170", and setting 390 on 30 must leave nothing.
    QCOMPARE(m_log, wanted);
}

void TestDial::nonFiniteValuesAreIgnored()
{
    // A value other than the initial one shows that bad input leaves the dial alone and does not
    // reset it. This call reports a change itself, hence the clearing that follows.
    m_dial->setValue(30.0f);
    m_log.clear();
    m_dial->setValue(std::nanf(""));
    m_dial->setValue(INFINITY);
    m_dial->loadValue(-INFINITY);
    QCOMPARE(m_dial->value(), 30.0f);
    QVERIFY(m_log.isEmpty());
}

void TestDial::pointerGivesValue_data()
{
    QTest::addColumn<float>("rotation");
    QTest::addColumn<QPoint>("offset"); // pointer position minus the centre, on screen
    QTest::addColumn<float>("expected");

    // Away from the centre, the value is the rotation plus the counter-clockwise angle from the
    // right, wrapped into range. Up-left at rotation -90 gives 135 - 90 = 45; left at rotation 90
    // gives 180 + 90 = 270, which wraps to -90. Screen y grows downwards, so a negative y offset
    // is above.
    QTest::newRow("-90, above") << -90.0f << QPoint(0, -30) << 0.0f;
    QTest::newRow("-90, left") << -90.0f << QPoint(-30, 0) << 90.0f;
    QTest::newRow("-90, right") << -90.0f << QPoint(30, 0) << -90.0f;
    QTest::newRow("-90, below") << -90.0f << QPoint(0, 30) << 180.0f;
    // The centre has no direction. Both centre rows expect -90, although their rotations are
    // opposite.
    QTest::newRow("-90, centre") << -90.0f << QPoint(0, 0) << -90.0f;
    // The pointer is at y = 50 - 140 = -90 in the dial, which is y = 10 in the window: outside the
    // dial's box but still inside the window.
    QTest::newRow("-90, above and outside the box") << -90.0f << QPoint(0, -140) << 0.0f;
    QTest::newRow("-90, up-left diagonal") << -90.0f << QPoint(-30, -30) << 45.0f;
    QTest::newRow("90, below") << 90.0f << QPoint(0, 30) << 0.0f;
    QTest::newRow("90, above") << 90.0f << QPoint(0, -30) << 180.0f;
    QTest::newRow("90, right") << 90.0f << QPoint(30, 0) << 90.0f;
    QTest::newRow("90, left") << 90.0f << QPoint(-30, 0) << -90.0f;
    QTest::newRow("90, centre") << 90.0f << QPoint(0, 0) << -90.0f;
    QTest::newRow("0, right") << 0.0f << QPoint(30, 0) << 0.0f;
    QTest::newRow("0, above") << 0.0f << QPoint(0, -30) << 90.0f;
    QTest::newRow("0, left") << 0.0f << QPoint(-30, 0) << 180.0f;
    QTest::newRow("30, right") << 30.0f << QPoint(30, 0) << 30.0f;
}

void TestDial::pointerGivesValue()
{
    QFETCH(float, rotation);
    QFETCH(QPoint, offset);
    QFETCH(float, expected);

    m_dial->setRotationAngle(rotation);
    m_dial->loadValue(expected == 0.0f ? 45.0f : 0.0f); // start away from the answer
    // The press is away from the target so that the move to it is a real movement.
    m_pointer.drag(m_dial, centre + QPoint(7, 11), {centre + offset});
    QCOMPARE(m_dial->value(), expected);
}

void TestDial::pressAndReleaseWithoutMovementReportNothing()
{
    m_dial->setRotationAngle(-90.0f);
    m_pointer.click(m_dial, centre + QPoint(-30, 0)); // where the value would be 90
    // The dial still holds its initial 0, so a press does not make it jump to the pointer; only
    // movement turns it.
    QCOMPARE(m_dial->value(), 0.0f);
    QVERIFY(m_log.isEmpty());
}

void TestDial::dragBackToStartReportsEveryStepButNothingAtRelease()
{
    m_dial->setRotationAngle(-90.0f);
    m_pointer.drag(m_dial, centre + QPoint(0, -30), {centre + QPoint(-30, 0), centre + QPoint(0, -30)});
    QCOMPARE(m_dial->value(), 0.0f);
    // The last step brings back the value held at the press, so the release adds no entry. The
    // next test ends on another value and does get one.
    QCOMPARE(m_log, (QStringList{"c:90", "u:90", "c:0", "u:0"}));
}

void TestDial::dragToNewValueReportsOnceMoreAtRelease()
{
    m_dial->setRotationAngle(-90.0f);
    m_pointer.press(m_dial, centre + QPoint(0, -30));
    m_pointer.move(m_dial, centre + QPoint(-30, -30));
    m_pointer.move(m_dial, centre + QPoint(-30, 0));
    // Moving along the same direction changes nothing and reports nothing.
    m_pointer.move(m_dial, centre + QPoint(-40, 0));
    // In every step changed() comes before userChanged(). The move from 30 to 40 pixels left keeps
    // the angle, so it adds nothing.
    QCOMPARE(m_log, (QStringList{"c:45", "u:45", "c:90", "u:90"}));
    m_pointer.release(m_dial, centre + QPoint(-40, 0));
    // The release report is a plain change, not a pointer change.
    QCOMPARE(m_log, (QStringList{"c:45", "u:45", "c:90", "u:90", "c:90"}));
}

void TestDial::dragAcross180NeverHoldsMinus180()
{
    m_dial->setRotationAngle(-90.0f);
    // The raw floats are collected because the log's rounded text could not separate -180 from a
    // value just above it.
    QList<float> seen;
    connect(m_dial, &Dial::changed, this, [&] { seen << m_dial->value(); });

    // Below the centre the value is 180; sweep from right of it to left of it and back.
    QList<QPoint> path;
    // At 45 pixels below the centre, 3 pixels sideways is about 3.8 degrees. The values therefore
    // run from about -176.2 on the right through 180 to about 176.2 on the left, then back.
    for (int x : {3, 2, 1, 0, -1, -2, -3, -2, -1, 0, 1, 2, 3})
        path << centre + QPoint(x, 45);
    m_pointer.drag(m_dial, centre + QPoint(3, 45), path);

    QVERIFY(!seen.isEmpty());
    bool sawNegative = false;
    bool sawPositive = false;
    for (float v : seen) {
        // -180 is excluded and 180 included, the same half-open range that setValue() is held to.
        QVERIFY2(v > -180.0f && v <= 180.0f, qPrintable(num(v)));
        QVERIFY(std::abs(v) > 175.0f);
        // Both flags are needed to prove that the sweep really crossed the seam; 180 itself counts
        // for neither side.
        sawNegative = sawNegative || v < 0.0f;
        sawPositive = sawPositive || (v > 0.0f && v < 180.0f);
    }
    QVERIFY(sawNegative && sawPositive);
    QVERIFY(seen.contains(180.0f));
    // The path ends 3 pixels right of the centre, at about -176.2.
    QVERIFY(m_dial->value() < -175.0f);
}

void TestDial::onlyThePrimaryButtonTurnsIt()
{
    m_dial->setRotationAngle(-90.0f);
    m_pointer.press(m_dial, centre + QPoint(0, -30), Qt::RightButton);
    m_pointer.move(m_dial, centre + QPoint(-30, 0));
    m_pointer.release(m_dial, centre + QPoint(-30, 0), Qt::RightButton);
    QWheelEvent wheel(QPointF(centre), m_dial->mapToGlobal(QPointF(centre)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_dial, &wheel);
    QVERIFY(wheel.isAccepted()); // and it goes no further
    QCOMPARE(m_dial->value(), 0.0f);
    QVERIFY(m_log.isEmpty());
}

void TestDial::neverTakesTheFocus()
{
    m_dial->setRotationAngle(-90.0f);
    auto* edit = new ui::EditBox(m_host.get());
    edit->setGeometry(0, 0, 80, 20);
    // The window is already visible, so a child added now stays hidden, and cannot take the focus,
    // until it is shown.
    edit->show();
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    m_pointer.drag(m_dial, centre + QPoint(0, -30), {centre + QPoint(-30, 0)});
    // Proves that the drag did reach the dial; otherwise the focus check after it would mean
    // nothing.
    QCOMPARE(m_dial->value(), 90.0f);
    QVERIFY(edit->hasFocus());
}

QTEST_MAIN(TestDial)
#include "tst_dial.moc"
