// How many frames reach the screen while the window changes mock-up, with the real animation
// clock: the bottom band's full turn and the assembly's half turn take 3 s, 150 ticks of 20 ms,
// and ideally every tick is drawn. Also a tell-tale cross-fade (2 s) in which only the band
// changes. Each way of caching the bands is run on a fresh window; then the same moments are
// drawn with time held still and compared, pixel by pixel, with the uncached drawing, so that a
// faster way that changes the look shows up.
//
//   bench_turn [rounds] [folder for the screenshots]
//
// Needs an X server (xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/bench_turn).
// Numbers are noisy on a shared machine: compare the rows of one run.
//
// Medians of 5 rounds on the 2-core build machine (Mesa llvmpipe under Xvfb, 1024 x 527):
// frames drawn during each 3 s turn (150 ticks) and the 2 s cross-fade (100 ticks), 3D scene
// drawings in the cross-fade, median time from the start of a paint to its frame on screen.
//
//   bands                           turn to lighting  turn to sensor  fade (scenes)  paint
//   no cache                               98               99          88 (88)     31 ms
//   device cache                          134              138         100 (100)    22 ms
//   item cache                            149              150         101 (101)    19 ms
//   device at rest, item turned (*)       150              149         100 (100)    19 ms
//   device cache + scene image            143              149         101 (2)      21 ms
//   (*) + scene image: the default        150              147         101 (2)      19 ms
//
// (*) with SmoothPixmapTransform on the view, which the bands now turn on only while one is
// turned. Then the viewport became single-sampled, the scene alone multisampled in a framebuffer
// of its own; one run of each build, one after the other, medians of 3 rounds of the default:
//
//   (*) + scene image, 4-sample viewport     131              127         101 (2)      23 ms
//   (*) + scene image, 1-sample viewport     151              150         101 (2)      19 ms
//
// with the cross-fade's paint down from 15 to 9 ms, and the same look (below).
//
// Look: with the device cache at rest both bands on screen are pixel for pixel their widgets'
// own pictures (without a cache the GL engine's text and 1-px frames differ in ~2300 px);
// mid-turn the filtered item cache differs from the uncached drawing in ~8000-9000 px of
// antialiasing and is as legible (unfiltered, text breaks up).
// Before a band drawn flat was painted without the view's antialiasing (the drawing the
// window had), no cache gave ~50-60 frames per turn and the device cache ~90-105, on the same
// machine under a heavier load (other builds running).

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsProxyWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/tform2.h"
#include "tests/widgets/pointer.h"
#include "ui/anim/animationclock.h"
#include "ui/anim/bitmapanimation.h"
#include "ui/anim/floatanimation.h"
#include "ui/form/screenband.h"

namespace {

// The real clock, which the look pass holds still.
struct BenchClock {
    BenchClock() { real.start(); }
    QElapsedTimer real;
    qint64 heldAt = -1;
    int reads = 0;
    ui::AnimationClock clock{[this] {
        ++reads;
        return heldAt >= 0 ? heldAt : real.elapsed();
    }};
};

struct Config {
    const char* name;
    QGraphicsItem::CacheMode bottomAtRest;
    QGraphicsItem::CacheMode bottomTurned;
    QGraphicsItem::CacheMode top;
    bool sceneImage = false;
};

struct Window {
    explicit Window(const Config& config)
    {
        form = std::make_unique<TForm2>(nullptr, &time.clock);
        form->Layer3D1().setCacheModes(config.bottomAtRest, config.bottomTurned);
        form->Layer3D2().setCacheModes(config.top, config.top);
        form->setSceneCaching(config.sceneImage);
    }
    ~Window() { form.reset(); }

    bool show()
    {
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowExposed(form.get()) && QTest::qWaitForWindowActive(form.get()) && drawn();
    }
    // Waits for a frame showing the current state.
    bool drawn()
    {
        QSignalSpy swapped(form.get(), &ui::Form3D::frameShown);
        form->viewport()->update();
        return swapped.wait(5000);
    }
    QImage screen()
    {
        return form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    void click(sim::Widget w)
    {
        QWidget* target = form->widget(w);
        const QPointF inBand = target->mapTo(target->window(), QRectF(target->rect()).center().toPoint());
        const QPoint p = form->mapFromScene(target->window()->graphicsProxyWidget()->sceneTransform().map(inBand));
        pointer.click(form->viewport(), p);
    }
    bool animating() const { return time.clock.runningCount() > 0; }

    BenchClock time;
    std::unique_ptr<TForm2> form;
    Pointer pointer;
};

struct Run {
    int frames = 0;
    int scenes = 0;
    int ticks = 0;
    double ms = 0;
    QList<double> intervals;   // between frames on screen
    QList<double> paintToSwap; // from the start of a paint to its frame on screen
};

// Paint starts on the viewport, in nanoseconds of `clock`.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget* viewport, const QElapsedTimer& clock)
        : m_clock(clock)
    {
        viewport->installEventFilter(this);
    }
    QList<qint64> starts;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            starts << m_clock.nsecsElapsed();
        return false;
    }

private:
    const QElapsedTimer& m_clock;
};

