// The queue keeps Windows' order (input, then paint, then one tick) and the loop dispatches
// nothing while a handler runs, except paints and ticks from a modal loop.
#include "platform/messages.h"
#include "platform/window.h"
#include <gtest/gtest.h>
#include <functional>

namespace {
using platform::Message;
using platform::MessageLoop;
using platform::MessageQueue;
using platform::TimerTable;

Message Click(CWnd* wnd, int x) { return Message{wnd, WM_LBUTTONDOWN, 1, POINT{x, 0}}; }

std::vector<UINT> Drain(MessageQueue& queue, TimerTable& timers, int64_t now, bool takeInput = true) {
    std::vector<UINT> order;
    while (const auto msg = queue.Next(timers, now, takeInput)) {
        order.push_back(msg->message);
        if (msg->message == WM_PAINT) queue.TakePaint(msg->wnd);
    }
    return order;
}

TEST(MessageQueue, InputThenPaintThenOneTick) {
    MessageQueue queue;
    TimerTable timers;
    CWnd view;
    timers.Set(&view, 1, 60, 0);
    queue.Invalidate(&view, RECT{0, 0, 10, 10}, true);
    queue.Post(Click(&view, 1));
    queue.Post(Message{&view, WM_COMMAND, ID_FILE_PRINT, {}});
    queue.Post(Click(&view, 2));
    EXPECT_EQ(Drain(queue, timers, 5000),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_COMMAND, WM_LBUTTONDOWN, WM_PAINT, WM_TIMER}));
}

TEST(MessageQueue, InputKeepsItsOrder) {
    MessageQueue queue;
    TimerTable timers;
    CWnd view;
    for (int x = 0; x < 5; ++x) queue.Post(Click(&view, x));
    for (int x = 0; x < 5; ++x) EXPECT_EQ(queue.Next(timers, 0, true)->pt.x, x);
}

// Invalidations add up into one WM_PAINT; erase is kept once any of them asked for it.
TEST(MessageQueue, InvalidAreasAddUpIntoOnePaint) {
    MessageQueue queue;
    TimerTable timers;
    CWnd view;
    queue.Invalidate(&view, RECT{0, 0, 10, 10}, true);
    queue.Invalidate(&view, RECT{20, 20, 30, 30}, false);
    queue.Invalidate(&view, RECT{5, 5, 5, 9}, true);   // empty: no area to repaint
    const auto msg = queue.Next(timers, 0, true);
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->message, UINT(WM_PAINT));
    const platform::PaintRequest paint = queue.TakePaint(&view);
    EXPECT_TRUE(paint.erase);
    EXPECT_EQ(paint.invalid, (std::vector<RECT>{RECT{0, 0, 10, 10}, RECT{20, 20, 30, 30}}));
    EXPECT_FALSE(queue.NeedsPaint(&view));
    EXPECT_FALSE(queue.Next(timers, 0, true));
}

TEST(MessageQueue, EmptyInvalidationAsksForNoPaint) {
    MessageQueue queue;
    CWnd view;
    queue.Invalidate(&view, RECT{5, 5, 5, 9}, true);
    EXPECT_FALSE(queue.NeedsPaint(&view));
}

// A modal loop gets paints and ticks; input waits for the loop to end.
TEST(MessageQueue, InputWaitsWhileAModalLoopRuns) {
    MessageQueue queue;
    TimerTable timers;
    CWnd view;
    timers.Set(&view, 1, 60, 0);
    queue.Post(Click(&view, 1));
    queue.Invalidate(&view, RECT{0, 0, 1, 1}, true);
    EXPECT_EQ(Drain(queue, timers, 100, false), (std::vector<UINT>{WM_PAINT, WM_TIMER}));
    EXPECT_TRUE(queue.HasInput());
}

TEST(MessageQueue, ForgetDropsWhatADestroyedWindowHadQueued) {
    MessageQueue queue;
    TimerTable timers;
    CWnd gone, kept;
    queue.Post(Click(&gone, 1));
    queue.Post(Click(&kept, 2));
    queue.Invalidate(&gone, RECT{0, 0, 1, 1}, true);
    queue.Forget(&gone);
    const auto msg = queue.Next(timers, 0, true);
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->wnd, &kept);
    EXPECT_FALSE(queue.Next(timers, 0, true));
}

// The dispatcher, with a delivery that records and can run code inside the handler.
struct Recorder {
    static inline std::vector<std::string> log;
    static inline std::function<void(const Message&)> during;
    static void Deliver(const Message& msg) {
        log.push_back(msg.message == WM_TIMER ? "tick" : msg.message == WM_PAINT ? "paint" : "click" + std::to_string(msg.pt.x));
        if (during) during(msg);
    }
};

class MessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Recorder::log.clear();
        Recorder::during = nullptr;
        loop.SetDeliver(&Recorder::Deliver);
    }
    void RunAll(int64_t now) {
        while (loop.DispatchOne(now)) {
        }
    }
    MessageLoop loop;
    CWnd view;
};

// Input made while a handler blocks is handled after it, in order, before the overdue tick,
// and the tick comes once.
TEST_F(MessageLoopTest, QueuedClicksGoBeforeTheOverdueTick) {
    loop.timers.Set(&view, 1, 60, 0);
    Recorder::during = [&](const Message& msg) {
        if (msg.message != WM_LBUTTONDOWN || msg.pt.x != 1) return;
        loop.queue.Post(Click(&view, 2));
        loop.queue.Post(Click(&view, 3));
        EXPECT_FALSE(loop.DispatchOne(3000));   // nothing runs inside the handler
    };
    loop.queue.Post(Click(&view, 1));
    RunAll(3000);
    EXPECT_EQ(Recorder::log, (std::vector<std::string>{"click1", "click2", "click3", "tick"}));
}

TEST_F(MessageLoopTest, ModalLoopInsideAHandlerDispatchesPaintsAndTicksOnly) {
    loop.timers.Set(&view, 1, 60, 0);
    Recorder::during = [&](const Message& msg) {
        if (msg.message != WM_LBUTTONDOWN || msg.pt.x != 1) return;
        loop.queue.Post(Click(&view, 2));
        loop.queue.Invalidate(&view, RECT{0, 0, 4, 4}, true);
        {
            MessageLoop::ModalScope modal(loop);
            while (loop.DispatchOne(100)) {
                loop.queue.TakePaint(&view);
            }
        }
        EXPECT_FALSE(loop.DispatchOne(100));   // back in the handler: nothing again
    };
    loop.queue.Post(Click(&view, 1));
    RunAll(100);
    EXPECT_EQ(Recorder::log, (std::vector<std::string>{"click1", "paint", "tick", "click2"}));
}

TEST_F(MessageLoopTest, HandlerInsideAModalLoopBlocksDispatchingAgain) {
    loop.timers.Set(&view, 1, 60, 0);
    MessageLoop::ModalScope modal(loop);
    Recorder::during = [&](const Message&) {
        loop.queue.Invalidate(&view, RECT{0, 0, 1, 1}, true);
        EXPECT_FALSE(loop.DispatchOne(100));
    };
    EXPECT_TRUE(loop.DispatchOne(100));
    EXPECT_EQ(Recorder::log, (std::vector<std::string>{"tick"}));
}

} // namespace
