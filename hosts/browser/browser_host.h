// The browser host (no emscripten types here).
#pragma once
#include "platform/host.h"

namespace platform {

// Installs the browser host, before the first window.
void InstallBrowserHost();

} // namespace platform
