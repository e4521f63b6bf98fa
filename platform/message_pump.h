// The program's message loop on the host's events. The host's events become our messages
// (Host::TakeEvents), which are dispatched in Windows' order; see messages.h.
#pragma once

namespace platform {

// GetMessage/DispatchMessage until PostQuitMessage; returns its exit code. Sleeps in the host
// while nothing is to be done, waking for its events and when the next tick is due.
int RunMessageLoop();

// One round without waiting: the host's pending events, then at most one message.
bool RunOneRound();

} // namespace platform
