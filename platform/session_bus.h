// The D-Bus session bus when there is none. Nothing the game does needs one, but Qt (the menu
// bar's global-menu check) and SDL (its start) ask libdbus for it, and with no bus libdbus
// "autolaunches" one: it runs dbus-launch, which takes seconds when it cannot write to the
// home directory, and leaves a bus with no service on it running after the game has gone.
#pragma once
#include <optional>
#include <string>

namespace platform {

// The session bus address to set so that libdbus fails at once instead of autolaunching: only
// when none is set (address empty) and there is no user bus at $XDG_RUNTIME_DIR/bus, which
// libdbus would find by itself. nullopt: leave the environment alone.
std::optional<std::string> NoAutolaunchAddress(const char* address, const char* runtimeDir);

// Sets DBUS_SESSION_BUS_ADDRESS when NoAutolaunchAddress says so. Call it before any thread
// starts: it changes the environment.
void AvoidSessionBusAutolaunch();

} // namespace platform
