// What a blinking caret costs: the window shown with the real clock, first with nothing
// focused, then with the caret in the read-out `hexa`. For each, the process's CPU time
// (user + system, getrusage) over a few seconds as a share of one core, the frames put on
// screen and how many of them drew the 3D scene.
//
//   bench_blink [seconds per measure]
//
// Needs an X server (xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/bench_blink). Numbers
// are noisy on a shared machine; the frames and scene drawings are exact.
//
// On the 2-core build machine (Mesa llvmpipe under Xvfb, 1024 x 527, load average ~3-4), two
// runs of each build one after the other: idle 0.05 % of a core, 0 frames, both builds; caret
// blinking 4.7-4.9 % (12 frames in 6 s, 0 scene drawings, ~24 ms a frame) when every frame
// filled the view with the palette's colour and copied the whole scene image into the 4-sample
// framebuffer; 3.8-3.9 % (~19 ms a frame) now that the framebuffer keeps the last frame and a
// blink copies the image only under the bands. Most of what is left (profiled with perf: ~70 %
// in llvmpipe's shaders) is paid by every frame of a multisampled QOpenGLWidget whatever changed:
// the resolve of the whole framebuffer (~2 % of a core: a scratch build with 0 samples gave ~2.7 %),
// then the widget's texture composed into the window and the whole window put on the X server.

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
#include <cstdlib>
#include <memory>

#include "app/tform2.h"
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

Sample measure(TForm2& form, int seconds)
{
    int frames = 0;
    const auto connection = QObject::connect(form.glWidget(), &QOpenGLWidget::frameSwapped, [&] { ++frames; });
    const int drawings = form.sceneDrawings();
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
    s.scenes = form.sceneDrawings() - drawings;
    QObject::disconnect(connection);
    return s;
}

void print(const char* name, const Sample& s, int seconds)
{
    std::printf("%-28s %6.2f %% of a core  %4d frames  %4d scene drawings  (%d s)\n", name, 100 * s.core, s.frames,
                s.scenes, seconds);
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
    std::printf("caret flash time %d ms, rests after %d s without input\n", QApplication::cursorFlashTime(),
                rest.restAfter() / 1000);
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
    return 0;
}
