// The clock seam (real or driven), time in whole seconds, GetTickCount and CTime::Format.
#include "platform/clock.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Installs its own driven clock before each test, so tests set the time by writing the clock's
// fields and read it back through the platform functions. TearDown goes back to the real clock
// before the member is destroyed; otherwise the platform would be left pointing at a dead object.
class DrivenClockTest : public ::testing::Test {
protected:
    void SetUp() override { platform::UseDrivenClock(&clock); }
    void TearDown() override { platform::UseDrivenClock(nullptr); }
    platform::DrivenClock clock;
};

TEST_F(DrivenClockTest, CurrentTimeIsTheWallClockInWholeSecondsRoundedDown) {
    // The negative cases tell rounding down from truncation: -1 ms is second -1, where plain
    // integer division would give 0, and -1001 ms is -2.
    const struct { int64_t wallMs; int64_t seconds; } cases[] = {
        {0, 0}, {999, 0}, {1000, 1}, {1'700'000'000'999, 1'700'000'000}, {-1, -1}, {-1000, -1}, {-1001, -2}};
    for (const auto& c : cases) {
        clock.wallMs = c.wallMs;
        EXPECT_EQ(CTime::GetCurrentTime().GetTime(), c.seconds) << c.wallMs;
    }
}

TEST_F(DrivenClockTest, EachWallReadAdvancesBothClocksAfterReturningTheTimeRead) {
    clock.wallMs = 10'000;
    clock.monotonicMs = 500;
    // The step is added after the value is taken: the reads give 10'000 and 10'250 and leave
    // 10'500. The monotonic clock gets the same two steps, 500 + 2 * 250 = 1'000.
    clock.advancePerReadMs = 250;
    EXPECT_EQ(platform::WallClockMs(), 10'000);
    EXPECT_EQ(platform::WallClockMs(), 10'250);
    EXPECT_EQ(clock.wallMs, 10'500);
    EXPECT_EQ(clock.monotonicMs, 1'000);
    // Reading the monotonic clock moves nothing.
    EXPECT_EQ(platform::MonotonicMs(), 1'000);
    // GetTickCount follows the monotonic clock, so it does not advance the time either.
    EXPECT_EQ(GetTickCount(), 1'000u);
    EXPECT_EQ(clock.wallMs, 10'500);
}

TEST_F(DrivenClockTest, ThreeSecondsOfWallReadsPassInNoRealTime) {
    // A wheel spin reads the wall clock after each frame until 3 whole seconds have passed.
    clock.wallMs = 7'600;
    clock.advancePerReadMs = 100;
    const int64_t start = CTime::GetCurrentTime().GetTime();
    int reads = 1;
    for (;;) {
        ++reads;
        // Whole seconds are compared. The start at 7.6 s counts as 7, so the wait ends at 10.0 s,
        // after 2.4 s and not a full 3.
        if (CTime::GetCurrentTime().GetTime() - 3 >= start) break;
    }
    // The first read is the one that set start, and 24 steps of 100 ms lead from 7.6 s to 10.0 s.
    // The 25th read adds its own step too, hence 2'500 ms below.
    EXPECT_EQ(reads, 25);   // read at 7.6 s, 7.7 s, ..., 10.0 s
    EXPECT_EQ(clock.monotonicMs, 2'500);
}

TEST_F(DrivenClockTest, SleepMovesBothClocksAtOnce) {
    clock.wallMs = 1'000;
    clock.monotonicMs = 2'000;
    platform::SleepMs(750);
    // Zero and negative pauses move nothing: the totals below are the starting values plus 750.
    platform::SleepMs(0);
    platform::SleepMs(-5);
    EXPECT_EQ(clock.wallMs, 1'750);
    EXPECT_EQ(clock.monotonicMs, 2'750);
}

// Pauses far shorter than a millisecond add up: the wall clock, time() and the monotonic
// clock move together, a millisecond at a time.
TEST_F(DrivenClockTest, SleepingToADeadlineMovesBothClocksToTheNanosecond) {
    clock.wallMs = 9'999;
    clock.monotonicMs = 2'000;
    // 0.4 ms is kept as a fraction: the monotonic clock shows it in nanoseconds, while the wall
    // clock stays at 9'999 ms, still second 9.
    platform::SleepUntilMonotonicNs(platform::MonotonicNs() + 400'000);
    EXPECT_EQ(platform::MonotonicNs(), 2'000'400'000);
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 9);
    // 0.4 + 0.7 = 1.1 ms, so one whole millisecond carries over to the wall clock and takes it to
    // 10'000, with 0.1 ms left over.
    platform::SleepUntilMonotonicNs(platform::MonotonicNs() + 700'000);
    EXPECT_EQ(platform::MonotonicNs(), 2'001'100'000);
    EXPECT_EQ(platform::MonotonicMs(), 2'001);
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 10) << "the wall clock moved on with it";
    EXPECT_EQ(clock.wallMs, 10'000);
    // A whole-millisecond sleep keeps that 0.1 ms remainder.
    platform::SleepMs(1);
    EXPECT_EQ(platform::MonotonicNs(), 2'002'100'000);
    // A deadline already passed takes no time.
    platform::SleepUntilMonotonicNs(platform::MonotonicNs() - 5);
    EXPECT_EQ(platform::MonotonicNs(), 2'002'100'000);
    EXPECT_EQ(clock.wallMs, 10'001);
}

TEST_F(DrivenClockTest, TickCountWrapsAt32BitsAsWindowsDoes) {
    // The count keeps the low 32 bits, so 2^32 + 5 ms reads as 5.
    clock.monotonicMs = (int64_t(1) << 32) + 5;
    EXPECT_EQ(GetTickCount(), 5u);
}

TEST(RealClockTest, FollowsTheSystemClocks) {
    platform::UseDrivenClock(nullptr);
    EXPECT_EQ(platform::CurrentDrivenClock(), nullptr);
    const int64_t system = int64_t(std::time(nullptr));
    // The two clocks are read one after the other and a second may turn in between, so they need
    // not be equal.
    EXPECT_NEAR(double(CTime::GetCurrentTime().GetTime()), double(system), 2.0);

    const int64_t before = platform::MonotonicMs();
    const DWORD ticks = GetTickCount();
    platform::SleepMs(30);
    EXPECT_GE(platform::MonotonicMs() - before, 30);
    // A deadline on the monotonic clock is not left before it is reached.
    const int64_t deadline = platform::MonotonicNs() + 3'000'000;
    platform::SleepUntilMonotonicNs(deadline);
    EXPECT_GE(platform::MonotonicNs(), deadline);
    // Unsigned 32-bit subtraction gives the right elapsed time even if the tick count wraps during
    // the sleep.
    EXPECT_GE(DWORD(GetTickCount() - ticks), 30u);
}

TEST(RealClockTest, ADrivenClockCanBeLeftAgain) {
    platform::DrivenClock driven;
    driven.wallMs = 5'000;
    platform::UseDrivenClock(&driven);
    EXPECT_EQ(platform::CurrentDrivenClock(), &driven);
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 5);
    // The driven clock is a local, so it has to be uninstalled before the test returns.
    platform::UseDrivenClock(nullptr);
    // One billion seconds was reached in September 2001, so a real clock is past it and the driven
    // 5 is not.
    EXPECT_GT(CTime::GetCurrentTime().GetTime(), 1'000'000'000);
}

// Fixes the zone to UTC and the locale to C for the whole suite, so the expected texts hold on any
// machine.
class FormatTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* tz = std::getenv("TZ");
        // Copied because the setenv below may invalidate the pointer getenv returned. hadTz keeps
        // an unset TZ apart from an empty one, so teardown can restore either.
        savedTz = tz ? tz : "";
        hadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        setenv("LC_ALL", "C", 1);
        // Makes the C library take up the changed TZ; teardown does the same after restoring it.
        tzset();
    }
    static void TearDownTestSuite() {
        if (hadTz) setenv("TZ", savedTz.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    static inline std::string savedTz;
    static inline bool hadTz = false;
};

TEST_F(FormatTest, FormatsInLocalTimeWithTheLocalesDateAndTime) {
    EXPECT_EQ(CTime(0).Format("%c"), "Thu Jan  1 00:00:00 1970");
    EXPECT_EQ(CTime(1'000'000'000).Format("%c"), "Sun Sep  9 01:46:40 2001");
    EXPECT_EQ(CTime(1'000'000'000).Format("%Y-%m-%d %H:%M:%S"), "2001-09-09 01:46:40");
    // strftime returns 0 both for an empty result and for a buffer too small, so an empty format
    // must not be taken for a lack of room.
    EXPECT_EQ(CTime(0).Format(""), "");
}

TEST_F(FormatTest, ALongResultIsNotCutShort) {
    std::string format;
    // Each "%c|" yields 25 characters, so the whole result is 1'000 long.
    for (int i = 0; i < 40; ++i) format += "%c|";
    const std::string once = "Thu Jan  1 00:00:00 1970|";
    std::string expected;
    for (int i = 0; i < 40; ++i) expected += once;
    EXPECT_EQ(CTime(0).Format(format.c_str()).str(), expected);
}

TEST_F(FormatTest, TheResultIsAlwaysAscii) {
    // Accents go; what has no ASCII spelling becomes question marks, byte for byte.
    EXPECT_EQ(CTime(0).Format("%Y \xC3\xA9t\xC3\xA9"), "1970 ete");
    // The one character is three bytes in UTF-8, hence three question marks.
    EXPECT_EQ(CTime(0).Format("%Y\xE5\xB9\xB4"), "1970???");
}

TEST(AsciiTextTest, SpellsLatinLettersAndSpacesInAscii) {
    // Some literals are split because a hex escape takes in every hex digit after it: the "ec"
    // after \x8D would be read as part of the number. One letter may become two, as in "ss" or
    // "AE".
    const struct { const char* utf8; const char* ascii; } cases[] = {
        {"Thu Jan  1 00:00:00 1970", "Thu Jan  1 00:00:00 1970"},
        {"f\xC3\xA9vr.", "fevr."},                                   // French
        {"M\xC3\xA4r", "Mar"},                                       // German
        {"pa\xC5\xBA", "paz"},                                       // Polish
        {"\xC4\x8D" "ec", "cec"},                                    // Czech
        {"\xC5\x9E" "ub", "Sub"},                                    // Turkish
        {"stra\xC3\x9F" "e \xC3\x86" "b \xC5\x92" "uvre", "strasse AEb OEuvre"},
        {"12\xE2\x80\xAF" "h\xC2\xA0" "30", "12 h 30"},               // narrow and no-break spaces
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string ascii;
        EXPECT_TRUE(platform::ToAsciiText(c.utf8, ascii)) << c.utf8;
        EXPECT_EQ(ascii, c.ascii);
    }
}

// Here the caller is told of failure by the return value, even when only the end of the text is
// bad. Format, given the same CJK character, still returns text with question marks.
TEST(AsciiTextTest, RefusesOtherScriptsAndBrokenBytes) {
    const char* cases[] = {
        "2001\xE5\xB9\xB4",        // CJK
        "\xD1\x81\xD0\xB5\xD0\xBD",   // Cyrillic
        "abc\xFF",                  // not UTF-8
        "abc\xC3",                  // a sequence cut short
        "\xC3(",                    // a lead byte without its continuation
    };
    for (const char* c : cases) {
        std::string ascii;
        EXPECT_FALSE(platform::ToAsciiText(c, ascii)) << c;
    }
}

} // namespace
