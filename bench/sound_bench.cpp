// What starting the wheel's click costs the user-interface thread: the wheel starts one at
// every frame, a few milliseconds apart at the fastest speed, while it busy-waits.
#include "platform/sound.h"
#include "hosts/desktop/sdl_audio.h"
#include "harness/wave_builder.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// A 242-sample click at 22,050 Hz, 16 bits, as the wheel plays it.
const testwave::Bytes& Click() {
    static const testwave::Bytes click = testwave::Pcm16Wave(testwave::Sine(242, 20000, 11));
    return click;
}

void PlayClicks(benchmark::State& state, const char* driver) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    platform::ShutdownSound();
    const auto* image = reinterpret_cast<LPCSTR>(Click().data());
    sndPlaySoundA(image, SND_MEMORY | SND_NODEFAULT | SND_ASYNC);   // opens the device, decodes
    for (auto _ : state) benchmark::DoNotOptimize(sndPlaySoundA(image, SND_MEMORY | SND_NODEFAULT | SND_ASYNC));
    platform::ShutdownSound();
}

void BM_WheelClickOnDevice(benchmark::State& state) { PlayClicks(state, "dummy"); }
void BM_WheelClickWithoutDevice(benchmark::State& state) { PlayClicks(state, "no-such-driver"); }

// The first play of a sound decodes it; the 2.1 s ADPCM run-out sound is the largest.
void BM_DecodeRunOutSound(benchmark::State& state) {
    const auto image = testwave::AdpcmWave(testwave::Sine(46806, 8000, 50)).image;
    for (auto _ : state) benchmark::DoNotOptimize(platform::sdl_audio::DecodeForVoice(image.data(), image.size()));
}

BENCHMARK(BM_WheelClickOnDevice);
BENCHMARK(BM_WheelClickWithoutDevice);
BENCHMARK(BM_DecodeRunOutSound)->Unit(benchmark::kMillisecond);

} // namespace
