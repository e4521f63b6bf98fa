// The program's own options: --screen sizes good and bad, --help, --version, unknown options.
#include "platform/command_line.h"
#include <gtest/gtest.h>

namespace {
using platform::ParseOptions;

TEST(CommandLine, DefaultsToTheDefaultScreen) {
    // An empty argument list is a valid command line: no error, the default screen, and neither
    // flag set.
    const platform::Options o = ParseOptions({});
    EXPECT_TRUE(o.error.empty());
    EXPECT_EQ(o.screen, (SIZE{1024, 768}));
    EXPECT_FALSE(o.help || o.version);
}

TEST(CommandLine, ScreenSizesTheGameAcceptsOrRefusesItself) {
    // The parser lets 640x480 through as a well-formed size, and a capital X separates the numbers
    // as well as a small one.
    for (const auto& [text, size] : {std::pair<std::string, SIZE>{"800x600", {800, 600}},
                                     {"1280x1024", {1280, 1024}},
                                     {"640x480", {640, 480}},
                                     {"1600X1200", {1600, 1200}}}) {
        const platform::Options o = ParseOptions({"--screen", text});
        EXPECT_TRUE(o.error.empty()) << text << ": " << o.error;
        EXPECT_EQ(o.screen, size) << text;
        // The joined form, with the value after an equals sign, must give the same size as two
        // separate arguments.
        EXPECT_EQ(ParseOptions({"--screen=" + text}).screen, size) << text;
    }
}

TEST(CommandLine, MalformedOrAbsurdScreensGiveOneLine) {
    // Bad syntax and bad ranges are mixed here: 10x10 and 99999x99999 are well formed but too
    // small and too large, while the spaces in "1024 x 768" break the syntax.
    for (const std::string bad : {"abc", "0x0", "-5x3", "99999x99999", "1024x", "x768", "1024x768x2", "1024 x 768",
                                  "10x10", "1024x768.5", ""}) {
        const platform::Options o = ParseOptions({"--screen", bad});
        EXPECT_FALSE(o.error.empty()) << "'" << bad << "'";
        EXPECT_EQ(o.error.find('\n'), std::string::npos) << o.error;
    }
    // As the last argument the option has no value to take, which must be reported, not read past
    // the end of the list.
    EXPECT_NE(ParseOptions({"--screen"}).error, "");
}

// The emulated processor: nanoseconds with up to three decimals, 0.01 to 100.
TEST(CommandLine, IterationTimeOfTheEmulatedProcessor) {
    EXPECT_EQ(ParseOptions({}).iterationPs, platform::kDefaultIterationPs);
    // The result is whole picoseconds, nanoseconds times 1000, so 0.35 gives 350. Digits on one
    // side of the point are enough, as in ".5" and "8.".
    for (const auto& [text, ps] : {std::pair<std::string, int64_t>{"10", 10'000},
                                   {"0.35", 350},
                                   {"12.5", 12'500},
                                   {".5", 500},
                                   {"8.", 8'000},
                                   {"0.01", 10},
                                   {"100", 100'000},
                                   {"100.000", 100'000}}) {
        const platform::Options o = ParseOptions({"--iteration-ns", text});
        EXPECT_TRUE(o.error.empty()) << text << ": " << o.error;
        EXPECT_EQ(o.iterationPs, ps) << text;
        EXPECT_EQ(ParseOptions({"--iteration-ns=" + text}).iterationPs, ps) << text;
    }
    // 0.009 and 100.001 lie one picosecond outside the limits of 10 and 100'000, and 0.0001 has a
    // fourth decimal.
    for (const std::string bad : {"0", "0.009", "100.001", "1000", "-1", "+5", "1e1", "0.0001", "ten", "1,5", "",
                                  ".", "1.2.3", " 10", "9999999"}) {
        const platform::Options o = ParseOptions({"--iteration-ns", bad});
        EXPECT_NE(o.error.find("--iteration-ns"), std::string::npos) << "'" << bad << "'";
        EXPECT_EQ(o.error.find('\n'), std::string::npos) << o.error;
    }
    EXPECT_NE(ParseOptions({"--iteration-ns"}).error, "");
    EXPECT_NE(platform::UsageText("sumbrix").find("--iteration-ns NS"), std::string::npos);
}

TEST(CommandLine, UnknownOptionsAreRefused) {
    // "--screens=800x600" begins with a known option's name, so matching by prefix alone would
    // wrongly accept it.
    for (const std::string bad : {"--fullscreen", "-x", "--screens=800x600"}) {
        const platform::Options o = ParseOptions({bad});
        EXPECT_NE(o.error.find(bad), std::string::npos) << o.error;
    }
}

TEST(CommandLine, HelpVersionAndShellArguments) {
    EXPECT_TRUE(ParseOptions({"--help"}).help);
    EXPECT_TRUE(ParseOptions({"-h"}).help);
    EXPECT_TRUE(ParseOptions({"--version"}).version);
    // Arguments without a leading dash are kept in order, and options after them are still parsed.
    const platform::Options o = ParseOptions({"/p", "notes.txt", "--screen", "800x600"});
    EXPECT_EQ(o.shellArgs, (std::vector<std::string>{"/p", "notes.txt"}));
    EXPECT_NE(platform::UsageText("sumbrix").find("--screen"), std::string::npos);
    EXPECT_NE(platform::VersionText().find("1.0.0.1"), std::string::npos);
}

} // namespace
