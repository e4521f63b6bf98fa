// Starting Qt for the program; see qt_application.h.
#include "hosts/desktop/qt_application.h"
#include "hosts/desktop/display_watch.h"
#include "hosts/desktop/fontconfig_warmup.h"
#include "platform/program_identity.h"
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace platform {
namespace {
// Qt stops the program with abort() when it cannot open the display; leave with one line and
// an exit code instead of a core dump. Qt's own warnings while starting are not shown.
void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) return;
    (void)message;   // Qt's own words speak of reinstalling plugins, which would mislead here
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool wayland = platform && std::string(platform) == "wayland";
    const char* display = std::getenv(wayland ? "WAYLAND_DISPLAY" : "DISPLAY");
    const std::string where = display && *display ? std::string(" '") + display + "'" : std::string();
    std::fprintf(stderr, "sumbrix: cannot open the %sdisplay%s: is %s running there?\n", wayland ? "Wayland " : "",
                 where.c_str(), wayland ? "a compositor" : "an X server");
    std::fflush(stderr);
    _exit(1);
}
} // namespace

void NameApplication() {
    // Before the first window: X11's WM_CLASS takes its class from the application name, and
    // the Wayland app id from the desktop file name, both when the window is created.
    QApplication::setApplicationName(kProgramName);
    QApplication::setApplicationVersion(kProgramVersion);
    QApplication::setOrganizationName(kOrganisationName);
    QApplication::setOrganizationDomain(kOrganisationDomain);
    QApplication::setDesktopFileName(kDesktopFileName);
}

int RunWithQt(int& argc, char** argv, const std::function<int()>& body, const std::function<void()>& endThreads) {
    qInstallMessageHandler(StartupMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(nullptr);
    NameApplication();
    int code;
    {
        FontconfigWarmup warmup;
        const auto endAll = [&warmup, &endThreads] {
            warmup.Await();
            if (endThreads) endThreads();
        };
        DisplayWatch watch(endAll);
        code = body();
    }   // the watch and the warm-up end here, before Qt does
    return code;
}

} // namespace platform
