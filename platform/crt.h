// Stands in for the C run-time's rand and srand: the same numbers on every host; tests may
// script the numbers rand returns next.
#pragma once
#include <initializer_list>

namespace platform {
int Rand();                  // the scripted number if any is queued, else the next of 0..32767
void Srand(unsigned seed);   // restarts the sequence
void ScriptRand(std::initializer_list<int> values);
void ClearRandScript();
long RandCalls();            // how many numbers Rand has handed out, for tests
} // namespace platform
