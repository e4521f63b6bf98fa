// Fontconfig's configuration read on a thread of its own while Qt starts. Qt reads it the first
// time a window measures text (the frame's menu bar), on the thread the board waits for:
// parsing the configuration files and mapping the font caches is a third of everything the
// program does before its first paint. The second processor does it meanwhile instead.
#pragma once

namespace platform {

// Starts reading the configuration; once per process, before QApplication.
void StartFontconfigWarmup();

// Waits for that read to end (at once when it has, or was never started). Called before the
// first text is measured, so that Qt finds the configuration ready rather than reading it a
// second time alongside.
void AwaitFontconfigWarmup();

} // namespace platform
