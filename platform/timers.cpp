// Stands in for USER's timer table; see timers.h.
#include "platform/timers.h"
#include <algorithm>

namespace platform {

// Keeps at most one entry per window and id in an unsorted vector that each lookup scans. Set arms
// an entry, NextDueMs tells when the next one is due, and TakeDue hands out one tick and re-arms
// its entry, with the caller supplying the clock.
UINT_PTR TimerTable::Set(CWnd* wnd, UINT_PTR id, UINT periodMs, int64_t nowMs) {
    if (m_failing) return 0;
    const UINT period = std::max(periodMs, kMinimumPeriodMs);
    for (Timer& t : m_timers) {
        if (t.wnd == wnd && t.id == id) {
            t.periodMs = period;
            // A reset moves the due time but keeps the order number, so the timer retains its
            // place in ties.
            t.dueMs = nowMs + period;
            return id;
        }
    }
    m_timers.push_back(Timer{wnd, id, period, nowMs + period, m_nextOrder++});
    return id;
}

bool TimerTable::Kill(CWnd* wnd, UINT_PTR id) {
    const auto it = std::find_if(m_timers.begin(), m_timers.end(),
                                 [&](const Timer& t) { return t.wnd == wnd && t.id == id; });
    if (it == m_timers.end()) return false;
    m_timers.erase(it);
    return true;
}

void TimerTable::KillAll(CWnd* wnd) {
    std::erase_if(m_timers, [&](const Timer& t) { return t.wnd == wnd; });
}

std::optional<TimerTick> TimerTable::TakeDue(int64_t nowMs) {
    Timer* first = nullptr;
    for (Timer& t : m_timers) {
        if (t.dueMs > nowMs) continue;
        if (!first || t.dueMs < first->dueMs || (t.dueMs == first->dueMs && t.order < first->order)) first = &t;
    }
    if (!first) return std::nullopt;
    // A 50 ms timer due at 100 but taken at 270 gives one tick and is next due at 320.
    first->dueMs = nowMs + first->periodMs;
    return TimerTick{first->wnd, first->id};
}

std::optional<int64_t> TimerTable::NextDueMs() const {
    std::optional<int64_t> next;
    for (const Timer& t : m_timers) {
        if (!next || t.dueMs < *next) next = t.dueMs;
    }
    return next;
}

bool TimerTable::Has(CWnd* wnd, UINT_PTR id) const {
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.wnd == wnd && t.id == id; });
}

} // namespace platform
