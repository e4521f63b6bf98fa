// SDL2 audio for the wave player: one device opened in queue mode, one voice on it.
#include "hosts/desktop/sdl_audio.h"
#include "platform/sound_outputs.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace platform::sdl_audio {
namespace {

SDL_AudioDeviceID g_device = 0;

void SayNothing(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA prints its failed configuration search on stderr while SDL probes
// it. No device means silence and nothing else, so give ALSA a handler that says nothing. The
// library stays loaded for the handler's sake.
void QuietAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!alsa) return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(SayNothing);
        return true;
    }();
    (void)done;
}

} // namespace

void SetEnvironment() {
    // A short last ADPCM block still holds samples: decode them (SDL drops the block by default).
    // Through the environment, which SDL reads for a hint nobody has set: setting the hint itself
    // at a decode would race with SDL's audio thread, which reads hints while it plays.
    setenv("SDL_WAVE_TRUNCATION", "dropframe", 1);
    // SIGTERM and SIGINT end the program, as they end any X client; SDL would otherwise turn
    // them into its own quit event, which nothing here reads.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
}

std::optional<std::vector<int16_t>> DecodeForVoice(const void* image, size_t size) {
    if (!image || size == 0 || size > size_t(SDL_MAX_SINT32)) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(image, int(size));
    SDL_AudioSpec audio{};
    Uint8* wave = nullptr;
    Uint32 bytes = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &audio, &wave, &bytes)) return std::nullopt;

    // A whole-buffer conversion: unlike a stream, it keeps the resampler's last samples.
    std::optional<std::vector<int16_t>> samples;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, audio.format, audio.channels, audio.freq, AUDIO_S16SYS, 1, kVoiceRate) >= 0) {
        std::vector<Uint8> buf(size_t(bytes) * size_t(cvt.len_mult));
        std::memcpy(buf.data(), wave, bytes);
        cvt.buf = buf.data();
        cvt.len = int(bytes);
        if (!cvt.needed || SDL_ConvertAudio(&cvt) == 0) {
            const size_t got = cvt.needed ? size_t(cvt.len_cvt) : bytes;
            samples.emplace(got / sizeof(int16_t));
            std::memcpy(samples->data(), buf.data(), samples->size() * sizeof(int16_t));
        }
    }
    SDL_FreeWAV(wave);
    return samples;
}

bool OpenVoice() {
    if (g_device) return true;
    if (!SoundOutputMayExist()) return false;   // nothing to find: SDL stays unloaded
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kVoiceRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kVoiceBufferSamples;
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);   // SDL converts to the hardware
    if (!g_device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

void PlayOnVoice(const std::vector<int16_t>& samples) {
    if (!g_device) return;
    SDL_LockAudioDevice(g_device);
    SDL_ClearQueuedAudio(g_device);
    SDL_QueueAudio(g_device, samples.data(), Uint32(samples.size() * sizeof(int16_t)));
    SDL_UnlockAudioDevice(g_device);
}

void StopVoice() {
    if (g_device) SDL_ClearQueuedAudio(g_device);
}

size_t QueuedSamples() { return g_device ? SDL_GetQueuedAudioSize(g_device) / sizeof(int16_t) : 0; }

void CloseVoice() {
    if (!g_device) return;
    SDL_CloseAudioDevice(g_device);
    g_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void EndThread() { SDL_TLSCleanup(); }

} // namespace platform::sdl_audio
