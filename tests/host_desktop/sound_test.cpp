// The wave player: decoding, one voice that a new sound cuts, the synchronous call's length with
// and without a device, the samples that really reach the device (SDL's disk driver), and the
// device closed while nothing plays and opened again, whole, for the next sound.
#include "platform/sound.h"
#include "hosts/desktop/sdl_audio.h"
#include "platform/clock.h"
#include "platform/resources.h"
#include "platform/wave.h"
#include "harness/wave_builder.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using testwave::Bytes;
constexpr UINT kAsync = SND_MEMORY | SND_NODEFAULT | SND_ASYNC;   // what PlaySoundResource passes
constexpr UINT kSync = SND_MEMORY | SND_NODEFAULT;                // PlaySoundResourceSync

LPCSTR Image(const Bytes& b) { return reinterpret_cast<LPCSTR>(b.data()); }

int64_t RealMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Each test picks its audio driver; the device is closed and the decoded sounds forgotten
// between tests, since the images live in the tests' own memory.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        savedDriver = driver ? driver : "";
        platform::ShutdownSound();
        platform::ClearRecordedSounds();
    }
    void TearDown() override {
        platform::UseDrivenClock(nullptr);
        platform::ShutdownSound();
        platform::DriveSoundIdleClock(false);
        platform::SetSoundRecording(false);
        platform::ClearRecordedSounds();
        if (savedDriver.empty()) unsetenv("SDL_AUDIODRIVER");
        else setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    }
    static void UseDriver(const char* name) {
        setenv("SDL_AUDIODRIVER", name, 1);
        platform::ShutdownSound();
    }
    // A driver SDL does not have: the machine without a sound device.
    static void UseNoDevice() { UseDriver("no-such-driver"); }

    std::string savedDriver;
};

