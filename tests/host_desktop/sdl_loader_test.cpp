// SDL2 is loaded at its first call and, on a machine where no sound device opens, unloaded when
// its audio subsystem shuts down; a device once opened keeps it.
#include "hosts/desktop/sdl_audio.h"
#include "harness/wave_builder.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

bool SdlMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libSDL2") != std::string::npos) return true;
    return false;
}

// One test: the loader's state (a device ever opened) lasts for the process.
TEST(SdlLoader, LoadsAtTheFirstCallAndLeavesWhenNoDeviceOpens) {
    namespace audio = platform::sdl_audio;
    ASSERT_FALSE(SdlMapped()) << "the program links SDL2 instead of loading it";

    const testwave::Bytes wave = testwave::Pcm16Wave({0, 1000, -1000, 0});
    EXPECT_TRUE(audio::DecodeForVoice(wave.data(), wave.size()));
    EXPECT_TRUE(SdlMapped());

    // The disk driver fails to open a file in a folder that is not there: no device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/sound.raw", 1);
    EXPECT_FALSE(audio::OpenVoice());
    EXPECT_FALSE(SdlMapped());

    // Loaded again by the next call; a device that opens keeps it after it closes.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio::OpenVoice());
    EXPECT_TRUE(SdlMapped());
    audio::PlayOnVoice(*audio::DecodeForVoice(wave.data(), wave.size()));
    audio::CloseVoice();
    EXPECT_TRUE(SdlMapped());
    unsetenv("SDL_DISKAUDIOFILE");
}

} // namespace
