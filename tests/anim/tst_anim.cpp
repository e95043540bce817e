// The animation engine and the property link, driven by an injected millisecond clock: every
// tick below happens at a time the test chooses, never after a real wait (except the one test
// that checks the clock's own timer delivers ticks). The mock-up change drives the engine through
// sim/'s own handlers.

#include "ui/anim/animationclock.h"
#include "ui/anim/bitmapanimation.h"
#include "ui/anim/floatanimation.h"
#include "ui/anim/propertylink.h"

#include "sim/headlessform.h"
#include "sim/storeddesign.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using sim::Widget;
using ui::AnimationClock;
using ui::BitmapAnimation;
using ui::FloatAnimation;
using ui::PropertyLink;

namespace {

// A clock whose time the test sets.
struct ManualClock {
    qint64 now = 1000;
    AnimationClock clock{[this] { return now; }};

    void tickAt(qint64 ms)
    {
        now = ms;
        clock.tick();
    }
};

// A float animation whose writes are recorded.
struct RecordedFloat {
    explicit RecordedFloat(AnimationClock& clock, float start = 0.0f, float stop = 180.0f, float duration = 3.0f)
        : animation(clock)
    {
        animation.setStartValue(start);
        animation.setStopValue(stop);
        animation.setDuration(duration);
        animation.setPropertySetter([this](float value) { writes << value; });
    }
    FloatAnimation animation;
    QList<float> writes;
};

// The two turns that follow a change of mock-up, on real animations: the lower band about X
// (rotationpanneau), the assembly about Y (rotationsignalisation), 3 s each as in the window. The
// mock-up handlers of sim/ restart them, run as the window runs them by the headless form's radio
// rule: a change runs the outgoing mock-up's handler, then the incoming one's. Every write of
// either turn is recorded.
class MockupTurns : public sim::HeadlessForm
{
public:
    MockupTurns()
    {
        // The stored design's start and stop values, set silently as the window loads them.
        for (const sim::FloatAnimationDesign& d : sim::floatAnimationDesign) {
            turn(d.animation)->setStartValue(d.start);
            turn(d.animation)->setStopValue(d.stop);
            turn(d.animation)->setDuration(3.0f);
        }
        band.setPropertySetter([this](float value) {
            x = value;
            writes << QStringLiteral("x %1").arg(value);
        });
        assembly.setPropertySetter([this](float value) {
            y = value;
            writes << QStringLiteral("y %1").arg(value);
        });
    }

    // A click on one of the two mock-up choices (choixcapteur, choixeclairage).
    void choose(sim::Widget mockup) { check(mockup); }

    void setStartValue(sim::Animation a, float value) override
    {
        HeadlessForm::setStartValue(a, value);
        if (FloatAnimation* t = turn(a))
            t->setStartValue(value);
    }
    void setStopValue(sim::Animation a, float value) override
    {
        HeadlessForm::setStopValue(a, value);
        if (FloatAnimation* t = turn(a))
            t->setStopValue(value);
    }
    void setEnabled(sim::Animation a, bool enabled) override
    {
        HeadlessForm::setEnabled(a, enabled);
        if (FloatAnimation* t = turn(a))
            t->setEnabled(enabled);
    }

    ManualClock time;
    FloatAnimation band{time.clock};
    FloatAnimation assembly{time.clock};
    float x = 0.0f;
    float y = 0.0f;
    QStringList writes;

private:
    FloatAnimation* turn(sim::Animation a)
    {
        switch (a) {
        case sim::Animation::rotationpanneau: return &band;
        case sim::Animation::rotationsignalisation: return &assembly;
        default: return nullptr;
        }
    }
};

// An image widget with a cross-fade on its picture, hidden and empty before first use, and
// the owner's two moves: show it and switch the animation on; hide it.
struct TellTale {
    TellTale(AnimationClock& clock, const QImage& from, const QImage& to, float duration)
        : animation(clock)
    {
        animation.setStartValue(from);
        animation.setStopValue(to);
        animation.setDuration(duration);
        animation.setParentShown([this] { return visible; });
        animation.setPictureGetter([this] { return picture; });
        animation.setPictureSetter([this](const QImage& image) { picture = image; });
    }
    void reach()
    {
        visible = true;
        animation.setEnabled(true);
    }
    void leave() { visible = false; }

    BitmapAnimation animation;
    bool visible = false;
    QImage picture;
};

// An opaque picture whose pixels all differ, so that a misplaced or mis-blended pixel shows.
QImage pattern(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            image.setPixel(px, py,
                           qRgb((px * 3 + seed * 70) % 256, (py * 3 + seed * 30) % 256, (px + py + seed * 110) % 256));
        }
    }
    return image;
}

QImage premultiplied(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

} // namespace