TEST_F(SoundTest, EachFormatDecodesToTheVoicesSamples) {
    const auto sine = testwave::Sine(3000, 12000, 50);
    Bytes pcm8(2000);
    for (size_t i = 0; i < pcm8.size(); ++i) pcm8[i] = uint8_t(i * 37);
    std::vector<int16_t> pcm8Expected;
    for (uint8_t u : pcm8) pcm8Expected.push_back(int16_t((int(u) - 128) * 256));
    const auto adpcmEven = testwave::AdpcmWave(sine);
    const auto adpcmOdd = testwave::AdpcmWave(testwave::Sine(2025, 30000, 23));

    const struct {
        const char* name;
        Bytes image;
        std::vector<int16_t> expected;
        int tolerance;   // 8-bit samples widen to 16 bits through SDL's float path
    } cases[] = {
        {"pcm16", testwave::Pcm16Wave(sine), sine, 0},
        {"pcm8", testwave::Pcm8Wave(pcm8), pcm8Expected, 256},
        {"ms adpcm", adpcmEven.image, adpcmEven.decoded, 0},
        {"ms adpcm, last block ends on a spare nibble", adpcmOdd.image, adpcmOdd.decoded, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto samples = platform::sdl_audio::DecodeForVoice(c.image.data(), c.image.size());
        ASSERT_TRUE(samples);
        // The length the player waits for is the length that is heard.
        EXPECT_EQ(samples->size(), platform::ReadWaveInfo(c.image.data(), c.image.size())->frames);
        ASSERT_EQ(samples->size(), c.expected.size());
        int worst = 0;
        for (size_t i = 0; i < c.expected.size(); ++i) worst = std::max(worst, std::abs((*samples)[i] - c.expected[i]));
        EXPECT_LE(worst, c.tolerance);
    }
    // The encoder itself follows the sine (a few samples' lag at each block's start), so the
    // comparison above means something.
    double squares = 0;
    for (size_t i = 0; i < sine.size(); ++i) squares += std::pow(adpcmEven.decoded[i] - sine[i], 2);
    EXPECT_LT(std::sqrt(squares / double(sine.size())), 12000 * 0.05);
}

TEST_F(SoundTest, OtherRatesAreConvertedToTheVoicesRate) {
    const Bytes image = testwave::Pcm16Wave(testwave::Sine(11025, 8000, 25), 11025);
    const auto samples = platform::sdl_audio::DecodeForVoice(image.data(), image.size());
    ASSERT_TRUE(samples);
    EXPECT_NEAR(double(samples->size()), 22050.0, 22050 * 0.01);
}

TEST_F(SoundTest, WhatCannotBePlayedIsRefusedWithoutAHang) {
    Bytes garbage(100, 0x55);
    const Bytes floatWave = testwave::Riff({{"fmt ", {3, 0, 1, 0, 0x22, 0x56, 0, 0, 0x88, 0x58, 1, 0, 4, 0, 32, 0}},
                                            {"data", Bytes(4000)}});
    const Bytes good = testwave::Pcm16Wave(std::vector<int16_t>(220));
    EXPECT_FALSE(platform::sdl_audio::DecodeForVoice(garbage.data(), garbage.size()));

    platform::DrivenClock clock;
    platform::UseDrivenClock(&clock);
    EXPECT_FALSE(sndPlaySoundA(Image(garbage), kSync));
    EXPECT_FALSE(sndPlaySoundA(Image(floatWave), kSync));
    EXPECT_FALSE(sndPlaySoundA("tada.wav", SND_NODEFAULT));   // file names are not offered
    EXPECT_EQ(clock.monotonicMs, 0);
    EXPECT_TRUE(sndPlaySoundA(nullptr, 0));                   // stops what plays
    EXPECT_TRUE(sndPlaySoundA(Image(good), kSync));
    EXPECT_EQ(clock.monotonicMs, 10);
}

TEST_F(SoundTest, WithoutADeviceSoundsAreSilentAndTakeTheirLength) {
    UseNoDevice();
    ASSERT_FALSE(platform::sdl_audio::OpenVoice());
    const Bytes setEnd = testwave::Pcm8Wave(Bytes(16539, 128));   // 0.75 s, like the set-end sound
    const Bytes runOut = testwave::AdpcmWave(std::vector<int16_t>(46806)).image;

    platform::DrivenClock clock;
    clock.wallMs = 1'000'000;
    platform::UseDrivenClock(&clock);
    EXPECT_TRUE(sndPlaySoundA(Image(runOut), kAsync));
    EXPECT_EQ(clock.monotonicMs, 0);   // returns at once
    EXPECT_TRUE(sndPlaySoundA(Image(setEnd), kSync));
    EXPECT_EQ(clock.monotonicMs, 751);
    EXPECT_EQ(clock.wallMs, 1'000'751);

    // And in real time: the synchronous call sleeps, the other one does not.
    platform::UseDrivenClock(nullptr);
    const Bytes tenth = testwave::Pcm16Wave(std::vector<int16_t>(2205));
    int64_t start = RealMs();
    EXPECT_TRUE(sndPlaySoundA(Image(tenth), kSync));
    EXPECT_GE(RealMs() - start, 100);
    start = RealMs();
    EXPECT_TRUE(sndPlaySoundA(Image(runOut), kAsync));
    EXPECT_LT(RealMs() - start, 1000);   // far less than the sound's 2.1 s
}

TEST_F(SoundTest, OnADeviceTheSynchronousCallEndsWithTheSound) {
    UseDriver("dummy");
    const Bytes fifth = testwave::Pcm16Wave(testwave::Sine(4410, 3000, 50));   // 200 ms
    const int64_t start = RealMs();
    EXPECT_TRUE(sndPlaySoundA(Image(fifth), kSync));
    const int64_t took = RealMs() - start;
    EXPECT_GE(took, 200);
    // It returned because the device had taken the whole sound, or at the drain deadline (the
    // sound's length and 60 ms) on a machine too busy to feed the device in time.
    EXPECT_TRUE(platform::sdl_audio::QueuedSamples() == 0 || took >= 260) << took << " ms";

    // A driven clock does not wait for the device.
    platform::DrivenClock clock;
    platform::UseDrivenClock(&clock);
    EXPECT_TRUE(sndPlaySoundA(Image(fifth), kSync));
    EXPECT_EQ(clock.monotonicMs, 200);
}

TEST_F(SoundTest, OneVoiceAWheelsWorthOfClicksNeverPilesUp) {
    UseDriver("dummy");
    const Bytes click = testwave::Pcm16Wave(testwave::Sine(242, 20000, 11));
    const Bytes tune = testwave::Pcm16Wave(testwave::Sine(41057, 5000, 60));
    EXPECT_TRUE(sndPlaySoundA(Image(tune), kAsync));
    EXPECT_GT(platform::sdl_audio::QueuedSamples(), 242u);
    for (int frame = 0; frame < 200; ++frame) {
        ASSERT_TRUE(sndPlaySoundA(Image(click), kAsync));
        ASSERT_LE(platform::sdl_audio::QueuedSamples(), 242u);
    }
}

TEST_F(SoundTest, RecordsWhatWasAskedForInOrderWithOrWithoutADevice) {
    UseNoDevice();
    const Bytes a = testwave::Pcm16Wave(std::vector<int16_t>(50));
    const Bytes b = testwave::Pcm8Wave(Bytes(50, 128));
    sndPlaySoundA(Image(a), kAsync);   // not recording yet
    platform::SetSoundRecording(true);
    sndPlaySoundA(Image(b), kAsync);
    sndPlaySoundA(Image(a), kSync);
    sndPlaySoundA(Image(b), kAsync);
    const auto& played = platform::RecordedSounds();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].image, b.data());
    EXPECT_EQ(played[0].flags, 7u);
    EXPECT_EQ(played[1].image, a.data());
    EXPECT_EQ(played[1].flags, 6u);
    EXPECT_EQ(played[2].image, b.data());
    platform::ClearRecordedSounds();
    EXPECT_TRUE(platform::RecordedSounds().empty());
}

