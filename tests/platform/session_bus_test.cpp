// With no session bus the program must not let libdbus autolaunch one, and must leave a real
// bus alone: one set in the environment, or the user bus libdbus finds by itself.
#include "platform/session_bus.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A directory with a listening socket named "bus" in it, as systemd's user bus leaves it.
class UserBusDir {
public:
    UserBusDir() : dir_(std::filesystem::path(::testing::TempDir()) / "sumbrix_runtime") {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string path = (dir_ / "bus").string();
        path.copy(addr.sun_path, sizeof(addr.sun_path) - 1);
        bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    }
    ~UserBusDir() {
        if (fd_ >= 0) close(fd_);
        std::filesystem::remove_all(dir_);
    }
    std::string Path() const { return dir_.string(); }
    bool Bound() const { return bound_; }

private:
    std::filesystem::path dir_;
    int fd_ = -1;
    bool bound_ = false;
};

TEST(SessionBusTest, OnlyAMissingBusIsDisabled) {
    UserBusDir withBus;
    ASSERT_TRUE(withBus.Bound());
    const auto plain = std::filesystem::path(::testing::TempDir()) / "sumbrix_runtime_plain";
    std::filesystem::create_directories(plain / "bus");   // a directory named "bus" is no bus
    const struct {
        const char* name;
        const char* address;
        std::string runtimeDir;
        bool disabled;
    } cases[] = {
        {"a bus in the environment", "unix:path=/run/user/1000/bus", "", false},
        {"a bus in the environment, no runtime dir", "unix:abstract=/tmp/dbus-x", plain.string(), false},
        {"the user bus in the runtime dir", nullptr, withBus.Path(), false},
        {"an empty address, the user bus", "", withBus.Path(), false},
        {"nothing at all", nullptr, "", true},
        {"a runtime dir without a bus", nullptr, plain.string(), true},
        {"an empty address, no bus", "", plain.string(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto address = platform::NoAutolaunchAddress(c.address, c.runtimeDir.empty() ? nullptr : c.runtimeDir.c_str());
        EXPECT_EQ(address.value_or("(left alone)"), c.disabled ? "disabled:" : "(left alone)");
    }
    std::filesystem::remove_all(plain);
}

} // namespace
