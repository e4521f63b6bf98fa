// Leaving when the display goes away; see display_watch.h.
//
// Three ways to find out, none of them Qt's wording: a hang-up on the X connection seen by the
// watch thread (Qt only notices on its next look at its events, which a blocking handler, a
// wheel spin or a sound, can hold off for seconds); anything Qt says while its X connection is
// in error (it warns just before its exit(1)); and an exit() while the watch lives.
#include "hosts/desktop/display_watch.h"
#include <QGuiApplication>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace platform {
namespace {
QtMessageHandler g_qtHandler = nullptr;
// The watch of the running program, for the message handler and the exit hook.
std::atomic<DisplayWatch*> g_watch{nullptr};
std::function<void()> g_endThreads;
// Taken by the first thread that finds the display gone.
std::atomic_flag g_leaving = ATOMIC_FLAG_INIT;

void SayDisplayGone() {
    static const char line[] = "sumbrix: the display went away; leaving\n";
    (void)!write(STDERR_FILENO, line, sizeof line - 1);
}

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

bool X11ConnectionBroken() {
    xcb_connection_t* connection = X11Connection();
    return connection && xcb_connection_has_error(connection);
}

// On a thread of Qt's (the main thread, in the middle of its handling): the program's threads
// are ended and joined, the line said when the display is what failed, and the process ends
// without any teardown under the live windows. If the watch thread is already leaving, it ends
// the process.
[[noreturn]] void LeaveNow() {
    if (g_leaving.test_and_set()) {
        for (;;) pause();
    }
    if (DisplayWatch* watch = g_watch.exchange(nullptr)) watch->Stop();
    if (g_endThreads) g_endThreads();
    if (X11ConnectionBroken()) SayDisplayGone();
    _exit(1);
}

void DisplayMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (X11ConnectionBroken()) LeaveNow();
    if (g_qtHandler) g_qtHandler(type, context, message);
}

// Qt leaves with exit(1) when it finds its X connection broken. Any exit() while the program
// runs on Qt would otherwise tear Qt down under the live windows: it ends here, with status 1.
void AtExit() {
    if (g_watch.load()) LeaveNow();
}
} // namespace

DisplayWatch::DisplayWatch(std::function<void()> endThreads) {
    g_endThreads = std::move(endThreads);
    g_qtHandler = qInstallMessageHandler(DisplayMessages);
    static const bool hooked = (std::atexit(AtExit), true);
    (void)hooked;
    g_watch.store(this);
    xcb_connection_t* connection = X11Connection();
    if (connection && pipe2(stopPipe_, O_CLOEXEC) == 0) {
        thread_ = std::thread(&DisplayWatch::Watch, this, xcb_get_file_descriptor(connection));
    }
}

DisplayWatch::~DisplayWatch() {
    Stop();
    DisplayWatch* self = this;
    g_watch.compare_exchange_strong(self, nullptr);
    qInstallMessageHandler(g_qtHandler);
    g_qtHandler = nullptr;
    g_endThreads = nullptr;   // it refers to the start's own scope, which ends with the watch
}

void DisplayWatch::Stop() {
    if (thread_.joinable()) {
        (void)!write(stopPipe_[1], "x", 1);
        thread_.join();
    }
    for (int& fd : stopPipe_) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

// The X server's end of the connection closes when it ends. This thread never reads; Qt's
// reader does.
void DisplayWatch::Watch(int displayFd) {
    pollfd watched[2] = {{displayFd, POLLRDHUP, 0}, {stopPipe_[0], POLLIN, 0}};
    int ready;
    do {
        ready = poll(watched, 2, -1);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0 || watched[1].revents) return;   // stopped: the program closes the connection itself
    if (!(watched[0].revents & (POLLRDHUP | POLLHUP | POLLERR))) return;
    // The main thread may have found it too and be ending the program: then it is waiting for
    // this thread.
    if (g_leaving.test_and_set()) return;
    // The main thread may be blocked in a handler for seconds: nothing is joined, nothing is
    // torn down; the process ends here.
    SayDisplayGone();
    _exit(1);
}

} // namespace platform
