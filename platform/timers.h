// Stands in for USER's SetTimer/KillTimer table. A timer belongs to a window and an id; when it
// is due and nothing else is queued it gives one WM_TIMER, and the next is due one period after
// that tick, so a late timer never catches up with a burst. Differs from Windows: the period
// restarts at delivery rather than at expiry, and there are no timer callbacks (TIMERPROC).
#pragma once
#include "platform/win_types.h"
#include <cstdint>
#include <optional>
#include <vector>

class CWnd;

namespace platform {

struct TimerTick {
    CWnd* wnd = nullptr;
    UINT_PTR id = 0;
};

class TimerTable {
public:
    // Windows' shortest period; shorter requests, 0 included, are raised to it.
    static constexpr UINT kMinimumPeriodMs = 10;

    // Sets or resets (same window and id) a timer due one period from nowMs. Returns the id, or
    // 0 when no timer is available (tests can make that happen with FailNextSets).
    UINT_PTR Set(CWnd* wnd, UINT_PTR id, UINT periodMs, int64_t nowMs);
    bool Kill(CWnd* wnd, UINT_PTR id);
    void KillAll(CWnd* wnd);

    // The earliest timer due at nowMs (ties go to the one set first); it is next due one
    // period after nowMs.
    std::optional<TimerTick> TakeDue(int64_t nowMs);
    // When the earliest timer is due, if any timer is set.
    std::optional<int64_t> NextDueMs() const;
    bool Has(CWnd* wnd, UINT_PTR id) const;
    size_t Count() const { return m_timers.size(); }

    // While on, every Set fails as if the system had run out of timers.
    void SetFailing(bool failing) { m_failing = failing; }
    bool Failing() const { return m_failing; }

private:
    struct Timer {
        CWnd* wnd;
        UINT_PTR id;
        UINT periodMs;
        int64_t dueMs;
        uint64_t order;   // when it was set, to break ties
    };
    std::vector<Timer> m_timers;
    uint64_t m_nextOrder = 0;
    bool m_failing = false;
};

} // namespace platform
