// Stands in for WINMM's sndPlaySoundA on SDL2 audio: one voice; a new sound cuts the one
// playing. SND_ASYNC returns at once; without it the call returns when the sound has ended.
// No device: silence, and the synchronous call still takes the sound's length. The device is
// open only while sounds play: it closes about 1.5 s after the last one has played out, and the
// next sound opens it again.
#pragma once
#include "platform/win_types.h"
#include <cstddef>
#include <cstdint>
#include <vector>

// lpszSound points at a whole RIFF WAVE image when SND_MEMORY is given (the only form supported).
BOOL sndPlaySoundA(LPCSTR lpszSound, UINT fuSound);

namespace platform {
// What the game asked the player to play, for tests: the wave image, its flags.
struct PlayedSound { const void* image; UINT flags; };
void SetSoundRecording(bool on);
const std::vector<PlayedSound>& RecordedSounds();
void ClearRecordedSounds();
// The length in milliseconds of a RIFF WAVE image, or -1 if it cannot be decoded.
int WaveLengthMs(const void* image, size_t size);
// The number of the "sound" resource whose image this is, or -1.
int SoundNumberOf(const void* image);
// Sets what the sound library reads from the environment. Call it before any thread starts (it
// changes the environment) and before the first sound.
void PrepareSoundEnvironment();
// Starts opening the sound device on the sound layer's own thread, so that the first sound (the
// start-up sound, at the first paint) does not wait while a sound server is reached or ALSA
// probes for cards. The first sound joins it; without this call the first sound opens it. If no
// sound comes, the device closes again like after any sound.
void PrepareSound();
// Closes the sound device (a later sound opens it again), forgets the decoded sounds and ends
// the sound layer's thread. The program calls it before it ends.
void ShutdownSound();
// How long the device stays open after the last sound has played out: the clicks of one wheel
// spin, a buzz after a click, the next card's sounds all find it open.
constexpr int64_t kSoundIdleCloseMs = 1500;
// For tests: the idle close timed on a clock that stands still (at 0) until
// AdvanceSoundIdleClock moves it, which returns once the sound layer's thread has looked at the
// new time; and another idle delay. ShutdownSound keeps both.
void DriveSoundIdleClock(bool driven);
void AdvanceSoundIdleClock(int64_t ms);
void SetSoundIdleCloseMs(int64_t ms);
// Whether the sound device is open now (after an early open under way has ended).
bool SoundDeviceOpen();
} // namespace platform
