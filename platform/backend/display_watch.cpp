// Leaving when the display goes away; see display_watch.h.
#include "platform/backend/display_watch.h"
#include <QGuiApplication>
#include <QString>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace platform {
namespace {
QtMessageHandler g_qtHandler = nullptr;
std::atomic<bool> g_closing{false};

[[noreturn]] void LeaveDisplayGone() {
    // The watch thread and Qt's reader may both find the hang-up: the first one says so and
    // ends the process; the other waits for that end.
    static std::atomic_flag leaving = ATOMIC_FLAG_INIT;
    if (leaving.test_and_set()) {
        for (;;) pause();
    }
    // Nothing is saved at exit, and nothing can be shown any more: no teardown, no atexit.
    static const char line[] = "sumbrix: the display went away; leaving\n";
    (void)!write(STDERR_FILENO, line, sizeof line - 1);
    _exit(1);
}

// Qt says so when it finds the connection broken, then calls exit(1) (X11) or _exit(1)
// (Wayland); leave first.
bool SaysDisplayBroke(const QString& message) {
    return message.startsWith(QLatin1String("The X11 connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
}

void DisplayMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (SaysDisplayBroke(message)) LeaveDisplayGone();
    if (g_qtHandler) g_qtHandler(type, context, message);
}

// The X server's end of the connection closes when it ends. Qt only notices on its next look
// at its events, which a blocking handler (a wheel spin, a sound) can hold off for seconds, so
// a thread of its own waits for the hang-up; it never reads, Qt's reader does.
void WatchHangUp(int fd) {
    std::thread([fd] {
        pollfd watched{fd, POLLRDHUP, 0};
        int ready;
        do {
            ready = poll(&watched, 1, -1);
        } while (ready < 0 && errno == EINTR);
        // Closing the connection ourselves hangs it up too.
        if (g_closing.load()) return;
        if (ready > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR))) LeaveDisplayGone();
    }).detach();
}

int X11ConnectionFd() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    return connection ? xcb_get_file_descriptor(connection) : -1;
}
} // namespace

void WatchDisplay() {
    g_qtHandler = qInstallMessageHandler(DisplayMessages);
    if (const int fd = X11ConnectionFd(); fd >= 0) WatchHangUp(fd);
}

void StopWatchingDisplay() { g_closing.store(true); }

} // namespace platform
