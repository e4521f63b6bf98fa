// The installed host and the registry of real windows; see host.h.
#include "platform/host.h"
#include "platform/accessibility.h"
#include "platform/framebuffer.h"
#include "platform/sound.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cerrno>

namespace platform {
namespace {
Host* g_host = nullptr;

std::vector<NativeWindow*>& Registry() {
    static std::vector<NativeWindow*> all;
    return all;
}
} // namespace

NativeWindow::NativeWindow() { Registry().push_back(this); }
NativeWindow::~NativeWindow() { std::erase(Registry(), this); }
const std::vector<NativeWindow*>& NativeWindow::All() { return Registry(); }

// steady_clock is CLOCK_MONOTONIC here; an absolute deadline also survives a signal that
// interrupts the sleep.
void Host::PauseUntil(int64_t deadlineNs) {
    const timespec deadline{static_cast<time_t>(deadlineNs / 1'000'000'000), static_cast<long>(deadlineNs % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

HostAccessibility& Host::Accessibility() {
    class Nobody final : public HostAccessibility {
    public:
        bool Wanted() const override { return false; }
        void Update(CWnd*, const AccessibleDescription&, const std::vector<std::string>&) override {}
    };
    static Nobody nobody;
    return nobody;
}

void InstallHost(Host* host) {
    // The sound device and the thread that closes it when idle belong to the host that opened
    // them: ended before another host (the tests') takes over, never left reading the old one.
    if (g_host && g_host != host) ShutdownSound();
    g_host = host;
}
bool HasHost() { return g_host != nullptr; }

Host& TheHost() {
    if (!g_host) {
        std::fputs("sumbrix: no host is installed\n", stderr);
        std::abort();
    }
    return *g_host;
}

} // namespace platform
