// The main of the desktop host's test programs: the desktop host and one QApplication on the
// offscreen platform, then GoogleTest. A fixture builds the game's windows on top of it.
#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/print_module_loader.h"
#include "platform/sound.h"
#include "platform/test_api.h"
#include "tests_paths.h"
#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

// Under AddressSanitizer, LeakSanitizer looks for leaks at exit (its default), with nothing
// suppressed. Under ThreadSanitizer, the races it cannot judge inside libraries not built with it
// are named, library by library, in the suppressions file. (ctest's ENVIRONMENT property cannot
// carry options: GoogleTest's discovery splits its list.)
extern "C" const char* __tsan_default_options() { return "suppressions=" SUMBRIX_TSAN_SUPPRESSIONS; }

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::InstallDesktopHost();
    platform::PrepareSoundEnvironment();
    int code;
    {
        QApplication app(argc, argv);
        platform::test::UsePrintModuleFile(SUMBRIX_PRINT_MODULE);
        ::testing::InitGoogleTest(&argc, argv);
        code = RUN_ALL_TESTS();
        platform::ShutdownSound();   // the sound layer's thread ends before the process does
    }
    return code;
}
