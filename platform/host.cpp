// The installed host and the registry of real windows; see host.h.
#include "platform/host.h"
#include "platform/framebuffer.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

void InstallHost(Host* host) { g_host = host; }
bool HasHost() { return g_host != nullptr; }

Host& TheHost() {
    if (!g_host) {
        std::fputs("sumbrix: no host is installed\n", stderr);
        std::abort();
    }
    return *g_host;
}

} // namespace platform
