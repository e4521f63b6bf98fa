// The program's own options, read before the framework sees the command line: --screen WxH
// (the emulated screen), --iteration-ns NS (the emulated processor), --help, --version. What is left over goes to CWinApp::ParseCommandLine.
#pragma once
#include "platform/emulated_processor.h"
#include "platform/win_types.h"
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The emulated screens we accept: wide enough to show the game's own refusals at 640x480
// and beyond 1280, small enough to stay a screen.
constexpr int kMinScreenWidth = 320, kMinScreenHeight = 200;
constexpr int kMaxScreenWidth = 7680, kMaxScreenHeight = 4320;

struct Options {
    SIZE screen{1024, 768};
    int64_t iterationPs = kDefaultIterationPs;
    bool help = false;
    bool version = false;
    std::string error;                     // one line; empty when the command line is good
    std::vector<std::string> shellArgs;    // for the framework's shell commands
};

Options ParseOptions(const std::vector<std::string>& args);   // args without the program name
// "WxH" with both numbers in range, else an error line.
bool ParseScreenSize(const std::string& text, SIZE& size, std::string& error);
// Nanoseconds with at most three decimals ("10", "0.35", "12.5"), in range, as picoseconds;
// else an error line.
bool ParseIterationNs(const std::string& text, int64_t& picoseconds, std::string& error);

std::string UsageText(const std::string& program);
std::string VersionText();

// The framework's shell arguments, as CWinApp::ParseCommandLine reads them.
void SetShellArguments(std::vector<std::string> args);
const std::vector<std::string>& ShellArguments();

} // namespace platform
