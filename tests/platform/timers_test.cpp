// The timer table: due times, one tick for an overdue timer, resets, kills and the failure switch.
#include "platform/timers.h"
#include "platform/window.h"
#include <gtest/gtest.h>

namespace {
using platform::TimerTable;

TEST(TimerTable, TicksOncePerPeriodAndOnlyWhenDue) {
    TimerTable timers;
    CWnd view;
    EXPECT_EQ(timers.Set(&view, 1, 60, 1000), 1u);
    EXPECT_FALSE(timers.TakeDue(1059));
    const auto tick = timers.TakeDue(1060);
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->wnd, &view);
    EXPECT_EQ(tick->id, 1u);
    EXPECT_FALSE(timers.TakeDue(1060));
    EXPECT_EQ(timers.NextDueMs(), 1120);
}

// A timer held up for 50 periods gives one tick, and the next comes a whole period later.
TEST(TimerTable, OverdueTimerGivesOneTickNotABurst) {
    TimerTable timers;
    CWnd view;
    timers.Set(&view, 1, 60, 0);
    ASSERT_TRUE(timers.TakeDue(3000));
    EXPECT_FALSE(timers.TakeDue(3000));
    EXPECT_FALSE(timers.TakeDue(3059));
    EXPECT_TRUE(timers.TakeDue(3060));
}

TEST(TimerTable, SettingAgainRestartsThePeriod) {
    TimerTable timers;
    CWnd view;
    timers.Set(&view, 1, 60, 0);
    timers.Set(&view, 1, 100, 50);
    EXPECT_EQ(timers.Count(), 1u);
    EXPECT_FALSE(timers.TakeDue(149));
    EXPECT_TRUE(timers.TakeDue(150));
}

TEST(TimerTable, ShortPeriodsAreRaisedToTheMinimum) {
    TimerTable timers;
    CWnd view;
    timers.Set(&view, 7, 0, 0);
    EXPECT_FALSE(timers.TakeDue(TimerTable::kMinimumPeriodMs - 1));
    EXPECT_TRUE(timers.TakeDue(TimerTable::kMinimumPeriodMs));
}

TEST(TimerTable, TimersAreKeptPerWindowAndId) {
    TimerTable timers;
    CWnd a, b;
    timers.Set(&a, 1, 60, 0);
    timers.Set(&b, 1, 60, 0);
    timers.Set(&a, 2, 60, 0);
    EXPECT_FALSE(timers.Kill(&b, 2));
    EXPECT_TRUE(timers.Kill(&a, 1));
    EXPECT_FALSE(timers.Has(&a, 1));
    EXPECT_TRUE(timers.Has(&b, 1));
    timers.KillAll(&a);
    EXPECT_FALSE(timers.Has(&a, 2));
    EXPECT_EQ(timers.Count(), 1u);
}

// Of two due timers the earlier goes first; equal ones in the order they were set.
TEST(TimerTable, EarliestDueFirstThenSetOrder) {
    TimerTable timers;
    CWnd a, b;
    timers.Set(&a, 1, 100, 0);
    timers.Set(&b, 1, 100, 0);
    timers.Set(&b, 2, 50, 0);
    EXPECT_EQ(timers.TakeDue(200)->id, 2u);
    EXPECT_EQ(timers.TakeDue(200)->wnd, &a);
    EXPECT_EQ(timers.TakeDue(200)->wnd, &b);
    EXPECT_FALSE(timers.TakeDue(200));
}

TEST(TimerTable, FailingSwitchRefusesEverySet) {
    TimerTable timers;
    CWnd view;
    timers.SetFailing(true);
    EXPECT_EQ(timers.Set(&view, 1, 60, 0), 0u);
    EXPECT_EQ(timers.Count(), 0u);
    EXPECT_FALSE(timers.NextDueMs());
    timers.SetFailing(false);
    EXPECT_EQ(timers.Set(&view, 1, 60, 0), 1u);
}

} // namespace