TEST_F(SoundTest, TheGamesSoundsAreNamedByTheirNumbers) {
    UseNoDevice();
    platform::DrivenClock clock;
    platform::UseDrivenClock(&clock);
    platform::SetSoundRecording(true);
    for (unsigned number : {132u, 135u, 149u, 151u, 163u}) {
        SCOPED_TRACE(number);
        HRSRC found = FindResourceA(AfxGetResourceHandle(), MAKEINTRESOURCE(number), "sound");
        ASSERT_NE(found, nullptr);
        const void* image = LockResource(LoadResource(AfxGetResourceHandle(), found));
        EXPECT_EQ(platform::SoundNumberOf(image), int(number));
        // SDL decodes it, to as many samples as its header promises.
        const auto samples = platform::sdl_audio::DecodeForVoice(image, SizeofResource(nullptr, found));
        ASSERT_TRUE(samples);
        EXPECT_EQ(samples->size(), platform::ReadWaveInfo(image, SizeofResource(nullptr, found))->frames);
        // Each plays, silently here, for as long as its header says.
        const int64_t before = clock.monotonicMs;
        EXPECT_TRUE(sndPlaySoundA(static_cast<LPCSTR>(image), kSync));
        EXPECT_EQ(clock.monotonicMs - before, platform::WaveLengthMs(image, SizeofResource(nullptr, found)));
    }
    EXPECT_EQ(platform::RecordedSounds().size(), 5u);
    const Bytes other = testwave::Pcm16Wave(std::vector<int16_t>(50));
    EXPECT_EQ(platform::SoundNumberOf(other.data()), -1);
    EXPECT_EQ(platform::SoundNumberOf(nullptr), -1);
    // A picture is not a sound.
    HRSRC picture = FindResourceA(nullptr, MAKEINTRESOURCE(130), RT_BITMAP);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(platform::SoundNumberOf(LockResource(picture)), -1);
}

std::vector<int16_t> ReadSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Runs of equal samples, in order: {value, count}.
std::vector<std::pair<int16_t, size_t>> Runs(const std::vector<int16_t>& samples) {
    std::vector<std::pair<int16_t, size_t>> runs;
    for (int16_t s : samples) {
        if (runs.empty() || runs.back().first != s) runs.push_back({s, 0});
        ++runs.back().second;
    }
    return runs;
}

