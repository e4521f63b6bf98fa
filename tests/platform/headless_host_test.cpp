// The headless host as the tests rely on it: scripted presses reach the view at the pump's next
// round, not before; the program's own loop sleeps by moving the driven clock to each tick;
// every change the view draws is presented; the frame's caption and icon are the host's.
#include "harness/game_fixture.h"
#include "harness/test_windows.h"
#include "hosts/headless/headless_host.h"
#include "platform/message_pump.h"
#include "platform/messages.h"
#include <gtest/gtest.h>

namespace headless_host_test {
using testwin::Count;
using testwin::Log;

class HeadlessHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Start(app));
        Log().clear();
    }
    testwin::TestApp app;
    GameFixture game;
};

TEST_F(HeadlessHost, PressesReachTheViewAtThePumpsNextRound) {
    platform::headless::Press(game.View(), POINT{40, 30});
    platform::headless::DoubleClick(game.View(), POINT{41, 31});
    EXPECT_FALSE(platform::TheMessageLoop().queue.HasInput()) << "input waits in the host until the pump takes it";
    game.RunUntilIdle();
    EXPECT_EQ(Log(), (std::vector<std::string>{"down 40,30", "dblclk 41,31"}));
}

// The pump's wait for the next tick moves the driven clock straight to it; the program's own
// loop ends at a quit posted before it without waiting.
TEST_F(HeadlessHost, AWaitMovesTheDrivenClockToTheNextTick) {
    game.View()->SetTimer(1, 60, nullptr);
    const int64_t start = game.Clock().monotonicMs;
    std::vector<int64_t> at;
    for (int i = 0; i < 3; ++i) {
        platform::TheHost().WaitForEvents(platform::TheMessageLoop().timers.NextDueMs());
        at.push_back(game.Clock().monotonicMs - start);
        game.RunUntilIdle();
    }
    EXPECT_EQ(at, (std::vector<int64_t>{60, 120, 180}));
    EXPECT_EQ(Count("tick 1"), 3);
    const long waits = platform::test::IdleWaits();
    AfxPostQuitMessage(7);
    EXPECT_EQ(platform::RunMessageLoop(), 7);
    EXPECT_EQ(platform::test::IdleWaits(), waits);
}

TEST_F(HeadlessHost, EveryChangeIsPresentedAndTheFrameIsNamed) {
    const size_t before = platform::headless::PresentCount();
    game.View()->InvalidateRect(nullptr, TRUE);
    game.RunUntilIdle();
    ASSERT_EQ(platform::headless::PresentCount(), before + 1);
    const platform::headless::Present& last = platform::headless::LastPresent();
    EXPECT_EQ(last.view, game.View());
    ASSERT_EQ(last.changed.size(), 1u);
    RECT client;
    game.View()->GetClientRect(&client);
    EXPECT_EQ(last.changed[0], client);
    EXPECT_EQ(game.Pixel(15, 15), 0x000000u);   // the test view's box
    EXPECT_EQ(platform::headless::Caption(game.Frame()), game.Frame()->GetWindowText().str());
    EXPECT_EQ(platform::headless::FrameIcon(), 128u);
}

} // namespace headless_host_test
