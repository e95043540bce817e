// What the X server shows while the window changes mock-up, measured from outside, against a bare
// QOpenGLWidget (bench_baseline) drawing the same 3D design at the same size: the count of
// distinct pictures of a strip across the middle of each window during the 3 s turn, the
// intervals between them (median and 95th percentile), the time from the start of the process to
// its first drawn picture, and the peak resident memory. The two programs are run alternately,
// round after round, so that a load that comes and goes on a shared machine weighs on both; then
// the same again with both pinned to one core and the software renderer on one thread (a weaker
// PC: drawing, not the 20 ms tick, is then the limit). Prints each run, then the medians and the
// ratios of the simulator to the baseline.
//
//   bench_xframes [rounds] [simulator] [baseline]
//
// Needs an X server without a compositor (xvfb-run -a -s "-screen 0 1920x1200x24"), xdotool
// (the turn starts with a click on the other mock-up's radio button, as a user starts it) and
// taskset. The programs' paths default to the build tree's; a fourth argument, "free" or
// "pinned", runs only that mode.
//
// On the 2-core build machine (Mesa llvmpipe under Xvfb, 1024 x 527), other builds running
// (load 7 to 10), medians of 2 to 3 rounds; CPU ms a frame shown, frames during the turn:
//
//                                              free                  pinned
//                                        window   baseline      window   baseline
//   the scene with 4 samples in every frame  42 ms 41 fr  31 ms 91 fr   33-44 ms 56-63 fr  29-32 ms 54-74 fr
//   one sample in a turn's frames (kept)      23 ms 84 fr  34 ms 82 fr      23 ms 59 fr        33 ms 53 fr
//
// Since the scene is drawn on a thread of its own and put together with the bands in one pass
// (a quiet machine, medians of 3 rounds):
//
//   window 37 ms 108 fr, baseline 64 ms 83 fr (free); window 25 ms 118 fr, baseline 50 ms 58 fr
//   (pinned); first frame 0.80 to 0.93 times the baseline's, peak RSS 1.02 times (148 MB).
//
// The frame counts follow the share of the machine each program gets and vary from run to run;
// the CPU time a frame is the steadier figure. Where the time goes (perf, pinned): 90 % in the
// software renderer's rasterizer thread for both programs, about a third of it in the window's
// multisampled scene (drawn with one sample, the frame costs 20 ms instead of 33).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <unistd.h>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The rows polled: across the middle of the client area, where the assembly turns.
constexpr int stripRows = 8;
// The other mock-up's radio button in the top band, in client coordinates (the stored design).
constexpr int clickX = 628;
constexpr int clickY = 25;

struct Run {
    int frames = 0;
    double median = 0;
    double p95 = 0;
    double firstFrameMs = -1;
    double peakRssMb = 0;
    // The process's CPU time (all its threads, the software renderer's too) during the turn, per
    // frame shown: what a frame costs, whatever share of the machine the process got.
    double cpuMsPerFrame = 0;
};

double quantile(QList<double> values, double q)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, qsizetype(q * values.size()))];
}

class Display
{
public:
    Display()
        : m_c(xcb_connect(nullptr, nullptr))
    {}
    ~Display() { xcb_disconnect(m_c); }
    bool ok() const { return !xcb_connection_has_error(m_c); }

