// SDL2 audio for the wave player: one device opened in queue mode, one voice on it.
#include "platform/backend/sdl_audio.h"

#include <SDL.h>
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

std::optional<std::vector<int16_t>> DecodeForVoice(const void* image, size_t size) {
    if (!image || size == 0 || size > size_t(SDL_MAX_SINT32)) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(image, int(size));
    SDL_AudioSpec spec{};
    Uint8* wave = nullptr;
    Uint32 bytes = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &wave, &bytes)) return std::nullopt;

    std::optional<std::vector<int16_t>> samples;
    SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, kVoiceRate);
    if (stream && SDL_AudioStreamPut(stream, wave, int(bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        std::vector<int16_t> out(size_t(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
        const int got = SDL_AudioStreamGet(stream, out.data(), int(out.size() * sizeof(int16_t)));
        if (got >= 0) {
            out.resize(size_t(got) / sizeof(int16_t));
            samples = std::move(out);
        }
    }
    if (stream) SDL_FreeAudioStream(stream);
    SDL_FreeWAV(wave);
    return samples;
}

bool OpenVoice() {
    if (g_device) return true;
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

} // namespace platform::sdl_audio
