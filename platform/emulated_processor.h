// Stands in for the processor of the period that the game's counted busy-waits ran on: an
// empty loop iteration takes a fixed time, so a pause of n x n x n iterations lasts as long as
// it did then, whatever this machine's processor does. Differs: the thread sleeps through the
// pause instead of burning a core; as in a busy-wait, nothing is dispatched meanwhile.
#pragma once
#include <cstdint>
#include <functional>

namespace platform {

// One empty counted iteration (a compare, an increment and a jump) on a late-1990s desktop
// processor: a few clock cycles at 233 to 450 MHz, about 8 to 12 ns. Today's processors take
// 0.2 to 0.35 ns, which turns the wheel's slowing spin into a buzz.
constexpr int64_t kDefaultIterationPs = 10'000;   // 10 ns, in picoseconds
// The times an iteration may be given: from faster than any processor of today to a slow
// processor of the early 1990s (at 100 ns the slowest wheel already pauses 3.3 s a frame).
constexpr int64_t kMinIterationPs = 10;            // 0.01 ns
constexpr int64_t kMaxIterationPs = 100'000;       // 100 ns

// The emulated processor of this run (the default until set).
void SetIterationPs(int64_t picoseconds);
int64_t IterationPs();

// How long `iterations` empty iterations take on the emulated processor, in nanoseconds.
int64_t IterationsNs(int64_t iterations);

// Runs `iterations` empty counted iterations: the calling thread holds still until they
// would have ended (a monotonic deadline), handling nothing. At once for none.
void RunEmptyIterations(int64_t iterations);

// For tests and benchmarks: called at the start of every pause with its iterations and length.
using PauseObserver = std::function<void(int64_t iterations, int64_t ns)>;
void ObservePauses(PauseObserver observer);   // an empty observer stops observing

} // namespace platform