    xcb_atom_t atom(const char* name) const
    {
        Reply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(strlen(name)), name), nullptr), &std::free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The shown top-level window of process `pid`, if it has one.
    std::optional<xcb_window_t> windowOf(qint64 pid) const
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, root), nullptr), &std::free);
        if (!tree)
            return std::nullopt;
        const xcb_atom_t pidAtom = atom("_NET_WM_PID");
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            Reply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, children[i]), nullptr), &std::free);
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            Reply<xcb_get_property_reply_t> p(
                xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                                       nullptr),
                &std::free);
            if (p && xcb_get_property_value_length(p.get()) == 4
                && *static_cast<const quint32*>(xcb_get_property_value(p.get())) == quint32(pid))
                return children[i];
        }
        return std::nullopt;
    }

    QSize size(xcb_window_t w) const
    {
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr), &std::free);
        return g ? QSize(g->width, g->height) : QSize();
    }
    QPoint toRoot(xcb_window_t w, QPoint p) const
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        Reply<xcb_translate_coordinates_reply_t> t(
            xcb_translate_coordinates_reply(
                m_c, xcb_translate_coordinates(m_c, w, root, int16_t(p.x()), int16_t(p.y())), nullptr),
            &std::free);
        return t ? QPoint(t->dst_x, t->dst_y) : p;
    }

    // The strip's pixels, empty if the window cannot be read.
    QByteArray strip(xcb_window_t w, QSize size) const
    {
        const int y = size.height() / 2 - stripRows / 2;
        Reply<xcb_get_image_reply_t> image(
            xcb_get_image_reply(
                m_c,
                xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, int16_t(y), uint16_t(size.width()), stripRows, ~0u),
                nullptr),
            &std::free);
        if (!image)
            return {};
        return QByteArray(reinterpret_cast<const char*>(xcb_get_image_data(image.get())),
                          xcb_get_image_data_length(image.get()));
    }

private:
    xcb_connection_t* m_c;
};

// Whether the strip shows a drawing: more than one colour (a window not yet drawn shows one).
bool drawn(const QByteArray& strip)
{
    const auto* px = reinterpret_cast<const quint32*>(strip.constData());
    const qsizetype n = strip.size() / 4;
    for (qsizetype i = 1; i < n; ++i) {
        if ((px[i] & 0xffffff) != (px[0] & 0xffffff))
            return true;
    }
    return false;
}

// User and system time of process `pid` so far, in ms.
double cpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The fields after the command's name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    static const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields[11].toDouble() + fields[12].toDouble()) * 1000 / ticks;
}

double peakRssMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

