// SDL2 loaded when the first SDL call is made, not when the program starts. SDL links some
// thirty libraries (PulseAudio's client, libsndfile and its codecs, ALSA, Wayland's client):
// mapping and relocating them cost the program's start about 15 ms before main, on the thread
// that starts Qt. Loaded here, they load on the thread that opens the sound device while Qt
// starts (platform::PrepareSound). Each SDL function that sdl_audio.cpp calls is defined below
// with SDL's own declaration and forwards to the library's; an SDL call not listed here fails
// to link, so add it to the list. Without the library, the calls fail as SDL does with no
// device, and the game is silent.
//
// A machine without a sound device does not keep SDL: when its audio subsystem is shut down
// and no device was ever opened, the library is unloaded again (about 2 MB resident), and the
// next call loads it anew.
#include <SDL.h>
#include <dlfcn.h>
#include <malloc.h>
#include <mutex>

namespace {

std::mutex g_mutex;
void* g_library = nullptr;
unsigned g_generation = 1;   // counts loads, so that a forwarder's cached address goes stale
bool g_deviceOpened = false;

// The library's NAME, loading the library when `load`; null when it cannot be had.
void* Symbol(const char* name, void*& cached, unsigned& cachedGeneration, bool load = true) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_library && load) {
        g_library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (g_library) ++g_generation;
    }
    if (!g_library) return nullptr;
    if (cachedGeneration != g_generation) {
        cached = dlsym(g_library, name);
        cachedGeneration = g_generation;
    }
    return cached;
}

template <class F> F Resolve(const char* name, void*& cached, unsigned& generation, bool load = true) {
    return reinterpret_cast<F>(Symbol(name, cached, generation, load));
}

} // namespace

// Defines NAME(PARAMS) forwarding ARGS to the library's NAME; FAILED when it is not there.
#define SUMBRIX_SDL_FORWARD(RET, NAME, PARAMS, ARGS, FAILED)                                  \
    extern "C" RET SDLCALL NAME PARAMS {                                                         \
        static void* cached = nullptr;                                                           \
        static unsigned generation = 0;                                                          \
        const auto real = Resolve<RET(SDLCALL*) PARAMS>(#NAME, cached, generation);             \
        if (!real) return FAILED;                                                                \
        return real ARGS;                                                                        \
    }
#define SUMBRIX_SDL_FORWARD_VOID(NAME, PARAMS, ARGS)                                             \
    extern "C" void SDLCALL NAME PARAMS {                                                        \
        static void* cached = nullptr;                                                           \
        static unsigned generation = 0;                                                          \
        const auto real = Resolve<void(SDLCALL*) PARAMS>(#NAME, cached, generation);            \
        if (real) real ARGS;                                                                     \
    }

// Shutting down a subsystem never loads the library. The last one shut down ends SDL altogether
// (SDL_Quit), so that what SDL keeps until then (its hints and their callbacks) is freed rather
// than lost; on a machine where no device ever opened it also unloads the library, and gives the
// memory its start-up used back to the system.
extern "C" void SDLCALL SDL_QuitSubSystem(Uint32 flags) {
    static void *quitCached = nullptr, *wasInitCached = nullptr, *quitAllCached = nullptr;
    static unsigned quitGeneration = 0, wasInitGeneration = 0, quitAllGeneration = 0;
    const auto quit = Resolve<void(SDLCALL*)(Uint32)>("SDL_QuitSubSystem", quitCached, quitGeneration, false);
    if (!quit) return;
    quit(flags);
    const auto wasInit = Resolve<Uint32(SDLCALL*)(Uint32)>("SDL_WasInit", wasInitCached, wasInitGeneration, false);
    if (!wasInit || wasInit(0) != 0) return;
    if (const auto quitAll = Resolve<void(SDLCALL*)(void)>("SDL_Quit", quitAllCached, quitAllGeneration, false)) quitAll();
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_deviceOpened) return;
    dlclose(g_library);
    g_library = nullptr;
    malloc_trim(0);
}

// What SDL keeps for a thread it did not make (its error text) is freed by this call before the
// thread ends; it never loads the library.
extern "C" void SDLCALL SDL_TLSCleanup(void) {
    static void* cached = nullptr;
    static unsigned generation = 0;
    if (const auto cleanup = Resolve<void(SDLCALL*)(void)>("SDL_TLSCleanup", cached, generation, false)) cleanup();
}

extern "C" SDL_AudioDeviceID SDLCALL SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                                         SDL_AudioSpec* obtained, int allowed_changes) {
    static void* cached = nullptr;
    static unsigned generation = 0;
    const auto open = Resolve<SDL_AudioDeviceID(SDLCALL*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int)>(
        "SDL_OpenAudioDevice", cached, generation);
    const SDL_AudioDeviceID id = open ? open(device, iscapture, desired, obtained, allowed_changes) : 0;
    if (id) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_deviceOpened = true;
    }
    return id;
}

SUMBRIX_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
SUMBRIX_SDL_FORWARD(const char*, SDL_GetError, (void), (), "SDL2 is not installed")
SUMBRIX_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
SUMBRIX_SDL_FORWARD(SDL_RWops*, SDL_RWFromConstMem, (const void* mem, int size), (mem, size), nullptr)
SUMBRIX_SDL_FORWARD(SDL_AudioSpec*, SDL_LoadWAV_RW,
                    (SDL_RWops * src, int freesrc, SDL_AudioSpec* format, Uint8** audio_buf, Uint32* audio_len),
                    (src, freesrc, format, audio_buf, audio_len), nullptr)
SUMBRIX_SDL_FORWARD_VOID(SDL_FreeWAV, (Uint8 * audio_buf), (audio_buf))
SUMBRIX_SDL_FORWARD(int, SDL_BuildAudioCVT,
                    (SDL_AudioCVT * cvt, SDL_AudioFormat src_format, Uint8 src_channels, int src_rate,
                     SDL_AudioFormat dst_format, Uint8 dst_channels, int dst_rate),
                    (cvt, src_format, src_channels, src_rate, dst_format, dst_channels, dst_rate), -1)
SUMBRIX_SDL_FORWARD(int, SDL_ConvertAudio, (SDL_AudioCVT * cvt), (cvt), -1)
SUMBRIX_SDL_FORWARD_VOID(SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
SUMBRIX_SDL_FORWARD_VOID(SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
SUMBRIX_SDL_FORWARD_VOID(SDL_LockAudioDevice, (SDL_AudioDeviceID dev), (dev))
SUMBRIX_SDL_FORWARD_VOID(SDL_UnlockAudioDevice, (SDL_AudioDeviceID dev), (dev))
SUMBRIX_SDL_FORWARD(int, SDL_QueueAudio, (SDL_AudioDeviceID dev, const void* data, Uint32 len), (dev, data, len), -1)
SUMBRIX_SDL_FORWARD(Uint32, SDL_GetQueuedAudioSize, (SDL_AudioDeviceID dev), (dev), 0)
SUMBRIX_SDL_FORWARD_VOID(SDL_ClearQueuedAudio, (SDL_AudioDeviceID dev), (dev))
