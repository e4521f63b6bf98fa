// rand and srand: the run-time's classic sequence, the same on every host, unless a test has
// queued some numbers.
#include "platform/crt.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class RandTest : public ::testing::Test {
protected:
    void TearDown() override { platform::ClearRandScript(); }
};

std::vector<int> Next(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(platform::Rand());
    return out;
}

// The well-known sequences: seed 1 (also the state before any srand), an ordinary seed, and
// the largest, where the state's arithmetic wraps.
TEST_F(RandTest, GivesTheRunTimesSequenceForASeed) {
    const struct {
        unsigned seed;
        std::vector<int> first;
    } cases[] = {
        {1, {41, 18467, 6334, 26500, 19169, 15724}},
        {12345, {7584, 19164, 25795}},
        {0xFFFFFFFFu, {35, 29739, 3374}},
    };
    for (const auto& c : cases) {
        platform::Srand(c.seed);
        EXPECT_EQ(Next(int(c.first.size())), c.first) << "seed " << c.seed;
    }
}

TEST_F(RandTest, StaysWithinZeroTo32767AndSrandRestartsTheSequence) {
    platform::Srand(1765000000);   // a time() of today's order, as the game seeds it
    const std::vector<int> first = Next(2000);
    for (int r : first) {
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
    platform::Srand(1765000000);
    EXPECT_EQ(Next(2000), first);
    platform::Srand(1765000001);
    EXPECT_NE(Next(2000), first);
}

TEST_F(RandTest, ScriptedNumbersComeFirstInOrderThenTheSequenceWhereItWas) {
    platform::Srand(7);
    const std::vector<int> sequence = Next(2);

    platform::Srand(7);
    platform::ScriptRand({41, 5});
    platform::ScriptRand({32767});
    EXPECT_EQ(Next(3), (std::vector<int>{41, 5, 32767}));
    // The script did not consume the sequence.
    EXPECT_EQ(Next(2), sequence);
}

TEST_F(RandTest, CountsScriptedAndSequenceNumbersAlike) {
    const long before = platform::RandCalls();
    platform::ScriptRand({1, 2});
    for (int i = 0; i < 41; ++i) platform::Rand();
    EXPECT_EQ(platform::RandCalls() - before, 41);
    platform::Srand(1);
    EXPECT_EQ(platform::RandCalls() - before, 41);
}

TEST_F(RandTest, ClearingTheScriptDropsWhatWasQueued) {
    platform::Srand(99);
    const int expected = platform::Rand();
    platform::Srand(99);
    platform::ScriptRand({-1, -2});
    platform::ClearRandScript();
    EXPECT_EQ(platform::Rand(), expected);
}

} // namespace