// Runs `begin`, then the event loop until the animations have ended and the screen is quiet.
Run measure(Window& w, const std::function<void()>& begin)
{
    QElapsedTimer clock;
    clock.start();
    QList<qint64> swaps;
    PaintWatch paints(w.form->viewport(), clock);
    const auto connection =
        QObject::connect(w.form.get(), &ui::Form3D::frameShown, [&] { swaps << clock.nsecsElapsed(); });
    const int drawings = w.form->sceneDrawings();
    const int reads = w.time.clock.runningCount() > 0 ? w.time.reads : w.time.reads + 1; // the start reads once

    begin();
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    qint64 endedAt = -1;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (w.animating())
            return;
        if (endedAt < 0)
            endedAt = clock.nsecsElapsed();
        // The frame that shows the stop values, then nothing more.
        if (clock.nsecsElapsed() - endedAt > 150'000'000)
            loop.quit();
    });
    poll.start(2);
    loop.exec();
    QObject::disconnect(connection);

    Run run;
    run.frames = int(swaps.size());
    run.scenes = w.form->sceneDrawings() - drawings;
    run.ticks = w.time.reads - reads;
    run.ms = endedAt / 1e6;
    for (qsizetype i = 1; i < swaps.size(); ++i)
        run.intervals << (swaps[i] - swaps[i - 1]) / 1e6;
    for (qint64 swap : swaps) {
        const auto start = std::upper_bound(paints.starts.cbegin(), paints.starts.cend(), swap);
        if (start != paints.starts.cbegin())
            run.paintToSwap << (swap - *(start - 1)) / 1e6;
    }
    return run;
}

double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[qsizetype(p * double(values.size() - 1) + 0.5)];
}

void print(const char* config, const char* what, const Run& r)
{
    std::printf("%-32s %-18s %6d %6d %6d %6.0f %9.1f %9.1f %9.1f\n", config, what, r.frames, r.ticks, r.scenes, r.ms,
                percentile(r.intervals, 0.5), percentile(r.paintToSwap, 0.5), percentile(r.paintToSwap, 0.9));
}

// Pixels of `a` (from `at`) and `b` whose channels differ by more than 8, and the largest
// difference.
QString difference(const QImage& a, QPoint at, const QImage& b)
{
    int count = 0;
    int largest = 0;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            if (!a.valid(at.x() + x, at.y() + y))
                return QStringLiteral("does not fit");
            const QRgb p = a.pixel(at.x() + x, at.y() + y);
            const QRgb q = b.pixel(x, y);
            const int d =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            count += d > 8;
            largest = std::max(largest, d);
        }
    }
    return QStringLiteral("%1 px, largest %2").arg(count).arg(largest);
}

// The same moments with time held still: at rest, 500 ms into the turn (X = 300) and at rest
// after it; for each, the screen and the bands' own pictures (their widgets drawn by
// themselves, the look the band at rest must keep).
struct Look {
    QList<QImage> screens;
    QList<QImage> bottomBands;
    QList<QImage> topBands;
};