std::optional<Run> measure(const Display& x, const QString& program, bool pinned)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (pinned)
        env.insert(QStringLiteral("LP_NUM_THREADS"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    if (pinned)
        process.start(QStringLiteral("taskset"), {QStringLiteral("-c"), QStringLiteral("0"), program});
    else
        process.start(program, {});
    if (!process.waitForStarted(10000))
        return std::nullopt;
    const qint64 pid = process.processId();
    const auto stop = [&] {
        process.kill();
        process.waitForFinished(10000);
    };

    Run run;
    std::optional<xcb_window_t> window;
    QSize size;
    QByteArray last;
    while (clock.elapsed() < 60000) {
        if (!window) {
            window = x.windowOf(pid);
            if (window)
                size = x.size(*window);
        }
        if (window) {
            last = x.strip(*window, size);
            if (drawn(last)) {
                run.firstFrameMs = clock.nsecsElapsed() / 1e6;
                break;
            }
        }
        QThread::usleep(1000);
    }
    if (run.firstFrameMs < 0) {
        stop();
        return std::nullopt;
    }
    // At rest: nothing changes for 1 s.
    qint64 changedAt = clock.elapsed();
    while (clock.elapsed() - changedAt < 1000 && clock.elapsed() < 60000) {
        const QByteArray now = x.strip(*window, size);
        if (now != last) {
            last = now;
            changedAt = clock.elapsed();
        }
        QThread::usleep(5000);
    }

    const QPoint at = x.toRoot(*window, QPoint(clickX, clickY));
    const int clicked = QProcess::execute(QStringLiteral("xdotool"),
                                          {QStringLiteral("mousemove"), QString::number(at.x()),
                                           QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    if (clicked != 0) {
        stop();
        return std::nullopt;
    }
    // The turn: every change of the strip until it has been still for 600 ms (or 6 s in all).
    QList<qint64> changes;
    const qint64 clickedAt = clock.nsecsElapsed();
    const double cpuBefore = cpuMs(pid);
    while (true) {
        const qint64 now = clock.nsecsElapsed();
        const qint64 since = changes.isEmpty() ? clickedAt : changes.last();
        if (now - since > 600'000'000 || now - clickedAt > 6'000'000'000)
            break;
        const QByteArray strip = x.strip(*window, size);
        if (strip != last) {
            last = strip;
            changes << now;
        }
        QThread::usleep(1000);
    }
    const double cpuDuring = cpuMs(pid) - cpuBefore;
    run.peakRssMb = peakRssMb(pid);
    stop();
    QList<double> intervals;
    for (qsizetype i = 1; i < changes.size(); ++i)
        intervals << (changes[i] - changes[i - 1]) / 1e6;
    run.frames = int(changes.size());
    run.median = quantile(intervals, 0.5);
    run.p95 = quantile(intervals, 0.95);
    run.cpuMsPerFrame = run.frames > 0 ? cpuDuring / run.frames : 0;
    return run;
}

struct Series {
    QList<double> frames, median, p95, first, rss, cpu;
    void add(const Run& r)
    {
        frames << r.frames;
        median << r.median;
        p95 << r.p95;
        first << r.firstFrameMs;
        rss << r.peakRssMb;
        cpu << r.cpuMsPerFrame;
    }
};

void print(const char* what, const Run& r)
{
    std::printf("  %-10s %4d frames  interval median %5.1f  p95 %5.1f ms  CPU %5.1f ms a frame  first frame %5.0f ms  "
                "peak RSS %5.1f MB\n",
                what, r.frames, r.median, r.p95, r.cpuMsPerFrame, r.firstFrameMs, r.peakRssMb);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rounds = args.size() > 1 ? args[1].toInt() : 5;
    const QString dir = QCoreApplication::applicationDirPath();
    const QString simulator =
        args.size() > 2 && !args[2].isEmpty() ? args[2] : dir + QStringLiteral("/../app/simulateur");
    const QString baseline = args.size() > 3 && !args[3].isEmpty() ? args[3] : dir + QStringLiteral("/bench_baseline");
    Display x;
    if (!x.ok()) {
        std::fprintf(stderr, "bench_xframes: no X display\n");
        return 1;
    }
    const QString modes = args.size() > 4 ? args[4] : QStringLiteral("free,pinned");
    for (const bool pinned : {false, true}) {
        if (!modes.contains(pinned ? QStringLiteral("pinned") : QStringLiteral("free")))
            continue;
        std::printf("%s\n", pinned ? "pinned: taskset -c 0, LP_NUM_THREADS=1" : "free");
        Series sim, base;
        for (int round = 0; round < rounds; ++round) {
            const std::optional<Run> s = measure(x, simulator, pinned);
            const std::optional<Run> b = measure(x, baseline, pinned);
            if (!s || !b) {
                std::fprintf(stderr, "bench_xframes: a program showed no window\n");
                return 1;
            }
            print("simulator", *s);
            print("baseline", *b);
            sim.add(*s);
            base.add(*b);
        }
        const auto m = [](const QList<double>& v) { return quantile(v, 0.5); };
        std::printf(
            "  medians    simulator %.0f frames (interval %.1f, p95 %.1f ms; CPU %.1f ms a frame; first %.0f ms; "
            "RSS %.1f MB)\n"
            "             baseline  %.0f frames (interval %.1f, p95 %.1f ms; CPU %.1f ms a frame; first %.0f ms; "
            "RSS %.1f MB)\n"
            "  ratios     frames %.2f  CPU a frame %.2f  first frame %.2f  peak RSS %.2f\n\n",
            m(sim.frames), m(sim.median), m(sim.p95), m(sim.cpu), m(sim.first), m(sim.rss), m(base.frames),
            m(base.median), m(base.p95), m(base.cpu), m(base.first), m(base.rss), m(sim.frames) / m(base.frames),
            m(sim.cpu) / m(base.cpu), m(sim.first) / m(base.first), m(sim.rss) / m(base.rss));
        std::fflush(stdout);
    }
    return 0;
}
