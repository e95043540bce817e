#pragma once
// The program's own binary, started as a user would start it, in a chosen environment; and its
// top-level windows on the X server this test runs on, read and closed the way a window manager
// does it (window properties, WM_DELETE_WINDOW), so that a test can close a message box the
// program waits on and see the hints a window manager would obey.

#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

struct ProgramRun {
    QProcess process;
    QByteArray standardError;

    // `set` adds or replaces variables, `unset` removes them.
    explicit ProgramRun(const QStringList& set, const QStringList& unset = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& v : unset)
            env.remove(v);
        for (const QString& v : set)
            env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        process.setProcessEnvironment(env);
        QObject::connect(&process, &QProcess::readyReadStandardError,
                         [this] { standardError += process.readAllStandardError(); });
        process.start(QStringLiteral(SIMULATEUR_PATH), {});
    }
    ~ProgramRun()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    bool finished(int ms = 120000)
    {
        const bool done = process.state() == QProcess::NotRunning || process.waitForFinished(ms);
        standardError += process.readAllStandardError();
        return done && process.exitStatus() == QProcess::NormalExit;
    }
    QString errorText() const { return QString::fromLocal8Bit(standardError); }

    // The program's shown top-level windows (by their _NET_WM_PID).
    std::vector<xcb_window_t> windows() const
    {
        std::vector<xcb_window_t> found;
        xcb_connection_t* c = connection();
        if (!c)
            return found;
        const xcb_atom_t pidAtom = atom("_NET_WM_PID");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
        if (!tree)
            return found;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr), &std::free);
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            const std::vector<quint32> pid = property(children[i], pidAtom, XCB_ATOM_CARDINAL);
            if (!pid.empty() && qint64(pid[0]) == process.processId())
                found.push_back(children[i]);
        }
        return found;
    }

    // The largest size the window asks a window manager to allow, if it asks for one.
    static std::optional<QSize> maximumSizeHint(xcb_window_t window)
    {
        const std::vector<quint32> hints = property(window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
        constexpr quint32 maximumSizeFlag = 1u << 5;
        if (hints.size() < 9 || !(hints[0] & maximumSizeFlag))
            return std::nullopt;
        return QSize(int(hints[7]), int(hints[8]));
    }

    // A size set on the window from outside, as a window system without a window manager lets
    // any client do, whatever the window's hints say.
    static void resize(xcb_window_t window, QSize size)
    {
        xcb_connection_t* c = connection();
        const quint32 values[] = {quint32(size.width()), quint32(size.height())};
        xcb_configure_window(c, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(c);
    }

    // What a window manager's close button does.
    static void close(xcb_window_t window)
    {
        xcb_connection_t* c = connection();
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(c);
    }

private:
    static xcb_connection_t* connection()
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 ? x11->connection() : nullptr;
    }
    static xcb_atom_t atom(const char* name)
    {
        xcb_connection_t* c = connection();
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, false, uint16_t(qstrlen(name)), name), nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    static std::vector<quint32> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
    {
        xcb_connection_t* c = connection();
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c, xcb_get_property(c, false, window, name, type, 0, 32), nullptr), &std::free);
        if (!reply || reply->format != 32)
            return {};
        const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
        return std::vector<quint32>(values, values + xcb_get_property_value_length(reply.get()) / 4);
    }
};
