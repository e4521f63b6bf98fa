// Stands in for the C run-time's rand and srand. The generator is the run-time's classic linear
// congruential one (values 0 to 32767), written here rather than taken from the C library so that
// a seed deals the same cards on every host: glibc's and the browser's C libraries each have a
// generator of their own. Tests may also queue the numbers rand hands out next.
#include "platform/crt.h"

#include <cstdint>
#include <deque>

namespace platform {
namespace {
std::deque<int> g_script;
long g_calls = 0;
uint32_t g_state = 1;   // as after srand(1), the run-time's state before any seeding
} // namespace

int Rand() {
    ++g_calls;
    if (g_script.empty()) {
        g_state = g_state * 214013u + 2531011u;
        return int((g_state >> 16) & 0x7FFF);
    }
    const int next = g_script.front();
    g_script.pop_front();
    return next;
}

void Srand(unsigned seed) { g_state = seed; }

void ScriptRand(std::initializer_list<int> values) { g_script.insert(g_script.end(), values); }

void ClearRandScript() { g_script.clear(); }

long RandCalls() { return g_calls; }

} // namespace platform
