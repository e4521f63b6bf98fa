// Looking for a sound output before loading the sound libraries; see sound_outputs.h.
#include "platform/sound_outputs.h"

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
bool Set(const SoundSurroundings& where, const char* name) {
    const char* value = where.env(name);
    return value && *value;
}

std::string Env(const SoundSurroundings& where, const char* name) {
    const char* value = where.env(name);
    return value ? value : "";
}

bool Exists(const SoundSurroundings& where, const std::string& path) {
    struct stat info;
    return stat((where.root + path).c_str(), &info) == 0;
}

// The names in a directory, none when it cannot be read.
std::vector<std::string> Names(const SoundSurroundings& where, const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir((where.root + dir).c_str())) {
        while (const dirent* entry = readdir(d)) names.emplace_back(entry->d_name);
        closedir(d);
    }
    return names;
}

// pcmC<card>D<device>p: a playback device (c is capture).
bool PlaybackDeviceIn(const SoundSurroundings& where, const std::string& dir) {
    for (const std::string& name : Names(where, dir)) {
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;
    }
    return false;
}

// A PulseAudio client configuration that names a server ("default-server = ...", not commented).
// Read with stdio, and the directories with POSIX calls: a C++ stream would set up the C++
// locales, a few hundred kilobytes of pages touched at every start.
bool NamesServer(const SoundSurroundings& where, const std::string& path) {
    FILE* in = std::fopen((where.root + path).c_str(), "re");
    if (!in) return false;
    bool names = false;
    char line[512];
    while (!names && std::fgets(line, sizeof line, in)) {
        const char* text = line + std::strspn(line, " \t");
        names = std::strncmp(text, "default-server", 14) == 0;
    }
    std::fclose(in);
    return names;
}

bool ClientConfigNamesServer(const SoundSurroundings& where, const std::string& home) {
    if (NamesServer(where, "/etc/pulse/client.conf")) return true;
    for (const std::string& name : Names(where, "/etc/pulse/client.conf.d")) {
        if (name != "." && name != ".." && NamesServer(where, "/etc/pulse/client.conf.d/" + name)) return true;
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
