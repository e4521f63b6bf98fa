// Leaving when the display goes away (logout, the X server or the compositor ending): at once,
// with one line and exit code 1, whatever the program is doing, even while a handler blocks.
// Qt's own reaction is exit(1) from inside its event loop, which runs the static destructors
// under live windows and dies of a segmentation fault in its teardown.
#pragma once

namespace platform {

// Starts watching the display connection Qt has opened. Call once, after Qt has started.
void WatchDisplay();

// Before the program closes the connection itself.
void StopWatchingDisplay();

} // namespace platform
