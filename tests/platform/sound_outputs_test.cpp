// Looking for a sound output before loading the sound libraries: each sign of one, alone on an
// otherwise empty machine, is enough; near misses (a capture device, a commented server line,
// empty variables) are not.
#include "platform/sound_outputs.h"

#include <gtest/gtest.h>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <unistd.h>

namespace sound_outputs_test {   // its own names, also where the test files are compiled as one
namespace {
namespace fs = std::filesystem;

struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::map<std::string, std::string> files;   // path under the root, and its text
    bool mayExist;
};

// A failure names the case by its words, not by GoogleTest's dump of the structure's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// "a PulseAudio server's address" -> "APulseAudioServersAddress": a test name that stays the
// same from run to run and build to build.
std::string NameOf(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    bool upper = true;
    for (const char* p = info.param.what; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            name += upper ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        } else if (*p != '\'') {
            upper = true;
        }
    }
    return name;
}

class SoundOutputsTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // A root of the test's own: its name, with the case's index, and the process's id.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& ch : name) if (ch == '/') ch = '-';
        root = fs::temp_directory_path() / ("sumbrix-sound-outputs-" + std::to_string(getpid()) + "-" + name);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_P(SoundOutputsTest, Answers) {
    const Case& c = GetParam();
    for (const auto& [path, text] : c.files) {
        const fs::path file = root / path.substr(1);
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::map<std::string, std::string> env = c.env;
    env.emplace("HOME", "/home/player");
    const platform::SoundSurroundings where{
        [&env](const char* name) -> const char* {
            const auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        },
        root.string(), 1000};
    EXPECT_EQ(platform::SoundOutputMayExist(where), c.mayExist) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Signs, SoundOutputsTest,
    ::testing::Values(
        Case{"nothing at all", {}, {}, false},
        Case{"empty variables", {{"SDL_AUDIODRIVER", ""}, {"PULSE_SERVER", ""}, {"XDG_RUNTIME_DIR", "/run/user/1000"}}, {}, false},
        Case{"a driver named for SDL", {{"SDL_AUDIODRIVER", "disk"}}, {}, true},
        Case{"a device named for SDL", {{"AUDIODEV", "hw:1"}}, {}, true},
        Case{"a PulseAudio server's address", {{"PULSE_SERVER", "tcp:host"}}, {}, true},
        Case{"PulseAudio's socket in the runtime directory",
             {{"XDG_RUNTIME_DIR", "/tmp/rt"}}, {{"/tmp/rt/pulse/native", ""}}, true},
        Case{"PulseAudio's socket, no runtime directory set", {}, {{"/run/user/1000/pulse/native", ""}}, true},
        Case{"another user's socket", {}, {{"/run/user/1001/pulse/native", ""}}, false},
        Case{"PipeWire's socket", {{"XDG_RUNTIME_DIR", "/tmp/rt"}}, {{"/tmp/rt/pipewire-0", ""}}, true},
        Case{"PipeWire's socket by another name",
             {{"XDG_RUNTIME_DIR", "/tmp/rt"}, {"PIPEWIRE_REMOTE", "pw-game"}}, {{"/tmp/rt/pw-game", ""}}, true},
        Case{"a system-wide PulseAudio", {}, {{"/var/run/pulse/native", ""}}, true},
        Case{"an ALSA playback device", {}, {{"/dev/snd/controlC0", ""}, {"/dev/snd/pcmC0D0p", ""}}, true},
        Case{"only a capture device", {}, {{"/dev/snd/controlC0", ""}, {"/dev/snd/pcmC0D0c", ""}, {"/dev/snd/timer", ""}}, false},
        Case{"OSS", {}, {{"/dev/dsp", ""}}, true},
        Case{"the system's ALSA configuration", {}, {{"/etc/asound.conf", "pcm.!default bluealsa"}}, true},
        Case{"the user's ALSA configuration", {}, {{"/home/player/.asoundrc", ""}}, true},
        Case{"a client configuration naming a server", {}, {{"/etc/pulse/client.conf", "; comment\n  default-server = tcp:host\n"}}, true},
        Case{"a client configuration with the line commented out", {}, {{"/etc/pulse/client.conf", "; default-server = tcp:host\nautospawn = no\n"}}, false},
        Case{"a drop-in client configuration", {}, {{"/etc/pulse/client.conf.d/remote.conf", "default-server=unix:/srv/pulse\n"}}, true},
        Case{"the user's client configuration", {}, {{"/home/player/.config/pulse/client.conf", "default-server = host\n"}}, true}),
    NameOf);

} // namespace
} // namespace sound_outputs_test
