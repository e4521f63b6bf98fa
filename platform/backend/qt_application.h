// Starting Qt for the program (no Qt types here, so the entry point stays plain C++).
#pragma once
#include <functional>

namespace platform {

// Names the running Qt application from platform/program_identity.h: name, version,
// organisation and desktop file name. X11's WM_CLASS becomes "sumbrix", "Sumbrix" (the desktop
// file's StartupWMClass) and the Wayland app id the desktop file's name.
void NameApplication();

// Creates the QApplication, names it, runs body with it and returns what body returns. If Qt
// cannot open the display, prints one line naming it and leaves with exit code 1 instead of
// aborting.
int RunWithQt(int& argc, char** argv, const std::function<int()>& body);

} // namespace platform
