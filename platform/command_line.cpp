// The program's own options; see command_line.h.
#include "platform/command_line.h"
#include "platform/program_identity.h"
#include <charconv>

namespace platform {
namespace {
// Turns the argument list into an Options value in one pass from left to right, stopping at the
// first mistake with a message in its error field. Number parsing is layered: ParseNumber reads
// short integers, ParseDecimalNs joins two of them into picoseconds, and ParseScreenSize and
// ParseIterationNs add the range checks and messages. ParseOptions collects the framework's
// arguments in its result and leaves this list alone; the list holds whatever SetShellArguments
// was last given.
std::vector<std::string> g_shellArgs;

// Six characters at most keep the value within 999999, so it cannot overflow an int. The whole
// text must be used up: "12a" stops at the a and fails, though value may already be 12 by then. A
// leading minus gets through and is left to the callers' checks.
bool ParseNumber(const std::string& text, int& value) {
    if (text.empty() || text.size() > 6) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}
// The value of an option given as "--name VALUE" or "--name=VALUE"; false when it is missing.
bool OptionValue(const std::vector<std::string>& args, size_t& i, const std::string& name, std::string& value) {
    const std::string& arg = args[i];
    // Whatever is not the bare name is taken as the "=" form, so IsOption must have matched first.
    // "--screen=800x600" gives "800x600"; "--screen=" gives an empty value, which the option's own
    // parser refuses.
    if (arg != name) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    if (i + 1 == args.size()) return false;
    // Moves the caller's index onto the value, so the loop in ParseOptions does not read it again
    // as an argument.
    value = args[++i];
    return true;
}

// rfind from position 0 can match only at the start, and the "=" keeps a longer name such as
// "--screens" from matching.
bool IsOption(const std::string& arg, const std::string& name) { return arg == name || arg.rfind(name + "=", 0) == 0; }

// Picoseconds from "N", "N." or "N.FFF" nanoseconds; false on anything else.
bool ParseDecimalNs(const std::string& text, int64_t& picoseconds) {
    const size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    // "12." and ".5" pass, "." and empty text do not. A fourth decimal is refused rather than
    // rounded.
    if (fraction.size() > 3 || (whole.empty() && fraction.empty())) return false;
    // Keeps out the minus sign that ParseNumber would accept, as in "1.-5". An empty part passes.
    const auto digits = [](const std::string& part) {
        return part.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digits(whole) || !digits(fraction)) return false;
    int units = 0, thousandths = 0;
    if (!whole.empty() && !ParseNumber(whole, units)) return false;
    // Padding on the right turns decimals into thousandths: "0.35" gives "350", so 350 ps, and
    // "12.5" gives 12 * 1000 + 500 = 12500 ps.
    fraction.resize(3, '0');
    if (!ParseNumber(fraction, thousandths)) return false;
    picoseconds = int64_t(units) * 1000 + thousandths;
    return true;
}
} // namespace

bool ParseIterationNs(const std::string& text, int64_t& picoseconds, std::string& error) {
    int64_t ps = 0;
    if (!ParseDecimalNs(text, ps)) {
        error = "--iteration-ns wants nanoseconds, such as 10 or 0.35, not '" + text + "'";
        return false;
    }
    if (ps < kMinIterationPs || ps > kMaxIterationPs) {
        error = "--iteration-ns " + text + " is out of range: an iteration takes 0.01 to 100 ns";
        return false;
    }
    picoseconds = ps;
    return true;
}

bool ParseScreenSize(const std::string& text, SIZE& size, std::string& error) {
    // Only the first x splits the text, so "1024x768x2" leaves "768x2" as the height, which
    // ParseNumber refuses.
    const size_t x = text.find_first_of("xX");
    int width = 0, height = 0;
    if (x == std::string::npos || !ParseNumber(text.substr(0, x), width) || !ParseNumber(text.substr(x + 1), height)) {
        error = "--screen wants WIDTHxHEIGHT in pixels, such as 1024x768, not '" + text + "'";
        return false;
    }
    // The minimums also turn away negative numbers, which ParseNumber lets through.
    if (width < kMinScreenWidth || height < kMinScreenHeight || width > kMaxScreenWidth || height > kMaxScreenHeight) {
        error = "--screen " + text + " is out of range: the width must be " + std::to_string(kMinScreenWidth) +
                " to " + std::to_string(kMaxScreenWidth) + " and the height " + std::to_string(kMinScreenHeight) +
                " to " + std::to_string(kMaxScreenHeight);
        return false;
    }
    // Written only after both checks, so a refused size leaves the caller's value as it was.
    size = SIZE{width, height};
    return true;
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The scan goes on after --help and --version, so a later mistake can still set error
        // beside these flags.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (IsOption(arg, "--screen")) {
            std::string value;
            if (!OptionValue(args, i, "--screen", value)) {
                options.error = "--screen needs a size, such as --screen 1024x768";
                return options;
            }
            if (!ParseScreenSize(value, options.screen, options.error)) return options;
        } else if (IsOption(arg, "--iteration-ns")) {
            std::string value;
            if (!OptionValue(args, i, "--iteration-ns", value)) {
                options.error = "--iteration-ns needs nanoseconds, such as --iteration-ns 10";
                return options;
            }
            if (!ParseIterationNs(value, options.iterationPs, options.error)) return options;
        } else if (arg == "--print" || arg == "--print-to") {
            // The framework's "/p FILE" and "/pt FILE PRINTER".
            const size_t wanted = arg == "--print" ? 1 : 2;
            // i is below args.size(), so the subtraction cannot wrap. With "--print-to notes.txt"
            // alone, 2 - 1 - 0 = 1 argument is left where 2 are wanted.
            if (args.size() - 1 - i < wanted) {
                options.error = arg == "--print" ? "--print needs a file, such as --print notes.txt"
                                                 : "--print-to needs a file and a printer, such as --print-to notes.txt Office";
                return options;
            }
            options.shellArgs.push_back(arg == "--print" ? "/p" : "/pt");
            // These are taken as they stand, even with a leading dash, and i ends on the last one.
            for (size_t k = 0; k < wanted; ++k) options.shellArgs.push_back(args[++i]);
        } else if (arg.rfind("--", 0) == 0 || (arg.size() > 1 && arg[0] == '-')) {
            options.error = "unknown option '" + arg + "' (try --help)";
            return options;
        } else {
            options.shellArgs.push_back(arg);
        }
    }
    return options;
}

