// The main of the headless test programs: the headless host, then GoogleTest. No display, no
// sound device, no toolkit.
#include "hosts/headless/headless_host.h"
#include "platform/sound.h"
#include "tests_paths.h"
#include <gtest/gtest.h>

// Under ThreadSanitizer, the suppressions file names the races it cannot judge inside libraries
// not built with it (none of which a headless test loads; the file is shared with the others).
extern "C" const char* __tsan_default_options() { return "suppressions=" SUMBRIX_TSAN_SUPPRESSIONS; }

int main(int argc, char** argv) {
    platform::headless::Install();
    ::testing::InitGoogleTest(&argc, argv);
    const int code = RUN_ALL_TESTS();
    platform::ShutdownSound();   // the sound layer's thread ends before the process does
    return code;
}
