// Stands in for the C run-time's rand and srand, which are the C library's own. Differs only in
// that tests may queue the numbers rand hands out next.
#include "platform/crt.h"

#include <cstdlib>
#include <deque>

namespace platform {
namespace {
std::deque<int> g_script;
long g_calls = 0;
} // namespace

int Rand() {
    ++g_calls;
    if (g_script.empty()) return std::rand();
    const int next = g_script.front();
    g_script.pop_front();
    return next;
}

void Srand(unsigned seed) { std::srand(seed); }

void ScriptRand(std::initializer_list<int> values) { g_script.insert(g_script.end(), values); }

void ClearRandScript() { g_script.clear(); }

long RandCalls() { return g_calls; }

} // namespace platform