class TestAnim : public QObject
{
    Q_OBJECT

private slots:
    // Change of mock-up, with the two turns.
    void firstMockupChangeStepByStep();
    void secondChangeWithinATurnCompletesItAtOnce_data();
    void secondChangeWithinATurnCompletesItAtOnce();

    // Measured time.
    void runLastsItsDurationOfMeasuredTime_data();
    void runLastsItsDurationOfMeasuredTime();
    void tickWithoutElapsedTimeDoesNothing();
    void firstTickAfterIdleCountsFromTheFirstStart();
    void zeroDurationEndsOnFirstTick();

    // The clock's timer.
    void timerRunsOnlyWhileSomethingRuns();
    void timerDeliversTicks();
    void pacedTicksLeaveTheLoopFreeBetweenFrames();

    // Switching.
    void hiddenParentAtStartFinishesWithoutRunning();
    void hiddenParentDuringRunEndsOnStopValue();
    void enablingEnabledAnimationDoesNothing_data();
    void enablingEnabledAnimationDoesNothing();
    void disablingRunningAnimationWritesEndWithCurrentValues();
    void disablingIdleOrFinishedAnimationWritesNothing();
    void destroyedAnimationLeavesTheClock();

    // Writes that switch other animations during a tick.
    void animationStoppedDuringTickIsNotAdvanced();
    void animationRestartedDuringTickWaitsForNextTick();
    void animationDestroyedDuringTickIsSkipped();

    // Values.
    void floatValueAt_data();
    void floatValueAt();
    void crossFadePixels_data();
    void crossFadePixels();
    void crossFadeKeepsStartSize();
    void crossFadeKeepsPixelsAtTwiceTheDensity();
    void bitmapAnimationFades();

    // Tell-tales.
    void tellTaleShownAgainShowsStopPicture_data();
    void tellTaleShownAgainShowsStopPicture();
    void leavingDuringFadeEndsItAtNextTick();

    // Link.
    void linkWritesOnlyUserChangesAfterActivation();
};

