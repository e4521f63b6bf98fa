// Stands in for the C run-time's time() and MFC's CTime, and for GetTickCount: the wall clock
// and the monotonic clock come through one seam that tests can drive.
#pragma once
#include "platform/cstring.h"
#include "platform/win_types.h"
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

class CTime {
public:
    CTime() = default;
    explicit CTime(int64_t t) : m_time(t) {}
    static CTime GetCurrentTime();          // whole seconds, from the seam
    int64_t GetTime() const { return m_time; }
    CString Format(const char* pFormat) const;  // strftime in the local time zone and locale
    friend bool operator==(const CTime&, const CTime&) = default;

private:
    int64_t m_time = 0;
};

// Milliseconds from an arbitrary start, monotonic.
DWORD GetTickCount();

namespace platform {
// The clock seam. Real by default; a driven clock for tests.
struct DrivenClock {
    int64_t wallMs = 0;        // milliseconds since the epoch
    int64_t monotonicMs = 0;
    int64_t advancePerReadMs = 0;   // each read of the wall clock advances both by this much
    int64_t subMs = 0;         // nanoseconds past monotonicMs (and wallMs), 0..999999: short
                               // sleeps add up here, and each whole millisecond moves both clocks
};
void UseDrivenClock(DrivenClock* clock);   // null returns to the real clock
DrivenClock* CurrentDrivenClock();
int64_t WallClockMs();
int64_t MonotonicMs();
// The monotonic clock in nanoseconds, on the same time line as MonotonicMs.
int64_t MonotonicNs();
// Lets ms pass: a real sleep, or with a driven clock both clocks move on by ms at once.
void SleepMs(int64_t ms);
// Sleeps until the monotonic clock reads `deadlineNs` (at once if it already has). With a
// driven clock both clocks move on to the deadline at once, time() included.
void SleepUntilMonotonicNs(int64_t deadlineNs);
// A date formatted in the user's locale, made plain ASCII: accented Latin letters lose their
// accents; false when something else (another script, bytes that are not UTF-8) is left.
bool ToAsciiText(std::string_view text, std::string& ascii);
} // namespace platform
