// The emulated processor: counted pauses last iterations x the iteration time, on the driven
// clock, whatever this machine's processor takes.
#include "platform/clock.h"
#include "platform/emulated_processor.h"
#include <gtest/gtest.h>

namespace {

class EmulatedProcessorTest : public ::testing::Test {
protected:
    void SetUp() override { platform::UseDrivenClock(&clock); }
    void TearDown() override {
        platform::UseDrivenClock(nullptr);
        platform::SetIterationPs(platform::kDefaultIterationPs);
        platform::ObservePauses({});
    }
    platform::DrivenClock clock;
};

TEST_F(EmulatedProcessorTest, APauseLastsItsIterationsAtTheIterationTime) {
    struct Case { int64_t iterationPs; int64_t iterations; int64_t ns; };
    const Case cases[] = {
        {10'000, 1'728'000, 17'280'000},   // the default wheel's first pause: 120^3 at 10 ns
        {10'000, 1, 10},
        {350, 1'728'000, 604'800},         // today's processor
        {10, 7, 0},                        // under a nanosecond in all: no time
        {100'000, 1'000'000'000, 100'000'000'000},
        {10'000, 0, 0},
        {10'000, -8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.iterations << " at " << c.iterationPs << " ps");
        platform::SetIterationPs(c.iterationPs);
        int observed = 0;
        platform::ObservePauses([&](int64_t iterations, int64_t ns) {
            ++observed;
            EXPECT_EQ(iterations, c.iterations);
            EXPECT_EQ(ns, c.ns);
        });
        const int64_t start = platform::MonotonicNs();
        EXPECT_EQ(platform::IterationsNs(c.iterations), c.ns);
        platform::RunEmptyIterations(c.iterations);
        EXPECT_EQ(platform::MonotonicNs() - start, c.ns);
        EXPECT_EQ(observed, c.iterations > 0 ? 1 : 0);
    }
}

TEST(EmulatedProcessorRealClock, SleepsUntilThePauseHasPassed) {
    const int64_t start = platform::MonotonicNs();
    platform::RunEmptyIterations(200'000);   // 2 ms at 10 ns
    EXPECT_GE(platform::MonotonicNs() - start, 2'000'000);
}

} // namespace