Look look(const Config& config)
{
    Window w(config);
    w.time.heldAt = 0;
    Look shots;
    const auto take = [&] {
        if (!w.drawn())
            return;
        shots.screens << w.screen();
        shots.bottomBands << w.form->Layer3D1().root()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        shots.topBands << w.form->Layer3D2().root()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    if (!w.show())
        return shots;
    take();
    w.click(sim::Widget::choixeclairage);
    w.time.heldAt = 500;
    w.time.clock.tick();
    take();
    w.time.heldAt = 3000;
    w.time.clock.tick();
    take();
    return shots;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QString shotFolder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    using Cache = QGraphicsItem::CacheMode;
    const QList<Config> all = {
        {"no cache", Cache::NoCache, Cache::NoCache, Cache::NoCache},
        {"device", Cache::DeviceCoordinateCache, Cache::DeviceCoordinateCache, Cache::DeviceCoordinateCache},
        {"item", Cache::ItemCoordinateCache, Cache::ItemCoordinateCache, Cache::ItemCoordinateCache},
        {"device rest, item turned", Cache::DeviceCoordinateCache, Cache::ItemCoordinateCache,
         Cache::DeviceCoordinateCache},
        {"no cache + scene image", Cache::NoCache, Cache::NoCache, Cache::NoCache, true},
        {"device + scene image", Cache::DeviceCoordinateCache, Cache::DeviceCoordinateCache,
         Cache::DeviceCoordinateCache, true},
        {"dev/item + scene image", Cache::DeviceCoordinateCache, Cache::ItemCoordinateCache,
         Cache::DeviceCoordinateCache, true},
    };
    // Which configurations, by number: "0,1,6"; all of them by default.
    QList<Config> configs;
    for (const QString& n : (argc > 3 ? QString::fromLatin1(argv[3]) : QString()).split(',', Qt::SkipEmptyParts))
        if (n.toInt() >= 0 && n.toInt() < all.size())
            configs << all[n.toInt()];
    if (configs.isEmpty())
        configs = all;

    const char* runs[] = {"turn to lighting", "turn to sensor", "dipped-beam fade"};
    QList<QList<Run>> results(configs.size() * 3);
    std::printf("%-32s %-18s %6s %6s %6s %6s %9s %9s %9s\n", "bands", "run", "frames", "ticks", "scenes", "ms",
                "interval", "paint50", "paint90");
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype c = 0; c < configs.size(); ++c) {
            const Config& config = configs[c];
            Window w(config);
            if (!w.show()) {
                std::printf("%s: the window did not show\n", config.name);
                return 1;
            }
            const Run toLighting = measure(w, [&] { w.click(sim::Widget::choixeclairage); });
            const Run toSensor = measure(w, [&] { w.click(sim::Widget::choixcapteur); });
            measure(w, [&] { w.click(sim::Widget::choixeclairage); });
            const Run fade =
                measure(w, [&] { w.form->components().setSliderValue(sim::Widget::positioneclairage, 2); });
            for (int r = 0; const Run& run : {toLighting, toSensor, fade}) {
                print(config.name, runs[r], run);
                results[c * 3 + r] << run;
                ++r;
            }
        }
    }

    std::printf("\nmedians of %d rounds\n", rounds);
    for (qsizetype c = 0; c < configs.size(); ++c) {
        for (int r = 0; r < 3; ++r) {
            QList<Run> sorted = results[c * 3 + r];
            std::sort(sorted.begin(), sorted.end(), [](const Run& a, const Run& b) { return a.frames < b.frames; });
            print(configs[c].name, runs[r], sorted[sorted.size() / 2]);
        }
    }

    std::printf("\nlook: bands at rest on screen against their own pictures (sensor; lighting), and the\n"
                "screen 500 ms into the turn against the same moment drawn without any cache\n");
    const Look reference = look(all.first());
    for (const Config& config : configs) {
        const Look shots = look(config);
        if (shots.screens.size() != 3 || reference.screens.size() != 3) {
            std::printf("%s: no screenshots\n", config.name);
            continue;
        }
        QStringList cells;
        for (int i : {0, 2}) {
            const int bottomTop = shots.screens[i].height() - shots.bottomBands[i].height();
            cells << difference(shots.screens[i], {0, 0}, shots.topBands[i].copy(0, 0, shots.topBands[i].width(), 50))
                    + " + " + difference(shots.screens[i], {0, bottomTop}, shots.bottomBands[i]);
        }
        cells << difference(shots.screens[1], {0, 0}, reference.screens[1]);
        std::printf("%-32s %s\n", config.name, qPrintable(cells.join(QStringLiteral(" | "))));
        if (!shotFolder.isEmpty()) {
            QString name = QString::fromLatin1(config.name);
            name.replace(QRegularExpression(QStringLiteral("[^a-z]+")), QStringLiteral("-"));
            for (int i = 0; i < 3; ++i)
                shots.screens[i].save(QStringLiteral("%1/turn-bench-%2-%3.png").arg(shotFolder, name).arg(i));
        }
    }
    return 0;
}
