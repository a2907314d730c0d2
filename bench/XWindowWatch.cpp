// Starts a program and reports, as the X server sees them, when its top-level windows are
// mapped and unmapped, in milliseconds since the program's exec:
//
//   x_window_watch PROGRAM [ARGS...]
//
// One line per event on stdout, flushed at once:
//   pid PID
//   start MS                               (the exec's moment on CLOCK_MONOTONIC)
//   map MS WINDOW PID OVERRIDE NAME        (OVERRIDE: 1 for an override-redirect window)
//   unmap MS WINDOW PID OVERRIDE NAME
//   exit MS STATUS
// The watch goes on after the program has ended until stdin is closed, so the caller decides
// when a run is over. Windows of any process are reported; PID is the window's _NET_WM_PID
// (0 when it has none).

#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

struct WindowInfo {
    bool mapped = false;
    // As last read: a window destroyed right after its unmap has nothing left to read.
    std::string name;
    std::uint32_t pid = 0;
    int override = 0;
};

std::int64_t nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

int childExitPipe[2] = {-1, -1};

void onChild(int /*signal*/) {
    const int saved = errno;
    const char byte = 1;
    (void)!write(childExitPipe[1], &byte, 1);
    errno = saved;
}

class Watch {
public:
    explicit Watch(xcb_connection_t* connection)
        : m_x(connection)
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root) {
        m_netWmPid = atom("_NET_WM_PID");
        m_netWmName = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_x, m_root, XCB_CW_EVENT_MASK, &mask);
        // A round trip, so the selection holds before the program starts.
        free(xcb_get_input_focus_reply(m_x, xcb_get_input_focus(m_x), nullptr));
    }

    void start(std::int64_t startNs) { m_startNs = startNs; }

    void handle(xcb_generic_event_t* event, std::int64_t atNs) {
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (e->parent != m_root)
                return;
            // Its own map and unmap, whoever its parent becomes (a window manager reparents).
            const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(m_x, e->window, XCB_CW_EVENT_MASK, &mask);
            m_windows[e->window] = WindowInfo{};
            // Mapped before the selection took hold: report it late rather than never.
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                m_x, xcb_get_window_attributes(m_x, e->window), nullptr);
            if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED)
                report(e->window, true, atNs);
            free(attributes);
            return;
        }
        case XCB_MAP_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
            report(e->window, true, atNs);
            return;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
            report(e->window, false, atNs);
            return;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            m_windows.erase(e->window);
            return;
        }
        default:
            return;
        }
    }

    void reportExit(int status, std::int64_t atNs) {
        std::printf("exit %.2f %d\n", ms(atNs), status);
        std::fflush(stdout);
    }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_x, xcb_intern_atom(m_x, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(reply);
        return value;
    }

    std::string property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_x, xcb_get_property(m_x, 0, window, name, type, 0, 1024), nullptr);
        std::string value;
        if (reply && reply->type != XCB_ATOM_NONE)
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        free(reply);
        return value;
    }

    void report(xcb_window_t window, bool mapped, std::int64_t atNs) {
        auto found = m_windows.find(window);
        // Only the top-level windows created since the watch began; a map and the
        // structure notification of the same change count once.
        if (found == m_windows.end() || found->second.mapped == mapped)
            return;
        WindowInfo& info = found->second;
        info.mapped = mapped;
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(m_x, xcb_get_window_attributes(m_x, window), nullptr);
        if (attributes != nullptr) {
            info.override = attributes->override_redirect ? 1 : 0;
            std::string name = property(window, m_netWmName, m_utf8);
            if (name.empty())
                name = property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
            for (char& c : name)
                if (c == '\n' || c == '\r')
                    c = ' ';
            // Empty too when the window went between the two questions.
            if (!name.empty())
                info.name = std::move(name);
            const std::string pidBytes = property(window, m_netWmPid, XCB_ATOM_CARDINAL);
            if (pidBytes.size() == sizeof info.pid)
                std::memcpy(&info.pid, pidBytes.data(), sizeof info.pid);
        }
        free(attributes);
        std::printf("%s %.2f %u %u %d %s\n", mapped ? "map" : "unmap", ms(atNs), window, info.pid,
                    info.override, info.name.c_str());
        std::fflush(stdout);
    }

    double ms(std::int64_t atNs) const { return static_cast<double>(atNs - m_startNs) / 1e6; }

    xcb_connection_t* m_x;
    xcb_window_t m_root;
    xcb_atom_t m_netWmPid = XCB_ATOM_NONE;
    xcb_atom_t m_netWmName = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
    std::int64_t m_startNs = 0;
    std::map<xcb_window_t, WindowInfo> m_windows;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: x_window_watch PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "x_window_watch: cannot open the display\n");
        return 1;
    }
    Watch watch(x);

    if (pipe(childExitPipe) != 0)
        return 1;
    struct sigaction action {};
    action.sa_handler = onChild;
    action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigaction(SIGCHLD, &action, nullptr);

    // The exec's moment is the start: the child waits for the go on a pipe, so that the
    // watch's clock starts when it is released.
    int go[2];
    if (pipe(go) != 0)
        return 1;
    const pid_t child = fork();
    if (child == 0) {
        close(go[1]);
        close(childExitPipe[0]);
        close(childExitPipe[1]);
        char byte;
        (void)!read(go[0], &byte, 1);
        close(go[0]);
        execvp(argv[1], argv + 1);
        std::perror("x_window_watch: exec");
        _exit(127);
    }
    close(go[0]);
    std::printf("pid %d\n", static_cast<int>(child));
    std::fflush(stdout);
    const std::int64_t start = nowNs();
    watch.start(start);
    std::printf("start %.3f\n", static_cast<double>(start) / 1e6);
    std::fflush(stdout);
    (void)!write(go[1], "g", 1);
    close(go[1]);

    pollfd fds[3] = {{xcb_get_file_descriptor(x), POLLIN, 0},
                     {childExitPipe[0], POLLIN, 0},
                     {STDIN_FILENO, POLLIN, 0}};
    bool childRunning = true;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            watch.handle(event, nowNs());
            free(event);
        }
        if (xcb_connection_has_error(x))
            return 1;
        if (poll(fds, 3, -1) < 0 && errno != EINTR)
            return 1;
        const std::int64_t at = nowNs();
        if (fds[0].revents & POLLIN) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
                watch.handle(event, at);
                free(event);
            }
        }
        if (childRunning && (fds[1].revents & POLLIN)) {
            char drain[16];
            (void)!read(childExitPipe[0], drain, sizeof drain);
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                childRunning = false;
                watch.reportExit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                                 at);
                fds[1].fd = -1;
            }
        }
        if (fds[2].revents & (POLLIN | POLLHUP)) {
            char drain[64];
            if (read(STDIN_FILENO, drain, sizeof drain) <= 0)
                break;
        }
    }
    xcb_disconnect(x);
    return 0;
}