// Polls a condition every 5 ms; false if it still does not hold after 10 s, a bound far beyond
// what the device needs on a busy machine (the sounds waited for are at most 100 ms long).
template <class Condition>
bool WaitFor(Condition holds) {
    const int64_t start = RealMs();
    while (!holds()) {
        if (RealMs() - start > 10000) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The runs a device file holds after the silence the device may start with.
std::vector<std::pair<int16_t, size_t>> HeardRuns(const std::filesystem::path& file) {
    auto runs = Runs(ReadSamples(file));
    if (!runs.empty() && runs.front().first == 0) runs.erase(runs.begin());
    return runs;
}

TEST_F(SoundTest, ASecondSoundCutsTheFirstOnTheDevice) {
    const auto file = std::filesystem::path(::testing::TempDir()) / "sumbrix_sound_test.raw";
    std::filesystem::remove(file);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    UseDriver("disk");
    ASSERT_TRUE(platform::sdl_audio::OpenVoice());

    // The first sound is long enough (5 s) that the second one cuts it however busy the machine:
    // the cut comes once the device has begun to take it.
    const Bytes first = testwave::Pcm16Wave(std::vector<int16_t>(110250, 1000));
    const Bytes second = testwave::Pcm16Wave(std::vector<int16_t>(441, -2000));   // 20 ms
    EXPECT_TRUE(sndPlaySoundA(Image(first), kAsync));
    ASSERT_TRUE(WaitFor([] { return platform::sdl_audio::QueuedSamples() < 110250; })) << "the device took nothing";
    EXPECT_TRUE(sndPlaySoundA(Image(second), kSync));
    ASSERT_TRUE(WaitFor([&] { return HeardRuns(file).size() >= 3; })) << "the second sound did not end";
    platform::ShutdownSound();
    unsetenv("SDL_DISKAUDIOFILE");

    // Silence, part of the first sound, all of the second, silence: nothing else came out.
    const auto runs = HeardRuns(file);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].first, 1000);
    EXPECT_GT(runs[0].second, 0u);
    EXPECT_LT(runs[0].second, 110250u);
    EXPECT_EQ(runs[1].first, -2000);
    EXPECT_EQ(runs[1].second, 441u);
    EXPECT_EQ(runs[2].first, 0);

    // Shut down means closed: nothing more is written.
    const auto size = std::filesystem::file_size(file);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(std::filesystem::file_size(file), size);
    std::filesystem::remove(file);
}


TEST_F(SoundTest, TheDeviceClosesWhenIdleAndTheNextSoundOpensItWhole) {
    const auto dir = std::filesystem::path(::testing::TempDir());
    const auto first = dir / "sumbrix_idle_first.raw", second = dir / "sumbrix_idle_second.raw";
    std::filesystem::remove(first);
    std::filesystem::remove(second);
    setenv("SDL_DISKAUDIOFILE", first.c_str(), 1);
    UseDriver("disk");

    const Bytes tenth = testwave::Pcm16Wave(std::vector<int16_t>(2205, 1500));   // 100 ms
    const Bytes click = testwave::Pcm16Wave(std::vector<int16_t>(242, -3000));   // the wheel's
    platform::DriveSoundIdleClock(true);
    EXPECT_TRUE(sndPlaySoundA(Image(tenth), kAsync));   // at 0: closes at 100 + 1500
    ASSERT_TRUE(platform::SoundDeviceOpen());
    // A sound in the idle wait starts it again: a spin's clicks keep the device open.
    platform::AdvanceSoundIdleClock(600);
    EXPECT_TRUE(sndPlaySoundA(Image(tenth), kAsync));   // at 600: closes at 2200
    platform::AdvanceSoundIdleClock(1100);
    EXPECT_TRUE(platform::SoundDeviceOpen()) << "closed at the first sound's deadline";
    // Then it closes 1.5 s after the sound has played out (once the device has taken it all),
    // and nothing more is written.
    ASSERT_TRUE(WaitFor([] { return platform::sdl_audio::QueuedSamples() == 0; }));
    platform::AdvanceSoundIdleClock(499);
    EXPECT_TRUE(platform::SoundDeviceOpen()) << "closed early";
    platform::AdvanceSoundIdleClock(1);
    EXPECT_FALSE(platform::SoundDeviceOpen()) << "still open at the deadline";
    const auto size = std::filesystem::file_size(first);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));   // anything written now would show
    EXPECT_EQ(std::filesystem::file_size(first), size);
    // Stopping does not open it.
    EXPECT_TRUE(sndPlaySoundA(nullptr, 0));
    EXPECT_FALSE(platform::SoundDeviceOpen());

    // The next sound opens it again and is heard from its first sample to its last.
    setenv("SDL_DISKAUDIOFILE", second.c_str(), 1);
    EXPECT_TRUE(sndPlaySoundA(Image(click), kAsync));
    EXPECT_TRUE(platform::SoundDeviceOpen());
    ASSERT_TRUE(WaitFor([&] { return HeardRuns(second).size() >= 2; })) << "the click did not end";
    platform::ShutdownSound();
    unsetenv("SDL_DISKAUDIOFILE");
    const auto runs = HeardRuns(second);
    ASSERT_GE(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, -3000);
    EXPECT_EQ(runs[0].second, 242u);
    std::filesystem::remove(first);
    std::filesystem::remove(second);
}

