// Start-up time to the first frame of the window, in one process: from the start of main() to
// the view's first drawing of the 3D scene (the shaders compiled, the first frame drawn),
// printed in milliseconds. Run once per process by bench/startup-caches.sh, which compares
// runs with Qt's and Mesa's shader disk caches warm and with them switched off.
//
//   bench_startup
//
// Needs an X server.

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

#include "app/tform2.h"

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    QApplication application(argc, argv);
    TForm2 window;
    window.show();
    if (!QTest::qWaitFor([&] { return window.sceneDrawings() > 0; }, 60000)) {
        std::fprintf(stderr, "bench_startup: no frame within 60 s\n");
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
    return 0;
}
