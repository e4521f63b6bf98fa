// The main of every headless test binary: one QApplication on the offscreen platform, then
// GoogleTest. A fixture builds the game's windows on top of it.
#include "platform/test_api.h"
#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

// Under AddressSanitizer: no leak report at exit. Qt keeps allocations to the end, and SDL's
// are lost from sight once the program unloads SDL; a report would name only those. (ctest's
// ENVIRONMENT property cannot carry this: GoogleTest's discovery splits its list.)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication app(argc, argv);
    platform::test::UsePrintModuleFile(SUMBRIX_PRINT_MODULE);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
