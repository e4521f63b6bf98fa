// Fontconfig's configuration read early; see fontconfig_warmup.h. FcInit is safe to call from
// any thread, and once it has run, Qt's own call returns at once.
#include "platform/backend/fontconfig_warmup.h"

#include <fontconfig/fontconfig.h>
#include <thread>

namespace platform {
namespace {
std::thread g_warmup;
} // namespace

void StartFontconfigWarmup() {
    if (g_warmup.joinable()) return;
    g_warmup = std::thread([] { FcInit(); });
}

void AwaitFontconfigWarmup() {
    if (g_warmup.joinable()) g_warmup.join();
}

} // namespace platform
