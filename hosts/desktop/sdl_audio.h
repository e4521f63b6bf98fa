// The one voice the wave player plays on, over SDL2's audio subsystem, and the decoder that
// turns a RIFF WAVE image into the voice's format. SDL stays inside sdl_audio.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::sdl_audio {

// The voice plays signed 16-bit mono at the rate of the program's sounds; SDL converts to the
// hardware's format. Small buffers, or clicks that come faster than a buffer are lost.
constexpr int kVoiceRate = 22050;
constexpr int kVoiceBufferSamples = 256;

// Sets what SDL reads from the environment; before any thread starts (it changes the
// environment), and before the first decode.
void SetEnvironment();

// Decodes a whole image (PCM 8 or 16 bit, Microsoft ADPCM) and converts it to the voice's
// format; needs no device. nullopt if SDL cannot read it.
std::optional<std::vector<int16_t>> DecodeForVoice(const void* image, size_t size);

// Opens the device; false when there is none or it cannot be opened (nothing is printed).
bool OpenVoice();
// Cuts what the voice is playing and starts samples, at once. The voice must be open.
void PlayOnVoice(const std::vector<int16_t>& samples);
void StopVoice();
// Samples handed to the voice that the device has not taken yet.
size_t QueuedSamples();
// Closes the device and SDL's audio subsystem; a closed voice may be opened again.
void CloseVoice();
// Frees what SDL keeps for the calling thread (its last error); called by a thread of the
// program's that used SDL, before it ends.
void EndThread();

} // namespace platform::sdl_audio
