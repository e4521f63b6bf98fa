// Fontconfig's configuration read on a thread of its own while the program starts. Qt reads it
// the first time a window measures text (the frame's menu bar), on the thread the board waits
// for: parsing the configuration files and mapping the font caches is a third of everything the
// program does before its first paint. The second processor does it meanwhile instead.
#pragma once
#include <thread>

namespace platform {

// Starts reading the configuration when made and joins its thread when it goes. Made after
// QApplication (which sets the locale and changes the environment while it starts) and before
// the first window; one at a time.
class FontconfigWarmup {
public:
    FontconfigWarmup();
    ~FontconfigWarmup();
    FontconfigWarmup(const FontconfigWarmup&) = delete;
    FontconfigWarmup& operator=(const FontconfigWarmup&) = delete;

    // Waits for the read to end; at once when it has.
    void Await();

private:
    std::thread thread_;
};

// Waits for the running warm-up, if there is one. Called before the first text is measured, so
// that Qt finds the configuration ready rather than reading it a second time alongside.
void AwaitFontconfigWarmup();

} // namespace platform