void TestAnim::firstMockupChangeStepByStep()
{
    MockupTurns turns;
    turns.time.now = 10'000;
    turns.choose(Widget::choixeclairage);

    // The sensor's handler (outgoing) restarts both turns, neither running: each writes its start
    // value. Then the lighting's (incoming): switching each running turn off completes it at its
    // new stop value, switching it on writes its new start value.
    QCOMPARE(turns.writes, QStringList({"x 0", "y 180", "x 0", "x 360", "y 180", "y 0"}));
    QCOMPARE(turns.x, 360.0f);
    QCOMPARE(turns.y, 0.0f);

    // Over the next 3 s, in step: the band from 360 down to 0, the assembly from 0 to 180.
    for (qint64 ms = 20; ms < 3000; ms += 20) {
        turns.time.tickAt(10'000 + ms);
        QVERIFY(turns.band.isRunning() && turns.assembly.isRunning());
        const double t = ms / 3000.0;
        QVERIFY2(std::abs(turns.x - 360.0 * (1.0 - t)) < 1e-3, qPrintable(QString::number(ms)));
        QVERIFY2(std::abs(turns.y - 180.0 * t) < 1e-3, qPrintable(QString::number(ms)));
    }
    turns.time.tickAt(13'000);
    QVERIFY(!turns.band.isRunning() && !turns.assembly.isRunning());
    QVERIFY(turns.band.isEnabled() && turns.assembly.isEnabled());
    QCOMPARE(turns.x, 0.0f);
    QCOMPARE(turns.y, 180.0f);
    QVERIFY(!turns.time.clock.isTimerActive());
}

void TestAnim::secondChangeWithinATurnCompletesItAtOnce_data()
{
    QTest::addColumn<Widget>("first");
    QTest::addColumn<Widget>("second");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<float>("xTo");
    QTest::addColumn<float>("yTo");

    QTest::newRow("sensor chosen while the lighting turn runs")
        << Widget::choixeclairage << Widget::choixcapteur << 0.0f << 180.0f << 360.0f << 0.0f;
    QTest::newRow("lighting chosen while the sensor turn runs")
        << Widget::choixcapteur << Widget::choixeclairage << 360.0f << 0.0f << 0.0f << 180.0f;
}

void TestAnim::secondChangeWithinATurnCompletesItAtOnce()
{
    QFETCH(Widget, first);
    QFETCH(Widget, second);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(float, xTo);
    QFETCH(float, yTo);

    MockupTurns turns;
    if (first == Widget::choixcapteur) {
        // Reach the lighting mock-up with its turn over, so that choosing the sensor starts one.
        turns.choose(Widget::choixeclairage);
        turns.time.tickAt(turns.time.now + 5000);
        QCOMPARE(turns.x, 0.0f);
        QCOMPARE(turns.y, 180.0f);
    }
    turns.choose(first);
    const qint64 start = turns.time.now;
    turns.time.tickAt(start + 1000);
    QVERIFY(turns.band.isRunning());
    QVERIFY(turns.x != x && turns.y != y);

    turns.choose(second);
    QCOMPARE(turns.x, x);
    QCOMPARE(turns.y, y);

    // A whole new turn of 3 s from the second change, in the direction of the latest choice.
    turns.time.tickAt(start + 2500);
    QVERIFY(std::abs(turns.x - (x + xTo) / 2) < 1e-3);
    QVERIFY(std::abs(turns.y - (y + yTo) / 2) < 1e-3);
    turns.time.tickAt(start + 3990);
    QVERIFY(turns.band.isRunning() && turns.assembly.isRunning());
    turns.time.tickAt(start + 4000);
    QVERIFY(!turns.band.isRunning() && !turns.assembly.isRunning());
    QCOMPARE(turns.x, xTo);
    QCOMPARE(turns.y, yTo);
}

void TestAnim::runLastsItsDurationOfMeasuredTime_data()
{
    QTest::addColumn<QList<qint64>>("ticks");

    QList<qint64> regular;
    for (qint64 ms = 20; ms <= 3000; ms += 20)
        regular << ms;
    QTest::newRow("every 20 ms") << regular;
    QTest::newRow("late and irregular") << QList<qint64>{7, 250, 251, 1900, 2999, 3001, 3500};
    QTest::newRow("one tick long after the end") << QList<qint64>{10'000};
    QTest::newRow("end falls between ticks") << QList<qint64>{1500, 2990, 3010};
    QTest::newRow("a tick of 1 ms") << QList<qint64>{1, 2999, 3000};
}

void TestAnim::runLastsItsDurationOfMeasuredTime()
{
    QFETCH(QList<qint64>, ticks);

    ManualClock time;
    time.now = 7000;
    RecordedFloat run(time.clock, 0.0f, 180.0f, 3.0f);
    run.animation.setEnabled(true);
    QCOMPARE(run.writes, QList<float>{0.0f});

    bool ended = false;
    for (qint64 at : ticks) {
        const qsizetype before = run.writes.size();
        time.tickAt(7000 + at);
        if (ended) {
            QCOMPARE(run.writes.size(), before);
            continue;
        }
        QCOMPARE(run.writes.size(), before + 1);
        if (at < 3000) {
            QVERIFY(run.animation.isRunning());
            QVERIFY2(std::abs(run.writes.last() - 180.0 * at / 3000.0) < 1e-3, qPrintable(QString::number(at)));
            QVERIFY(std::abs(run.animation.elapsedTime() - at / 1000.0) < 1e-6);
        } else {
            ended = true;
            QVERIFY(!run.animation.isRunning());
            QVERIFY(run.animation.isEnabled());
            QCOMPARE(run.writes.last(), 180.0f);
            QCOMPARE(run.animation.elapsedTime(), 3.0f);
            QVERIFY(!time.clock.contains(&run.animation));
        }
    }
    QVERIFY(ended);
}

void TestAnim::tickWithoutElapsedTimeDoesNothing()
{
    ManualClock time;
    time.now = 100;
    RecordedFloat run(time.clock);
    run.animation.setEnabled(true);

    time.tickAt(100);
    QCOMPARE(run.writes.size(), 1);
    QCOMPARE(run.animation.elapsedTime(), 0.0f);

    time.tickAt(120);
    QCOMPARE(run.writes.size(), 2);
    time.tickAt(120);
    QCOMPARE(run.writes.size(), 2);

    // A clock read that went backwards is no elapsed time, and the next tick counts from the
    // last real one.
    time.tickAt(110);
    QCOMPARE(run.writes.size(), 2);
    time.tickAt(140);
    QCOMPARE(run.writes.size(), 3);
    QVERIFY(std::abs(run.animation.elapsedTime() - 0.04f) < 1e-6f);
    QVERIFY(run.animation.isRunning());
}

void TestAnim::firstTickAfterIdleCountsFromTheFirstStart()
{
    ManualClock time;
    RecordedFloat first(time.clock, 0, 1, 1.0f);
    first.animation.setEnabled(true);
    time.tickAt(2000);
    QVERIFY(!first.animation.isRunning());
    QCOMPARE(time.clock.runningCount(), 0);

    // Ten idle seconds, then a start: the first tick measures from that start only.
    time.now = 12'000;
    RecordedFloat second(time.clock, 0, 100, 1.0f);
    second.animation.setEnabled(true);
    time.now = 12'300;
    RecordedFloat third(time.clock, 0, 100, 1.0f);
    third.animation.setEnabled(true);
    time.tickAt(12'500);
    QVERIFY(second.animation.isRunning());
    QVERIFY(std::abs(second.writes.last() - 50.0f) < 1e-4f);
    // Joining a clock that already runs does not reset its count: the later animation is
    // advanced by the same tick length as the others.
    QVERIFY(std::abs(third.writes.last() - 50.0f) < 1e-4f);
}

void TestAnim::zeroDurationEndsOnFirstTick()
{
    ManualClock time;
    RecordedFloat run(time.clock, 5.0f, 9.0f, -2.0f);
    QCOMPARE(run.animation.duration(), 0.0f);
    run.animation.setEnabled(true);
    QCOMPARE(run.writes, QList<float>{5.0f});
    QVERIFY(run.animation.isRunning());
    time.tickAt(time.now + 20);
    QCOMPARE(run.writes, (QList<float>{5.0f, 9.0f}));
    QVERIFY(!run.animation.isRunning());

    run.animation.setDuration(std::numeric_limits<float>::quiet_NaN());
    QCOMPARE(run.animation.duration(), 0.0f);
}

void TestAnim::timerRunsOnlyWhileSomethingRuns()
{
    ManualClock time;
    QCOMPARE(time.clock.interval(), 20);
    QVERIFY(!time.clock.isTimerActive());

    RecordedFloat shortRun(time.clock, 0, 1, 1.0f);
    RecordedFloat longRun(time.clock, 0, 1, 2.0f);
    shortRun.animation.setEnabled(true);
    QVERIFY(time.clock.isTimerActive());
    longRun.animation.setEnabled(true);
    QCOMPARE(time.clock.runningCount(), 2);

    time.tickAt(time.now + 1000);
    QVERIFY(!shortRun.animation.isRunning());
    QVERIFY(time.clock.isTimerActive());
    time.tickAt(time.now + 1000);
    QVERIFY(!longRun.animation.isRunning());
    QVERIFY(!time.clock.isTimerActive());

    // Stopping the last running animation stops the timer too.
    longRun.animation.setEnabled(false);
    longRun.animation.setEnabled(true);
    QVERIFY(time.clock.isTimerActive());
    longRun.animation.setEnabled(false);
    QVERIFY(!time.clock.isTimerActive());
}

void TestAnim::timerDeliversTicks()
{
    // The only test that lets the event loop deliver ticks; the time it reads is still injected
    // and jumps a whole second per read, so the run ends after a few ticks.
    qint64 now = 0;
    AnimationClock clock([&now] { return now += 1000; });
    RecordedFloat run(clock, 0, 10, 3.0f);
    run.animation.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(!run.animation.isRunning(), 5000);
    QCOMPARE(run.writes.last(), 10.0f);
    QVERIFY(run.writes.size() >= 3);
    QVERIFY(!clock.isTimerActive());
}

// While paced, a timer tick waits after the frame of the previous tick has been drawn (when
// the events it posted have been handled) as long as that tick and its frame took.
void TestAnim::pacedTicksLeaveTheLoopFreeBetweenFrames()
{
    ManualClock time;
    RecordedFloat r(time.clock, 0.0f, 300.0f, 3.0f);
    bool paced = true;
    time.clock.setPacing([&paced] { return paced; });
    r.animation.setEnabled(true);
    const qsizetype before = r.writes.size();

    time.now = 1020;
    time.clock.timerTick();
    QCOMPARE(r.writes.size(), before + 1);
    time.now = 1080; // the frame takes 60 ms
    QCoreApplication::processEvents();

    time.now = 1100;
    time.clock.timerTick();
    QCOMPARE(r.writes.size(), before + 1);
    QCOMPARE(time.clock.interval(), 40); // waits for 1140
    time.now = 1139;
    time.clock.timerTick();
    QCOMPARE(r.writes.size(), before + 1);
    time.now = 1140;
    time.clock.timerTick();
    QCOMPARE(r.writes.size(), before + 2);
    QCOMPARE(r.writes.last(), 14.0f); // 140 ms of 3 s: motion follows measured time
    QCOMPARE(time.clock.interval(), AnimationClock::TickInterval);

    // Unpaced, every timer tick advances at once.
    paced = false;
    QCoreApplication::processEvents();
    time.now = 1150;
    time.clock.timerTick();
    QCOMPARE(r.writes.size(), before + 3);
}

void TestAnim::hiddenParentAtStartFinishesWithoutRunning()
{
    ManualClock time;
    RecordedFloat run(time.clock);
    bool shown = false;
    run.animation.setParentShown([&shown] { return shown; });

    run.animation.setEnabled(true);
    QVERIFY(run.animation.isEnabled());
    QVERIFY(!run.animation.isRunning());
    QVERIFY(run.writes.isEmpty());
    QVERIFY(!time.clock.isTimerActive());

    // Showing the parent later does not start it, nor does enabling it again.
    shown = true;
    time.tickAt(time.now + 100);
    run.animation.setEnabled(true);
    QVERIFY(!run.animation.isRunning());
    QVERIFY(run.writes.isEmpty());

    // Off and on again with the parent shown: a normal run.
    run.animation.setEnabled(false);
    QVERIFY(run.writes.isEmpty());
    run.animation.setEnabled(true);
    QVERIFY(run.animation.isRunning());
    QCOMPARE(run.writes, QList<float>{0.0f});
}

void TestAnim::hiddenParentDuringRunEndsOnStopValue()
{
    ManualClock time;
    RecordedFloat run(time.clock, 10.0f, 20.0f, 3.0f);
    bool shown = true;
    run.animation.setParentShown([&shown] { return shown; });
    run.animation.setEnabled(true);
    time.tickAt(time.now + 1000);
    QVERIFY(run.writes.last() < 20.0f);

    shown = false;
    time.tickAt(time.now + 20);
    QCOMPARE(run.writes.last(), 20.0f);
    QCOMPARE(run.writes.size(), 3);
    QVERIFY(!run.animation.isRunning());
    QVERIFY(run.animation.isEnabled());
    QCOMPARE(run.animation.elapsedTime(), 3.0f);
    QVERIFY(!time.clock.isTimerActive());

    shown = true;
    run.animation.setEnabled(true);
    QCOMPARE(run.writes.size(), 3);
}

void TestAnim::enablingEnabledAnimationDoesNothing_data()
{
    QTest::addColumn<qint64>("after");
    QTest::newRow("running") << qint64(1000);
    QTest::newRow("finished") << qint64(3000);
}

void TestAnim::enablingEnabledAnimationDoesNothing()
{
    QFETCH(qint64, after);

    ManualClock time;
    RecordedFloat run(time.clock, 0.0f, 90.0f, 3.0f);
    run.animation.setEnabled(true);
    time.tickAt(time.now + after);
    const QList<float> writes = run.writes;
    const bool running = run.animation.isRunning();
    const float elapsed = run.animation.elapsedTime();

    run.animation.setStartValue(-50.0f);
    run.animation.setEnabled(true);
    QCOMPARE(run.writes, writes);
    QCOMPARE(run.animation.isRunning(), running);
    QCOMPARE(run.animation.elapsedTime(), elapsed);
    QCOMPARE(time.clock.isTimerActive(), running);
}

void TestAnim::disablingRunningAnimationWritesEndWithCurrentValues()
{
    ManualClock time;
    RecordedFloat run(time.clock, 180.0f, 0.0f, 3.0f);
    run.animation.setEnabled(true);
    time.tickAt(time.now + 1000);
    QVERIFY(std::abs(run.writes.last() - 120.0f) < 1e-3f);

    // New values in the middle of the run; the jump to the end uses them.
    run.animation.setStartValue(0.0f);
    run.animation.setStopValue(180.0f);
    run.animation.setEnabled(false);
    QCOMPARE(run.writes.last(), 180.0f);
    QCOMPARE(run.writes.size(), 3);
    QVERIFY(!run.animation.isRunning());
    QVERIFY(!run.animation.isEnabled());
    QCOMPARE(run.animation.elapsedTime(), 3.0f);
    QVERIFY(!time.clock.isTimerActive());

    time.tickAt(time.now + 20);
    QCOMPARE(run.writes.size(), 3);
}

void TestAnim::disablingIdleOrFinishedAnimationWritesNothing()
{
    ManualClock time;
    RecordedFloat run(time.clock);
    run.animation.setEnabled(false);
    QVERIFY(run.writes.isEmpty());

    run.animation.setEnabled(true);
    time.tickAt(time.now + 3000);
    QCOMPARE(run.writes.size(), 2);
    run.animation.setEnabled(false);
    QCOMPARE(run.writes.size(), 2);
    QVERIFY(!run.animation.isEnabled());
}

void TestAnim::destroyedAnimationLeavesTheClock()
{
    ManualClock time;
    auto run = std::make_unique<RecordedFloat>(time.clock);
    run->animation.setEnabled(true);
    QVERIFY(time.clock.isTimerActive());
    run.reset();
    QCOMPARE(time.clock.runningCount(), 0);
    QVERIFY(!time.clock.isTimerActive());
    time.tickAt(time.now + 20);

    // The other way round: an animation that outlives its clock goes away quietly.
    auto clock = std::make_unique<AnimationClock>([] { return qint64(0); });
    RecordedFloat orphan(*clock);
    orphan.animation.setEnabled(true);
    clock.reset();
    orphan.animation.setEnabled(false);
    QCOMPARE(orphan.writes.last(), 180.0f);
}

void TestAnim::animationStoppedDuringTickIsNotAdvanced()
{
    ManualClock time;
    RecordedFloat stopper(time.clock, 0, 1, 3.0f);
    RecordedFloat stopped(time.clock, 0, 100, 3.0f);
    stopper.animation.setPropertySetter([&](float value) {
        stopper.writes << value;
        if (value > 0.0f)
            stopped.animation.setEnabled(false);
    });
    stopper.animation.setEnabled(true);
    stopped.animation.setEnabled(true);

    time.tickAt(time.now + 1500);
    QCOMPARE(stopped.writes, (QList<float>{0.0f, 100.0f}));
    QVERIFY(!stopped.animation.isRunning());
    QCOMPARE(time.clock.runningCount(), 1);
}

void TestAnim::animationRestartedDuringTickWaitsForNextTick()
{
    ManualClock time;
    RecordedFloat restarter(time.clock, 0, 1, 3.0f);
    RecordedFloat restarted(time.clock, 0, 100, 3.0f);
    bool restart = false;
    restarter.animation.setPropertySetter([&](float) {
        if (restart) {
            restart = false;
            restarted.animation.setEnabled(false);
            restarted.animation.setEnabled(true);
        }
    });
    restarter.animation.setEnabled(true);
    restarted.animation.setEnabled(true);
    time.tickAt(time.now + 600);
    QVERIFY(std::abs(restarted.writes.last() - 20.0f) < 1e-4f);

    restart = true;
    time.tickAt(time.now + 600);
    QCOMPARE(restarted.writes.last(), 0.0f);
    QCOMPARE(restarted.animation.elapsedTime(), 0.0f);
    time.tickAt(time.now + 300);
    QVERIFY(std::abs(restarted.writes.last() - 10.0f) < 1e-4f);
}

void TestAnim::animationDestroyedDuringTickIsSkipped()
{
    ManualClock time;
    auto self = std::make_unique<RecordedFloat>(time.clock);
    RecordedFloat destroyer(time.clock);
    auto victim = std::make_unique<RecordedFloat>(time.clock);
    RecordedFloat survivor(time.clock);

    // One write destroys its own animation, another destroys one later in the list.
    self->animation.setPropertySetter([&self](float value) {
        if (value > 0.0f)
            self.reset();
    });
    destroyer.animation.setPropertySetter([&victim](float value) {
        if (value > 0.0f)
            victim.reset();
    });
    for (FloatAnimation* animation :
         {&self->animation, &destroyer.animation, &victim->animation, &survivor.animation}) {
        animation->setEnabled(true);
    }

    time.tickAt(time.now + 300);
    QVERIFY(!self && !victim);
    QCOMPARE(time.clock.runningCount(), 2);
    QCOMPARE(survivor.writes.size(), 2);
    time.tickAt(time.now + 3000);
    QCOMPARE(time.clock.runningCount(), 0);
}

void TestAnim::floatValueAt_data()
{
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("stop");
    QTest::addColumn<float>("t");
    QTest::addColumn<float>("expected");

    QTest::newRow("start") << 360.0f << 0.0f << 0.0f << 360.0f;
    QTest::newRow("stop") << 360.0f << 0.0f << 1.0f << 0.0f;
    QTest::newRow("halfway") << 0.0f << 180.0f << 0.5f << 90.0f;
    QTest::newRow("quarter, falling") << 180.0f << 0.0f << 0.25f << 135.0f;
    // Here start + (stop - start) gives 0, even computed in double.
    QTest::newRow("stop exact after a huge start") << 1e30f << 1.0f << 1.0f << 1.0f;
    // The difference overflows a float; computed wider, the middle is exact.
    QTest::newRow("widest range, middle") << -3e38f << 3e38f << 0.5f << 0.0f;
    QTest::newRow("widest range, end") << -3e38f << 3e38f << 1.0f << 3e38f;
}

void TestAnim::floatValueAt()
{
    QFETCH(float, start);
    QFETCH(float, stop);
    QFETCH(float, t);
    QFETCH(float, expected);
    QCOMPARE(FloatAnimation::valueAt(start, stop, t), expected);
}

void TestAnim::crossFadePixels_data()
{
    QTest::addColumn<float>("t");
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f})
        QTest::newRow(qPrintable(QString::number(t))) << t;
}

void TestAnim::crossFadePixels()
{
    QFETCH(float, t);
    const QImage start = pattern(80, 80, 1);
    const QImage stop = pattern(80, 80, 2);
    const QImage faded = BitmapAnimation::crossFade(start, stop, t);

    QCOMPARE(faded.size(), QSize(80, 80));
    QCOMPARE(faded.format(), QImage::Format_ARGB32_Premultiplied);
    if (t == 0.0f)
        QCOMPARE(faded, premultiplied(start));
    if (t == 1.0f)
        QCOMPARE(faded, premultiplied(stop));

    // alpha 1 - t + t^2; premultiplied colour t * stop + (1 - t)^2 * start; 8-bit rounding of
    // two blends allows a step or two.
    const double keep = (1.0 - t) * (1.0 - t);
    const int alpha = qRound(255.0 * (1.0 - t + double(t) * t));
    int worst = 0;
    for (int py = 0; py < 80; ++py) {
        for (int px = 0; px < 80; ++px) {
            const QRgb a = start.pixel(px, py);
            const QRgb b = stop.pixel(px, py);
            const int red = qRound(t * qRed(b) + keep * qRed(a));
            const int green = qRound(t * qGreen(b) + keep * qGreen(a));
            const int blue = qRound(t * qBlue(b) + keep * qBlue(a));
            // pixel() un-premultiplies; read the stored premultiplied value instead.
            const QRgb raw = reinterpret_cast<const QRgb*>(faded.constScanLine(py))[px];
            worst = std::max({worst, std::abs(qAlpha(raw) - alpha), std::abs(qRed(raw) - red),
                              std::abs(qGreen(raw) - green), std::abs(qBlue(raw) - blue)});
        }
    }
    QVERIFY2(worst <= 2, qPrintable(QStringLiteral("off by %1").arg(worst)));
}

void TestAnim::crossFadeKeepsStartSize()
{
    const QImage start = pattern(80, 80, 1);
    QImage smallStop(40, 40, QImage::Format_ARGB32);
    smallStop.fill(QColor(0, 0, 255));

    const QImage faded = BitmapAnimation::crossFade(start, smallStop, 0.5f);
    QCOMPARE(faded.size(), QSize(80, 80));
    // Inside the stop picture, both; outside it, only the start picture at half opacity.
    const QRgb inside = reinterpret_cast<const QRgb*>(faded.constScanLine(10))[10];
    QVERIFY(std::abs(qAlpha(inside) - 191) <= 2);
    QVERIFY(std::abs(qBlue(inside) - qRound(127.5 + 0.25 * qBlue(start.pixel(10, 10)))) <= 2);
    const QRgb outside = reinterpret_cast<const QRgb*>(faded.constScanLine(60))[60];
    QVERIFY(std::abs(qAlpha(outside) - 128) <= 1);
    QVERIFY(std::abs(qRed(outside) - qRed(start.pixel(60, 60)) / 2) <= 1);

    QVERIFY(BitmapAnimation::crossFade(start, pattern(100, 100, 2), 1.0f).size() == QSize(80, 80));
    QVERIFY(BitmapAnimation::crossFade(QImage(), start, 0.5f).isNull());
    // No stop picture: the start picture fades out alone.
    QCOMPARE(qAlpha(BitmapAnimation::crossFade(start, QImage(), 1.0f).pixel(5, 5)), 0);
}

// Tell-tales drawn for a display at 200 %: the cross-fade keeps their ratio and their pixels,
// exactly the start picture at 0 and the stop picture at 1.
void TestAnim::crossFadeKeepsPixelsAtTwiceTheDensity()
{
    QImage start = pattern(160, 160, 1).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage stop = pattern(160, 160, 2).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    start.setDevicePixelRatio(2);
    stop.setDevicePixelRatio(2);
    for (const float t : {0.0f, 1.0f}) {
        const QImage faded = BitmapAnimation::crossFade(start, stop, t);
        QCOMPARE(faded.size(), QSize(160, 160));
        QCOMPARE(faded.devicePixelRatio(), 2.0);
        const QImage& expected = t == 0 ? start : stop;
        for (const QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(81, 37), QPoint(159, 159)})
            QCOMPARE(faded.pixel(p), expected.pixel(p));
    }

    // Through the animation and the picture it writes into, as the tell-tales are driven; the
    // picture shown before (at another ratio) is replaced.
    ManualClock time;
    TellTale tale(time.clock, start, stop, 2.0f);
    tale.picture = pattern(80, 80, 3);
    tale.reach();
    QCOMPARE(tale.picture.devicePixelRatio(), 2.0);
    QCOMPARE(tale.picture.deviceIndependentSize(), QSizeF(80, 80));
    QCOMPARE(tale.picture.pixel(81, 37), start.pixel(81, 37));
    time.tickAt(time.now + 2000);
    QCOMPARE(tale.picture.devicePixelRatio(), 2.0);
    QCOMPARE(tale.picture.pixel(81, 37), stop.pixel(81, 37));
}

void TestAnim::bitmapAnimationFades()
{
    ManualClock time;
    const QImage from = pattern(80, 80, 1);
    const QImage to = pattern(80, 80, 2);
    TellTale image(time.clock, from, to, 2.0f);
    // A picture of another size and format on display: it is replaced by the canvas.
    image.picture = QImage(50, 30, QImage::Format_RGB32);
    image.picture.fill(Qt::red);

    image.reach();
    QCOMPARE(image.picture, premultiplied(from));
    time.tickAt(time.now + 1000);
    QCOMPARE(image.picture, BitmapAnimation::crossFade(from, to, 0.5f));
    time.tickAt(time.now + 1000);
    QCOMPARE(image.picture, premultiplied(to));
    QVERIFY(!image.animation.isRunning());
}

void TestAnim::tellTaleShownAgainShowsStopPicture_data()
{
    QTest::addColumn<qint64>("leaveAfter");
    QTest::newRow("left after the fade") << qint64(2500);
    QTest::newRow("left during the fade") << qint64(700);
}

void TestAnim::tellTaleShownAgainShowsStopPicture()
{
    QFETCH(qint64, leaveAfter);

    // Switch 0 -> 2 -> 0 -> 2.
    ManualClock time;
    const QImage sideLight = pattern(80, 80, 1);
    const QImage dipped = pattern(80, 80, 2);
    TellTale image(time.clock, sideLight, dipped, 2.0f);

    image.reach();
    QVERIFY(image.visible);
    QCOMPARE(image.picture, premultiplied(sideLight));
    time.tickAt(time.now + leaveAfter);
    image.leave();
    time.tickAt(time.now + 20);
    QCOMPARE(image.picture, premultiplied(dipped));
    QVERIFY(!image.animation.isRunning());

    image.reach();
    QVERIFY(image.visible);
    QCOMPARE(image.picture, premultiplied(dipped));
    QVERIFY(!image.animation.isRunning());
    QVERIFY(!time.clock.isTimerActive());
}

void TestAnim::leavingDuringFadeEndsItAtNextTick()
{
    // Switch 2 -> 3 less than 2 s after reaching 2, then back to 2.
    ManualClock time;
    const QImage sideLight = pattern(80, 80, 1);
    const QImage dipped = pattern(80, 80, 2);
    const QImage mainBeam = pattern(80, 80, 3);
    TellTale dippedTellTale(time.clock, sideLight, dipped, 2.0f);
    TellTale mainTellTale(time.clock, dipped, mainBeam, 3.0f);

    dippedTellTale.reach();
    time.tickAt(time.now + 1000);
    QCOMPARE(dippedTellTale.picture, BitmapAnimation::crossFade(sideLight, dipped, 0.5f));

    dippedTellTale.leave();
    mainTellTale.reach();
    QCOMPARE(mainTellTale.picture, premultiplied(dipped));

    time.tickAt(time.now + 20);
    QVERIFY(!dippedTellTale.animation.isRunning());
    QCOMPARE(dippedTellTale.picture, premultiplied(dipped));
    QVERIFY(mainTellTale.animation.isRunning());
    QVERIFY(std::abs(mainTellTale.animation.elapsedTime() - 0.02f) < 1e-6f);

    mainTellTale.leave();
    dippedTellTale.reach();
    QCOMPARE(dippedTellTale.picture, premultiplied(dipped));
    QVERIFY(!dippedTellTale.animation.isRunning());
    time.tickAt(time.now + 20);
    QCOMPARE(mainTellTale.picture, premultiplied(mainBeam));
    QVERIFY(!time.clock.isTimerActive());
}

void TestAnim::linkWritesOnlyUserChangesAfterActivation()
{
    float property = 180.0f;
    QList<float> propertyWrites;
    float control = 0.0f;
    int controlWrites = 0;
    PropertyLink link([&property] { return property; },
                      [&](float value) {
                          property = value;
                          propertyWrites << value;
                      });

    link.controlChangedByUser(30.0f);
    QVERIFY(propertyWrites.isEmpty());
    QVERIFY(!link.isActive());

    const auto setControl = [&](float value) {
        control = value;
        ++controlWrites;
    };
    link.activate(setControl);
    QVERIFY(link.isActive());
    QCOMPARE(control, 180.0f);
    QCOMPARE(controlWrites, 1);
    QVERIFY(propertyWrites.isEmpty());

    // The copy from property to control happens once only.
    property = 45.0f;
    link.activate(setControl);
    QCOMPARE(controlWrites, 1);
    QCOMPARE(control, 180.0f);

    // Every value of a drag reaches the property.
    for (float value : {170.0f, 150.0f, -170.0f, -90.0f})
        link.controlChangedByUser(value);
    QCOMPARE(propertyWrites, (QList<float>{170.0f, 150.0f, -170.0f, -90.0f}));
    QCOMPARE(controlWrites, 1);
}

QTEST_GUILESS_MAIN(TestAnim)
#include "tst_anim.moc"
