// Fontconfig's configuration read early; see fontconfig_warmup.h. FcInit is safe to call from
// any thread, and once it has run, Qt's own call returns at once.
#include "hosts/desktop/fontconfig_warmup.h"

#include <atomic>
#include <fontconfig/fontconfig.h>

namespace platform {
namespace {
std::atomic<FontconfigWarmup*> g_running{nullptr};
} // namespace

FontconfigWarmup::FontconfigWarmup() : thread_([] { FcInit(); }) { g_running.store(this); }

FontconfigWarmup::~FontconfigWarmup() {
    g_running.store(nullptr);
    Await();
}

// Only the thread that made it awaits it (the main thread).
void FontconfigWarmup::Await() {
    if (thread_.joinable()) thread_.join();
}

void AwaitFontconfigWarmup() {
    if (FontconfigWarmup* warmup = g_running.load()) warmup->Await();
}

} // namespace platform
