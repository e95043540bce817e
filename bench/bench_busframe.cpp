// What one step of the steering dial costs the "Trame sur le bus" window, against the main
// window's own frame for that step. Each step sets the dial 1° further (as a drag does); then
//   update   the handlers and the bus window taking the new frame (bits, fields, table), timed
//            from the dial's setting, less the same setting with the bus window closed;
//   redraw   the bus window painted again in full (scope, strip, table, labels), synchronously;
//   main     the main window's frame: its viewport (3D scene and bands) painted synchronously.
//
//   bench_busframe [steps]
//
// Needs an X server (xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/bench_busframe).
// Numbers are noisy on a shared machine: compare the rows of one run.
//
// Medians over 200 steps on the 2-core build machine (Mesa llvmpipe under Xvfb, main window
// 1024 x 527, bus window 1000 x 720), one run:
//
//   handlers alone (bus window closed)        5 µs
//   update: handlers + bus window           407 µs
//   redraw: whole bus window               4355 µs   (the scope view alone 2813 µs)
//   main window's frame (viewport)        12473 µs
//
// So a dial step costs the bus window about 4.8 ms, under half of the main window's own frame
// for the same step.

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/busframelink.h"
#include "app/tform2.h"
#include "ui/anim/animationclock.h"
#include "ui/trace/traceview.h"
#include "ui/trace/tracewindow.h"
#include "ui/widgets/dial.h"

namespace {

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F>
double microseconds(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

    qint64 now = 0;
    ui::AnimationClock clock([&now] { return now; });
    TForm2 form(nullptr, &clock);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    auto* dial = form.widget<ui::Dial>(sim::Widget::rotationvolant);

    // The handlers alone, with the bus window not open.
    std::vector<double> alone;
    for (int i = 0; i < steps; ++i)
        alone.push_back(microseconds([&] { dial->setValue(float(i % 360 - 179)); }));

    form.busFrame().open();
    ui::TraceWindow* window = form.busFrame().window();
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    QCoreApplication::processEvents();

    std::vector<double> update, redraw, view, main;
    for (int i = 0; i < steps; ++i) {
        update.push_back(microseconds([&] { dial->setValue(float((i + 1) % 360 - 179)); }));
        redraw.push_back(microseconds([&] { window->repaint(); }));
        view.push_back(microseconds([&] { window->view()->repaint(); }));
        main.push_back(microseconds([&] { form.viewport()->repaint(); }));
        QCoreApplication::processEvents();
    }

    std::printf("per dial step, median of %d, µs\n", steps);
    std::printf("  handlers alone (bus window closed)   %8.0f\n", median(alone));
    std::printf("  update: handlers + bus window        %8.0f\n", median(update));
    std::printf("  redraw: whole bus window             %8.0f\n", median(redraw));
    std::printf("          of which the scope view      %8.0f\n", median(view));
    std::printf("  main window's frame (viewport)       %8.0f\n", median(main));
    return 0;
}
