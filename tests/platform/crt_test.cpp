// rand and srand: the C library's own numbers, unless a test has queued some.
#include "platform/crt.h"

#include <gtest/gtest.h>
#include <cstdlib>

namespace {

class RandTest : public ::testing::Test {
protected:
    void TearDown() override { platform::ClearRandScript(); }
};

TEST_F(RandTest, ScriptedNumbersComeFirstInOrderThenTheLibrarysOwn) {
    std::srand(7);
    const int first = std::rand(), second = std::rand();

    platform::Srand(7);
    platform::ScriptRand({41, 5});
    platform::ScriptRand({32767});
    EXPECT_EQ(platform::Rand(), 41);
    EXPECT_EQ(platform::Rand(), 5);
    EXPECT_EQ(platform::Rand(), 32767);
    // The script did not consume the library's sequence.
    EXPECT_EQ(platform::Rand(), first);
    EXPECT_EQ(platform::Rand(), second);
}

TEST_F(RandTest, SrandRestartsTheSameSequence) {
    platform::Srand(12345);
    const int a = platform::Rand(), b = platform::Rand(), c = platform::Rand();
    platform::Srand(12345);
    EXPECT_EQ(platform::Rand(), a);
    EXPECT_EQ(platform::Rand(), b);
    EXPECT_EQ(platform::Rand(), c);
    for (int i = 0; i < 1000; ++i) {
        const int r = platform::Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RAND_MAX);
    }
}

TEST_F(RandTest, CountsScriptedAndLibraryNumbersAlike) {
    const long before = platform::RandCalls();
    platform::ScriptRand({1, 2});
    for (int i = 0; i < 41; ++i) platform::Rand();
    EXPECT_EQ(platform::RandCalls() - before, 41);
    platform::Srand(1);
    EXPECT_EQ(platform::RandCalls() - before, 41);
}

TEST_F(RandTest, ClearingTheScriptDropsWhatWasQueued) {
    platform::Srand(99);
    const int expected = std::rand();
    platform::Srand(99);
    platform::ScriptRand({-1, -2});
    platform::ClearRandScript();
    EXPECT_EQ(platform::Rand(), expected);
}

} // namespace
