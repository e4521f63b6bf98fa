// Leaving when the display goes away (logout, the X server or the compositor ending): at once,
// with one line and exit code 1, whatever the program is doing, even while a handler blocks.
// Qt's own reaction is exit(1) from inside its event loop (X11), which would run the static
// destructors under live windows and modal boxes that live on the stack of the handler it
// interrupts; or _exit(1) (Wayland).
#pragma once
#include <functional>
#include <thread>

namespace platform {

// Watches the display connection Qt has opened, from a thread of its own, for as long as it
// lives; made after Qt has started, ended (and its thread joined) before Qt goes.
class DisplayWatch {
public:
    // `endThreads` ends and joins the program's other threads (sound, fontconfig); it is run
    // when the program leaves because the display went away on the main thread.
    explicit DisplayWatch(std::function<void()> endThreads);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    // Ends the watch thread and joins it; at once when it has ended.
    void Stop();

private:
    void Watch(int displayFd);

    int stopPipe_[2] = {-1, -1};
    std::thread thread_;
};

} // namespace platform
