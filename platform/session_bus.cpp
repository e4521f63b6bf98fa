// "disabled:" is what libdbus's own developers give for a process that must not reach or start a
// session bus: an address of no known transport, refused at once, with no dbus-launch.
#include "platform/session_bus.h"

#include <cstdlib>
#include <sys/stat.h>

namespace platform {

std::optional<std::string> NoAutolaunchAddress(const char* address, const char* runtimeDir) {
    if (address && *address) return std::nullopt;
    if (runtimeDir && *runtimeDir) {
        struct stat st {};
        const std::string userBus = std::string(runtimeDir) + "/bus";
        if (stat(userBus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return std::nullopt;
    }
    return std::string("disabled:");
}

void AvoidSessionBusAutolaunch() {
    if (const auto address = NoAutolaunchAddress(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR")))
        setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
}

} // namespace platform
