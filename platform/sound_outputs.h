// Whether this machine has anything a sound could be played on, asked before the sound
// libraries are loaded. A machine with no sound card and no sound server (a server, a
// container, a CI runner) then loads none of them: SDL's search for a device loads PulseAudio's
// client and its codecs, then parses ALSA's whole configuration, to find nothing, and the
// client library cannot be unloaded again (2 MB resident and a few milliseconds of start-up).
#pragma once
#include <functional>
#include <string>

namespace platform {

// What the answer is made of: the environment, and the file system under `root` ("" is "/").
struct SoundSurroundings {
    std::function<const char*(const char*)> env;
    std::string root;
    unsigned uid = 0;
};

// True when a sound might play: an audio driver named for SDL, a sound server's socket or
// address (PulseAudio, PipeWire), a playback device under /dev/snd or OSS's /dev/dsp, or an
// ALSA configuration of the user's or the system's own (it may name a device elsewhere).
// False only when none of them is there.
bool SoundOutputMayExist(const SoundSurroundings& where);

// The same for this process.
bool SoundOutputMayExist();

} // namespace platform
