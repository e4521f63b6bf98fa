// The emulated processor's counted pauses; see emulated_processor.h.
#include "platform/emulated_processor.h"
#include "platform/clock.h"

namespace platform {
namespace {
int64_t g_iterationPs = kDefaultIterationPs;
PauseObserver g_observer;
} // namespace

void SetIterationPs(int64_t picoseconds) { g_iterationPs = picoseconds; }
int64_t IterationPs() { return g_iterationPs; }

// Up to 9 x 10^13 iterations fit 64 bits of picoseconds at the slowest processor; the wheel's
// longest pauses are some 10^9.
int64_t IterationsNs(int64_t iterations) { return iterations > 0 ? iterations * g_iterationPs / 1000 : 0; }

void RunEmptyIterations(int64_t iterations) {
    if (iterations <= 0) return;
    const int64_t ns = IterationsNs(iterations);
    const int64_t start = MonotonicNs();
    if (g_observer) g_observer(iterations, ns);
    SleepUntilMonotonicNs(start + ns);
}

void ObservePauses(PauseObserver observer) { g_observer = std::move(observer); }

} // namespace platform
