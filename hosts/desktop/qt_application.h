// Starting Qt for the program (no Qt types here, so the entry point stays plain C++).
#pragma once
#include <functional>

namespace platform {

// Names the running Qt application from platform/program_identity.h: name, version,
// organisation and desktop file name. X11's WM_CLASS becomes "sumbrix", "Sumbrix" (the desktop
// file's StartupWMClass) and the Wayland app id the desktop file's name.
void NameApplication();

// Creates the QApplication while the program has no other thread (Qt sets the locale and
// changes the environment while it starts), names it, starts the threads of its own that go
// with it (the fontconfig warm-up, the display watch), runs body and returns what body returns.
// `endThreads` ends and joins the threads body may have started (sound); it is run when the
// program leaves early because the display went away, so no thread is left running then. If
// Qt cannot open the display, prints one line naming it and leaves with exit code 1 instead of
// aborting.
int RunWithQt(int& argc, char** argv, const std::function<int()>& body, const std::function<void()>& endThreads);

} // namespace platform
