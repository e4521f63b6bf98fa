// The desktop program's entry point: what WinMain and MFC's AfxWinMain do. Reads our own options,
// checks that there is a display to open, starts Qt, then runs the application object's
// InitInstance, the message loop and ExitInstance. Everything that changes the environment is
// done here, before any thread starts.
#include "platform/app.h"
#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/qt_application.h"
#include "platform/command_line.h"
#include "platform/emulated_processor.h"
#include "platform/emulated_screen.h"
#include "platform/message_pump.h"
#include "platform/messages.h"
#include "platform/session_bus.h"
#include "platform/shell_resources.h"
#include "platform/sound.h"
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
void Fail(const std::string& line) { std::fprintf(stderr, "sumbrix: %s\n", line.c_str()); }

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// One line naming what is missing, or empty when there is a display to open.
std::string MissingDisplay() {
    if (IsSet("QT_QPA_PLATFORM") || IsSet("WAYLAND_DISPLAY")) return {};
    if (!IsSet("DISPLAY")) return "no display: DISPLAY is not set (run it in an X session, or under xvfb-run)";
    return {};
}

// Qt's backend unless the user chose one. In a Wayland session the native one: a compositor
// scales an XWayland window up and blurs the board at an output scale of 2, while the native
// backend renders at the output's scale, and it shows the wheel's frames while a handler blocks
// as X11 does. XWayland stays the fallback when Qt's Wayland plugin is missing or fails.
const char* QtBackend() { return IsSet("WAYLAND_DISPLAY") ? (IsSet("DISPLAY") ? "wayland;xcb" : "wayland") : "xcb"; }

int RunApplication() {
    CWinApp* app = AfxGetApp();
    if (!app) {
        Fail("no application object");
        return 1;
    }
    int code = 1;
    if (app->InitInstance()) {
        platform::RunMessageLoop();
        code = app->ExitInstance();
    } else {
        // The framework has already said why, if anything went wrong. A shell print command
        // ends the start-up too, with the exit code it posted.
        const int exitCode = app->ExitInstance();
        if (platform::TheMessageLoop().queue.QuitCode()) code = exitCode;
    }
    // The windows go before Qt does.
    if (CWnd* main = AfxGetMainWnd()) main->DestroyWindow();
    return code;
}
} // namespace

int main(int argc, char** argv) {
    const platform::Options options = platform::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        Fail(options.error);
        return 2;
    }
    if (options.help) {
        std::fputs(platform::UsageText("sumbrix").c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(platform::VersionText().c_str(), stdout);
        return 0;
    }
    if (const std::string missing = MissingDisplay(); !missing.empty()) {
        Fail(missing);
        return 1;
    }
    if (!IsSet("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", QtBackend(), 1);
    platform::InstallDesktopHost();
    platform::PrepareSoundEnvironment();

    platform::SetEmulatedScreen(options.screen);
    platform::SetIterationPs(options.iterationPs);
    platform::SetShellArguments(options.shellArgs);
    // No session bus: fail at once where libdbus would run dbus-launch (seconds before the map).
    platform::AvoidSessionBusAutolaunch();
    int qtArgc = 1;   // our options are not Qt's
    const int code = platform::RunWithQt(
        qtArgc, argv,
        [] {
            // The sound device opens while the windows are made, not at the first paint.
            platform::PrepareSound();
            return RunApplication();
        },
        platform::ShutdownSound);
    platform::ShutdownSound();   // the sound layer's thread ends before the program does
    return code;
}
