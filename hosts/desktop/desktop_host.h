// The desktop host: Qt's windows, event loop, font engine, dialogs and print module, SDL2's
// audio, QSettings' profile (no Qt types here).
#pragma once
#include "platform/host.h"

namespace platform {

// Installs the desktop host (before the QApplication is made; nothing of Qt is touched until
// the first window, event or text run).
void InstallDesktopHost();

} // namespace platform
