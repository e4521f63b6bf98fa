// The message pump's side in Qt's event loop (no Qt types here): Qt's events become our
// messages in the widgets; see message_pump.h for the loop itself.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

// Qt's pending events, without waiting.
void TakeQtEvents();
// Asleep in Qt until an event comes or the monotonic clock reaches dueMs.
void WaitForQtEvents(std::optional<int64_t> dueMs);

// Runs exec (a Qt modal loop, such as QDialog::exec) with our paints and ticks going on;
// returns what exec returns.
int RunModal(const std::function<int()>& exec);

} // namespace platform
