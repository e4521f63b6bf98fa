// Stands in for WINMM's sndPlaySoundA. Differs: only SND_MEMORY images play (no file names or
// aliases, no system default sound), SND_LOOP and SND_NOSTOP are not offered, and with no
// device the call is silent but still takes as long as the sound.
//
// The device is open only while sounds play. An open device (the host's voice: SDL on the
// desktop) is fed every buffer (11.6 ms) for as long as it stays open, silence or not, and to a
// sound server it is a running stream that keeps the sink awake: so the voice's keeper, a
// thread of this file's own, closes the device once the last sound has played out and nothing
// has played for kIdleCloseMs, and the next sound opens it again. Idle, the keeper sleeps without a deadline: nothing wakes.
#include "platform/sound.h"

#include "platform/framebuffer.h"
#include "platform/host.h"
#include "platform/clock.h"
#include "platform/wave.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// How long a synchronous sound may outlast its length while the device drains: a few buffers.
constexpr int64_t kDrainMarginMs = 60;

int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

bool g_recording = false;
std::vector<PlayedSound> g_recorded;

// The device and everything the host's voice does with it, behind one lock: the player's calls on the UI
// thread, the early open and the idle close on the keeper's. There is one, made at first use
// and never destroyed: the keeper is ended by ShutdownSound, not by a static destructor that
// would run in no set order against the host's libraries.
class Voice {
public:

    // Starts the keeper and has it open the device now (PrepareSound).
    void OpenEarly() {
        std::lock_guard lock(mutex_);
        if (state_ != State::Closed || openAsked_) return;
        openAsked_ = true;
        StartKeeper();
        wake_.notify_all();
    }

    // Plays samples from the start, cutting what plays; opens the device if it is closed.
    // nullopt: no device (the samples are not needed then); false: they cannot be decoded.
    // A sound that need not be waited for, asked while the early open is still under way (the
    // start-up sound at the first paint), is left to the keeper to start once the device is
    // open, so the board is not held back by the sound server or a search for a sound card.
    std::optional<bool> Play(const void* image, size_t size, bool async) {
        std::unique_lock lock(mutex_);
        if (async && openAsked_) {
            pending_ = Pending{image, size};
            return true;
        }
        wake_.wait(lock, [this] { return !openAsked_; });
        pending_.reset();   // cut, as a playing sound would be
        if (state_ == State::Closed) Opened(TheHost().Voice().Open());
        if (state_ != State::Open) return std::nullopt;
        const auto& samples = Decoded(image, size);
        if (!samples) return false;
        TheHost().Voice().Play(*samples);
        ArmClose(int64_t(samples->size()) * 1000 / HostVoice::kRate);
        return true;
    }

    void Stop() {
        std::lock_guard lock(mutex_);
        pending_.reset();
        if (state_ == State::Open) TheHost().Voice().Stop();
    }

    size_t Queued() {
        std::lock_guard lock(mutex_);
        return state_ == State::Open ? TheHost().Voice().Queued() : 0;
    }

    bool IsOpen() {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return !openAsked_; });
        return state_ == State::Open;
    }

    // The idle close's clock: the real one, or one that stands still until Advance moves it.
    void DriveIdleClock(bool driven) {
        std::lock_guard lock(mutex_);
        driven_ = driven;
        drivenMs_ = seenMs_ = 0;
        wake_.notify_all();
    }

    // Moves the driven clock on and returns once the keeper has looked at the new time.
    void AdvanceIdleClock(int64_t ms) {
        std::unique_lock lock(mutex_);
        drivenMs_ += ms;
        wake_.notify_all();
        wake_.wait(lock, [this] { return seenMs_ >= drivenMs_ || !keeper_.joinable() || quit_; });
    }

    void SetIdleCloseMs(int64_t ms) {
        std::lock_guard lock(mutex_);
        idleCloseMs_ = ms;
        wake_.notify_all();
    }

    // Ends the keeper, closes the device, forgets the decoded sounds and a failed open.
    void Shutdown() {
        StopKeeper();
        std::lock_guard lock(mutex_);
        TheHost().Voice().Close();
        state_ = State::Closed;
        closeAt_.reset();
        pending_.reset();
        openAsked_ = quit_ = false;
        decoded_.clear();
        wake_.notify_all();
    }

