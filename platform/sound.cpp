// Stands in for WINMM's sndPlaySoundA. Differs: only SND_MEMORY images play (no file names or
// aliases, no system default sound), SND_LOOP and SND_NOSTOP are not offered, and with no
// device the call is silent but still takes as long as the sound.
#include "platform/sound.h"

#include "platform/backend/framebuffer.h"
#include "platform/backend/sdl_audio.h"
#include "platform/clock.h"
#include "platform/wave.h"

#include <optional>
#include <thread>
#include <unordered_map>

namespace platform {
namespace {

// How long a synchronous sound may outlast its length while the device drains: a few buffers.
constexpr int64_t kDrainMarginMs = 60;

bool g_recording = false;
std::vector<PlayedSound> g_recorded;

// The device is opened at the first sound; if that fails it is not tried again until shutdown,
// so a machine without sound pays for the attempt once.
bool g_voiceTried = false;
bool g_voiceOpen = false;

// The early open that PrepareSound starts; no SDL call is made elsewhere until it is joined.
struct EarlyOpen {
    std::thread thread;
    bool opened = false;
    void Join() {
        if (thread.joinable()) thread.join();
    }
    ~EarlyOpen() { Join(); }
} g_early;

// Each image is decoded once; images are resource memory, which lives as long as the program.
std::unordered_map<const void*, std::optional<std::vector<int16_t>>> g_decoded;

bool VoiceReady() {
    if (g_early.thread.joinable()) {
        g_early.Join();
        g_voiceTried = true;
        g_voiceOpen = g_early.opened;
    }
    if (!g_voiceTried) {
        g_voiceTried = true;
        g_voiceOpen = sdl_audio::OpenVoice();
    }
    return g_voiceOpen;
}

const std::optional<std::vector<int16_t>>& Decoded(const void* image, size_t size) {
    auto it = g_decoded.find(image);
    if (it == g_decoded.end()) it = g_decoded.emplace(image, sdl_audio::DecodeForVoice(image, size)).first;
    return it->second;
}

// The synchronous call returns when the sound has ended: at its length, or a little later while
// the device still holds some of it, never later than the margin. A driven clock just moves on.
void WaitForEnd(int64_t lengthMs, bool playing) {
    if (!playing || CurrentDrivenClock()) {
        SleepMs(lengthMs);
        return;
    }
    const int64_t start = MonotonicMs();
    SleepMs(lengthMs);
    while (sdl_audio::QueuedSamples() > 0 && MonotonicMs() - start < lengthMs + kDrainMarginMs) SleepMs(1);
}

} // namespace

void SetSoundRecording(bool on) { g_recording = on; }
const std::vector<PlayedSound>& RecordedSounds() { return g_recorded; }
void ClearRecordedSounds() { g_recorded.clear(); }

void PrepareSound() {
    if (g_voiceTried || g_early.thread.joinable()) return;
    g_early.thread = std::thread([] { g_early.opened = sdl_audio::OpenVoice(); });
}

void ShutdownSound() {
    g_early.Join();
    sdl_audio::CloseVoice();
    g_voiceTried = g_voiceOpen = false;
    g_decoded.clear();
}

} // namespace platform

BOOL sndPlaySoundA(LPCSTR lpszSound, UINT fuSound) {
    using namespace platform;
    if (g_recording) g_recorded.push_back({lpszSound, fuSound});
    if (!lpszSound) {   // no sound: stop the one playing
        g_early.Join();
        sdl_audio::StopVoice();
        return TRUE;
    }
    if (!(fuSound & SND_MEMORY)) return FALSE;
    const size_t size = WaveImageSize(lpszSound);
    const auto info = ReadWaveInfo(lpszSound, size);
    if (!info) return FALSE;

    // What the game drew before the sound is on the screen when it starts or while it blocks.
    PresentAll();
    bool playing = false;
    if (VoiceReady()) {
        const auto& samples = Decoded(lpszSound, size);
        if (!samples) return FALSE;
        sdl_audio::PlayOnVoice(*samples);
        playing = true;
    }
    if (!(fuSound & SND_ASYNC)) WaitForEnd(WaveLengthMs(*info), playing);
    return TRUE;
}
