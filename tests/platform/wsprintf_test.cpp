// wsprintfA's conversions, pinned to C printf's rules for the flags the game uses.
#include "platform/wsprintf.h"

#include <gtest/gtest.h>
#include <string>

namespace wsprintf_test {   // its own names, also where the test files are compiled as one
namespace {

std::string Format(const char* fmt, int value) {
    char buf[1100];
    int n = wsprintfA(buf, fmt, value);
    EXPECT_EQ(n, int(std::string(buf).size()));
    return buf;
}

struct Case {
    const char* fmt;
    int value;
    const char* expected;
};

TEST(Wsprintf, IntegerConversionsFollowCPrintf) {
    const Case cases[] = {
        // The countdown and the score: at least four digits, the minus sign outside them.
        {"%04.4i", 0, "0000"},
        {"%04.4i", 123, "0123"},
        {"%04.4i", 400, "0400"},
        {"%04.4i", 12345, "12345"},
        {"%04.4i", -5, "-0005"},
        {"%04.4i", -1234, "-1234"},
        // Card values and results: no padding beyond the digits.
        {"%1i", 7, "7"},
        {"%1i", -3, "-3"},
        {"%2i", -9, "-9"},
        {"%2i", 5, " 5"},
        {"%3i", -81, "-81"},
        {"%3i", 81, " 81"},
        {"%d", -2147483647 - 1, "-2147483648"},
        {"%5d|", 42, "   42|"},
        {"%-5d|", 42, "42   |"},
        {"%05d", -42, "-0042"},
        {"%.0d", 0, ""},
        {"%u", -1, "4294967295"},
        {"%x", 255, "ff"},
        {"%#X", 255, "0XFF"},
        {"%c", 'A', "A"},
        {"100%%", 0, "100%"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.fmt, c.value), c.expected) << c.fmt << " " << c.value;
}

TEST(Wsprintf, StringsAndMixedArguments) {
    char buf[64];
    EXPECT_EQ(wsprintfA(buf, "%s=%04.4i [%5s] [%.2s]", "SCORE", 42, "ab", "xyz"), 23);
    EXPECT_STREQ(buf, "SCORE=0042 [   ab] [xy]");
    wsprintfA(buf, "%s", static_cast<const char*>(nullptr));
    EXPECT_STREQ(buf, "(null)");
}

TEST(Wsprintf, OutputStopsAt1023Characters) {
    std::string longText(2000, 'x');
    char buf[1100];
    EXPECT_EQ(wsprintfA(buf, "%s", longText.c_str()), 1023);
    EXPECT_EQ(std::string(buf), std::string(1023, 'x'));
}

} // namespace
} // namespace wsprintf_test