private:
    // A failed open is not tried again until shutdown, so a machine without sound pays for the
    // attempt once.
    enum class State { Closed, Open, Failed };

    void StopKeeper() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
            wake_.notify_all();
        }
        if (keeper_.joinable()) keeper_.join();
    }

    void StartKeeper() {
        if (!keeper_.joinable()) keeper_ = std::thread([this] {
            Keep();
            TheHost().Voice().EndThread();
        });
    }

    void Opened(bool ok) {
        state_ = ok ? State::Open : State::Failed;
        if (state_ == State::Open && TheHost().Voice().ClosesWhenIdle()) {
            StartKeeper();
            ArmClose(0);
        }
    }

    // Milliseconds on the idle close's time line.
    int64_t NowMs() const { return driven_ ? drivenMs_ : SteadyMs(); }

    // The device closes idleCloseMs_ after what was just queued has played. The keeper is woken
    // only when it waits without a deadline: one it already waits for is checked again then, so
    // a spin's clicks, each a new deadline, do not wake it at every frame.
    void ArmClose(int64_t playMs) {
        const bool wasIdle = !closeAt_;
        closeAt_ = NowMs() + playMs + idleCloseMs_;
        if (wasIdle) wake_.notify_all();
    }

    // The keeper waits for a word, or for the close's deadline on the real clock. A driven
    // clock's time is seen when it has moved: the test that moves it waits for that.
    void KeeperWait(std::unique_lock<std::mutex>& lock, bool untilClose) {
        if (driven_) {
            seenMs_ = drivenMs_;
            wake_.notify_all();
            wake_.wait(lock);
        } else if (untilClose) {
            wake_.wait_until(lock, Clock::time_point(std::chrono::milliseconds(*closeAt_)));
        } else {
            wake_.wait(lock);
        }
    }

    // The keeper: opens early when asked, closes the device once it has been idle long enough.
    void Keep() {
        std::unique_lock lock(mutex_);
        while (!quit_) {
            if (openAsked_) {
                if (state_ == State::Closed) {
                    // Opening may take long: the player's calls go on meanwhile, and they touch
                    // the voice only once the open is done (state_ is not Open before).
                    lock.unlock();
                    const bool ok = TheHost().Voice().Open();
                    lock.lock();
                    Opened(ok);
                }
                openAsked_ = false;
                PlayPending();
                wake_.notify_all();
            } else if (!closeAt_) {
                KeeperWait(lock, false);
            } else if (NowMs() < *closeAt_) {
                KeeperWait(lock, true);
            } else if (const size_t queued = TheHost().Voice().Queued(); queued > 0) {
                ArmClose(int64_t(queued) * 1000 / HostVoice::kRate);   // still playing
            } else {
                TheHost().Voice().Close();
                state_ = State::Closed;
                closeAt_.reset();
            }
        }
    }

    void PlayPending() {
        if (!pending_) return;
        const Pending p = *pending_;
        pending_.reset();
        if (state_ != State::Open) return;
        if (const auto& samples = Decoded(p.image, p.size)) {
            TheHost().Voice().Play(*samples);
            ArmClose(int64_t(samples->size()) * 1000 / HostVoice::kRate);
        }
    }

    // Each image is decoded once; images are resource memory, which lives as long as the program.
    const std::optional<std::vector<int16_t>>& Decoded(const void* image, size_t size) {
        auto it = decoded_.find(image);
        if (it == decoded_.end()) it = decoded_.emplace(image, TheHost().Voice().Decode(image, size)).first;
        return it->second;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread keeper_;
    State state_ = State::Closed;
    bool openAsked_ = false;
    bool quit_ = false;
    std::optional<int64_t> closeAt_;   // on NowMs()'s time line
    int64_t idleCloseMs_ = kSoundIdleCloseMs;
    bool driven_ = false;
    int64_t drivenMs_ = 0;
    int64_t seenMs_ = 0;   // the driven time the keeper last looked at
    struct Pending {
        const void* image;
        size_t size;
    };
    std::optional<Pending> pending_;   // asked for while the early open was under way
    std::unordered_map<const void*, std::optional<std::vector<int16_t>>> decoded_;
};

Voice& TheVoice() {
    static Voice* const voice = new Voice;
    return *voice;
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
    while (TheVoice().Queued() > 0 && MonotonicMs() - start < lengthMs + kDrainMarginMs) SleepMs(1);
}

} // namespace

void SetSoundRecording(bool on) { g_recording = on; }
const std::vector<PlayedSound>& RecordedSounds() { return g_recorded; }
void ClearRecordedSounds() { g_recorded.clear(); }

void PrepareSoundEnvironment() { TheHost().Voice().PrepareEnvironment(); }
void PrepareSound() { TheVoice().OpenEarly(); }
void DriveSoundIdleClock(bool driven) { TheVoice().DriveIdleClock(driven); }
void AdvanceSoundIdleClock(int64_t ms) { TheVoice().AdvanceIdleClock(ms); }
void SetSoundIdleCloseMs(int64_t ms) { TheVoice().SetIdleCloseMs(ms); }
void ShutdownSound() { TheVoice().Shutdown(); }
bool SoundDeviceOpen() { return TheVoice().IsOpen(); }

} // namespace platform

BOOL sndPlaySoundA(LPCSTR lpszSound, UINT fuSound) {
    using namespace platform;
    if (g_recording) g_recorded.push_back({lpszSound, fuSound});
    if (!lpszSound) {   // no sound: stop the one playing
        TheVoice().Stop();
        return TRUE;
    }
    if (!(fuSound & SND_MEMORY)) return FALSE;
    const size_t size = WaveImageSize(lpszSound);
    const auto info = ReadWaveInfo(lpszSound, size);
    if (!info) return FALSE;

    // What the game drew before the sound is on the screen when it starts or while it blocks.
    PresentAll();
    const std::optional<bool> played = TheVoice().Play(lpszSound, size, (fuSound & SND_ASYNC) != 0);
    if (played == false) return FALSE;
    if (!(fuSound & SND_ASYNC)) WaitForEnd(WaveLengthMs(*info), played.has_value());
    return TRUE;
}