std::string UsageText(const std::string& program) {
    // The sizes and times in this text are typed in, so a changed default or limit has to be
    // changed here too.
    return "Usage: " + program + " [--screen WIDTHxHEIGHT] [--iteration-ns NS] [FILE]\n"
           "       " + program + " --print FILE | --print-to FILE PRINTER\n"
           "Sumbrix, the arithmetic card game.\n"
           "\n"
           "  --screen WxH   the screen the game believes it runs on (default 1024x768);\n"
           "                 the game plays at client widths 641 to 1280, that is screens\n"
           "                 645 to 1284 pixels wide\n"
           "  --iteration-ns NS\n"
           "                 how long one empty loop iteration takes on the processor the\n"
           "                 game believes it runs on, in nanoseconds (default 10, a late\n"
           "                 1990s desktop; 0.01 to 100); the wheel's pauses are counted\n"
           "                 in them, so a larger value turns the wheel more slowly\n"
           "  --print FILE   print the instructions on the default printer and leave\n"
           "  --print-to FILE PRINTER\n"
           "                 print the instructions on the named printer and leave\n"
           "  --help         show this help and leave\n"
           "  --version      show the version and leave\n"
           "\n"
           "FILE, if given, only names the document; the game reads nothing from it.\n";
}

// The about box's version line and the file version of the version block.
std::string VersionText() { return std::string(kVersionLine) + " (" + kProgramVersion + ")\n"; }

void SetShellArguments(std::vector<std::string> args) { g_shellArgs = std::move(args); }
// Refers to the stored list itself, so a later SetShellArguments changes what the holder of the
// reference sees.
const std::vector<std::string>& ShellArguments() { return g_shellArgs; }

} // namespace platform
