// The program's message loop on Qt's event loop (no Qt types here). Qt's events become our
// messages, which are dispatched in Windows' order; see messages.h.
#pragma once
#include <functional>

namespace platform {

// GetMessage/DispatchMessage until PostQuitMessage; returns its exit code. Sleeps in Qt while
// nothing is to be done, waking for Qt's events and when the next tick is due.
int RunMessageLoop();

// One round without waiting: Qt's pending events, then at most one message.
bool RunOneRound();

// Runs exec (a Qt modal loop, such as QDialog::exec) with our paints and ticks going on;
// returns what exec returns.
int RunModal(const std::function<int()>& exec);

} // namespace platform
