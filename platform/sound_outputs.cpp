// Looking for a sound output before loading the sound libraries; see sound_outputs.h.
#include "platform/sound_outputs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace {
namespace fs = std::filesystem;

bool Set(const SoundSurroundings& where, const char* name) {
    const char* value = where.env(name);
    return value && *value;
}

std::string Env(const SoundSurroundings& where, const char* name) {
    const char* value = where.env(name);
    return value ? value : "";
}

bool Exists(const SoundSurroundings& where, const std::string& path) {
    std::error_code error;
    return fs::exists(where.root + path, error);
}

// pcmC<card>D<device>p: a playback device (c is capture).
bool PlaybackDeviceIn(const SoundSurroundings& where, const std::string& dir) {
    std::error_code error;
    for (fs::directory_iterator it(where.root + dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;
    }
    return false;
}

// A PulseAudio client configuration that names a server ("default-server = ...", not commented).
bool NamesServer(const SoundSurroundings& where, const std::string& path) {
    std::ifstream in(where.root + path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, 14, "default-server") == 0) return true;
    }
    return false;
}

bool ClientConfigNamesServer(const SoundSurroundings& where, const std::string& home) {
    if (NamesServer(where, "/etc/pulse/client.conf")) return true;
    std::error_code error;
    for (fs::directory_iterator it(where.root + "/etc/pulse/client.conf.d", error), end; !error && it != end;
         it.increment(error)) {
        if (NamesServer(where, "/etc/pulse/client.conf.d/" + it->path().filename().string())) return true;
    }
    const std::string config = Set(where, "XDG_CONFIG_HOME") ? Env(where, "XDG_CONFIG_HOME") : home + "/.config";
    return NamesServer(where, config + "/pulse/client.conf") ||
           (!home.empty() && NamesServer(where, home + "/.pulse/client.conf"));
}

bool ServerSocket(const SoundSurroundings& where) {
    const std::string runtime = Set(where, "XDG_RUNTIME_DIR") ? Env(where, "XDG_RUNTIME_DIR")
                                                               : "/run/user/" + std::to_string(where.uid);
    const std::string pipewire = Set(where, "PIPEWIRE_REMOTE") ? Env(where, "PIPEWIRE_REMOTE") : "pipewire-0";
    return Exists(where, runtime + "/pulse/native") || Exists(where, runtime + "/" + pipewire) ||
           Exists(where, "/var/run/pulse/native");   // a system-wide server
}

} // namespace

bool SoundOutputMayExist(const SoundSurroundings& where) {
    // Named by the user: SDL is asked, whatever it finds.
    if (Set(where, "SDL_AUDIODRIVER") || Set(where, "AUDIODEV")) return true;
    if (Set(where, "PULSE_SERVER") || ServerSocket(where)) return true;
    if (PlaybackDeviceIn(where, "/dev/snd") || Exists(where, "/dev/dsp")) return true;
    const std::string home = Env(where, "HOME");
    if (Set(where, "ALSA_CONFIG_PATH") || Exists(where, "/etc/asound.conf") ||
        (!home.empty() && Exists(where, home + "/.asoundrc"))) {
        return true;
    }
    return ClientConfigNamesServer(where, home);
}

bool SoundOutputMayExist() {
    return SoundOutputMayExist(SoundSurroundings{[](const char* name) { return std::getenv(name); }, "", getuid()});
}

} // namespace platform
