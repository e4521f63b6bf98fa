// Stands in for the C run-time's rand and srand: they are the C library's own; tests may
// script the numbers rand returns next.
#pragma once
#include <initializer_list>

namespace platform {
int Rand();                  // the scripted number if any is queued, else ::rand()
void Srand(unsigned seed);   // ::srand
void ScriptRand(std::initializer_list<int> values);
void ClearRandScript();
long RandCalls();            // how many numbers Rand has handed out, for tests
} // namespace platform