// The start-up sound is asked for while the early open may still be under way: it does not wait
// for the device, and starts, whole, once the device is open. A sound after it cuts it as usual.
TEST_F(SoundTest, ASoundAskedDuringTheEarlyOpenStartsWhenTheDeviceIsOpen) {
    const auto file = std::filesystem::path(::testing::TempDir()) / "sumbrix_early_sound.raw";
    std::filesystem::remove(file);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    UseDriver("disk");
    const Bytes startUp = testwave::Pcm16Wave(std::vector<int16_t>(1102, 2500));   // 50 ms
    platform::PrepareSound();
    EXPECT_TRUE(sndPlaySoundA(Image(startUp), kAsync));
    EXPECT_TRUE(platform::SoundDeviceOpen());
    ASSERT_TRUE(WaitFor([&] { return HeardRuns(file).size() >= 2; })) << "the sound did not end";
    platform::ShutdownSound();
    unsetenv("SDL_DISKAUDIOFILE");
    const auto runs = HeardRuns(file);
    ASSERT_GE(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, 2500);
    EXPECT_EQ(runs[0].second, 1102u);
    std::filesystem::remove(file);

    // Stopped before the device is open: nothing comes out.
    UseDriver("disk");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    platform::PrepareSound();
    EXPECT_TRUE(sndPlaySoundA(Image(startUp), kAsync));
    EXPECT_TRUE(sndPlaySoundA(nullptr, 0));
    EXPECT_TRUE(platform::SoundDeviceOpen());
    std::this_thread::sleep_for(std::chrono::milliseconds(150));   // a sound started anyway would show
    platform::ShutdownSound();
    unsetenv("SDL_DISKAUDIOFILE");
    for (int16_t sample : ReadSamples(file)) ASSERT_EQ(sample, 0);
    std::filesystem::remove(file);
}

TEST_F(SoundTest, AnEarlyOpenWithNoSoundAfterItClosesToo) {
    UseDriver("dummy");
    platform::DriveSoundIdleClock(true);
    platform::PrepareSound();
    EXPECT_TRUE(platform::SoundDeviceOpen());   // waits for the open under way
    platform::AdvanceSoundIdleClock(platform::kSoundIdleCloseMs - 1);
    EXPECT_TRUE(platform::SoundDeviceOpen());
    platform::AdvanceSoundIdleClock(1);
    EXPECT_FALSE(platform::SoundDeviceOpen()) << "still open when idle";
    // And a machine without sound tries once: the device stays closed, sounds take their length.
    UseNoDevice();
    platform::PrepareSound();
    EXPECT_FALSE(platform::SoundDeviceOpen());
    const Bytes tenth = testwave::Pcm16Wave(std::vector<int16_t>(2205));
    const int64_t start = RealMs();
    EXPECT_TRUE(sndPlaySoundA(Image(tenth), kSync));
    EXPECT_GE(RealMs() - start, 100);
    EXPECT_FALSE(platform::SoundDeviceOpen());
}

} // namespace
