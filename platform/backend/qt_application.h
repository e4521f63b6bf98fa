// Starting Qt for the program (no Qt types here, so the entry point stays plain C++).
#pragma once
#include <functional>

namespace platform {

// Creates the QApplication, runs body with it and returns what body returns. If Qt cannot open
// the display, prints one line naming it and leaves with exit code 1 instead of aborting.
int RunWithQt(int& argc, char** argv, const std::function<int()>& body);

} // namespace platform
