// What a blinking caret costs: the window shown with the real clock, first with nothing
// focused, then with the caret in the read-out `hexa`, then once the caret has come to rest
// (see ui::CaretRest). For each, the process's CPU time (user + system, getrusage) over a few
// seconds as a share of one core, the frames put on screen and how many of them drew the 3D
// scene. Last, the floor: a bare QOpenGLWidget of the window's size and surface format, with an
// empty paintGL, updated at the caret's blink rate: what any frame costs, whatever it draws.
//
//   bench_blink [seconds per measure]
//
// Needs an X server (xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/bench_blink). Numbers
// are noisy on a shared machine; the frames and scene drawings are exact.
//
// On the 2-core build machine (Mesa llvmpipe under Xvfb, 1024 x 527), caret blinking, 12 frames
// in 6 s, 0 scene drawings:
// - 4.7-4.9 % of a core (~24 ms of CPU a frame) when every frame filled the view with the
//   palette's colour and copied the whole scene image into the 4-sample framebuffer;
// - 3.8-4.4 % (~19 ms) once the framebuffer kept the last frame and a blink copied the image
//   only under the bands;
// - 2.4 % (~12 ms) with a single-sampled viewport, the scene multisampled in a framebuffer of
//   its own: no resolve of the whole window at each frame. That is what the bare widget costs
//   too (12.1-12.2 ms a frame, three runs): what is left is Qt composing the widget's texture
//   and the window's backing store into the window (two passes over the whole window in
//   llvmpipe's shaders, ~70 % of the samples under perf) and putting the frame on the X server.
// Idle, and caret at rest: 0.03-0.05 %, 0 frames.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QOpenGLWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <memory>

#include "app/tform2.h"
#include "ui/form/form3d.h"
#include "tests/widgets/pointer.h"
#include "ui/widgets/caretrest.h"
#include "ui/widgets/editbox.h"

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Sample {
    double core = 0; // share of one core
    int frames = 0;
    int scenes = 0;
};

// The frames that `sender` tells of with `frame` over `seconds` of the real event loop;
// `drawings` counts scene drawings.
template <typename Sender, typename Signal>
Sample measure(
    Sender* sender, Signal frame, int seconds, const std::function<int()>& drawings = [] { return 0; })
{
    int frames = 0;
    const auto connection = QObject::connect(sender, frame, [&] { ++frames; });
    const int drawn = drawings();
    QElapsedTimer wall;
    wall.start();
    const double cpu = cpuSeconds();
    // An event loop that sleeps between events, as the program's does (QTest::qWait polls).
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    Sample s;
    s.core = (cpuSeconds() - cpu) / (wall.nsecsElapsed() / 1e9);
    s.frames = frames;
    s.scenes = drawings() - drawn;
    QObject::disconnect(connection);
    return s;
}

Sample measure(TForm2& form, int seconds)
{
    return measure(&form, &ui::Form3D::frameShown, seconds, [&] { return form.sceneDrawings(); });
}

void print(const char* name, const Sample& s, int seconds)
{
    const double msPerFrame = s.frames ? 1000 * s.core * seconds / s.frames : 0;
    std::printf("%-30s %6.2f %% of a core  %4d frames (%5.1f ms of CPU each)  %4d scene drawings  (%d s)\n", name,
                100 * s.core, s.frames, msPerFrame, s.scenes, seconds);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    // As in the program; long enough here for the blinking to be measured first.
    ui::CaretRest rest;
    rest.setRestAfter(std::max(ui::CaretRest::defaultRestMs, (seconds + 2) * 1000));

    TForm2 form;
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowActive(&form)) {
        std::printf("the window did not show\n");
        return 1;
    }
    QTest::qWait(1000); // start-up frames and caches

    print("idle, nothing focused", measure(form, seconds), seconds);

    QWidget* hexa = form.widget(sim::Widget::hexa);
    hexa->setFocus(Qt::MouseFocusReason);
    QTest::qWait(600);
    if (!hexa->hasFocus()) {
        std::printf("hexa did not take the focus\n");
        return 1;
    }
    const int flashTime = QApplication::cursorFlashTime();
    std::printf("caret flash time %d ms, rests after %d s without input\n", flashTime, rest.restAfter() / 1000);
    print("caret blinking in hexa", measure(form, seconds), seconds);

    QElapsedTimer waited;
    waited.start();
    while (!rest.isResting() && waited.elapsed() < rest.restAfter() + 5000)
        QTest::qWait(100);
    if (!rest.isResting()) {
        std::printf("the caret did not come to rest\n");
        return 1;
    }
    print("caret at rest in hexa", measure(form, seconds), seconds);

    const QSize size = form.viewport()->size();
    form.hide();
    QOpenGLWidget bare;
    bare.setFormat(ui::Form3D::surfaceFormat());
    bare.setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    bare.resize(size);
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare)) {
        std::printf("the bare widget did not show\n");
        return 1;
    }
    QTest::qWait(1000);
    QTimer blink;
    QObject::connect(&blink, &QTimer::timeout, &bare, qOverload<>(&QWidget::update));
    blink.start(std::max(100, flashTime / 2));
    print("bare OpenGL widget, same rate", measure(&bare, &QOpenGLWidget::frameSwapped, seconds), seconds);
    return 0;
}
