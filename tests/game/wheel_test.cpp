// The operation wheel over the driven clock: how many frames a spin draws at each speed on the
// emulated processor, the pause after each frame, a click for every frame, and the ways of
// coming to rest. The clock moves only by the pauses, as on the player's machine.
#include "game/operation_dc.h"
#include "game_test_support.h"
#include "platform/emulated_processor.h"

namespace {

class WheelTest : public GameTest {
protected:
    // One pause as the view stood when it began: the counter of the frame before it, its
    // length, the clicks asked for so far and the wheel's pixels.
    struct Pause { int frame; int64_t ns; int clicks; TestImage wheel; };

    void SetUp() override {
        GameTest::SetUp();
        fixture.Clock().advancePerReadMs = 0;   // only the pauses move the clock
        platform::ObservePauses([this](int64_t, int64_t ns) {
            pauses.push_back(Pause{view->m_nWheelFrame, ns, Count(163), WheelPixels()});
            // Should the pauses stop moving the wall clock, the spin still ends and the test fails.
            if (pauses.size() > 5000) fixture.Clock().advancePerReadMs = 1000;
        });
    }
    void TearDown() override {
        platform::ObservePauses({});
        platform::SetIterationPs(platform::kDefaultIterationPs);
        GameTest::TearDown();
    }

    TestImage WheelPixels() const { return fixture.Pixels(view->m_rcWheel); }
    // Puts the driven wall clock `ms` past the start of a second.
    void StartClockAt(int ms) {
        platform::DrivenClock& c = fixture.Clock();
        const int64_t next = (c.wallMs / 1000 + 1) * 1000 + ms;
        c.monotonicMs += next - c.wallMs;
        c.wallMs = next;
        c.subMs = 0;
    }
    // Each frame was drawn before its pause and asked for its click, in order: the pause
    // after counter k comes with k + 1 clicks more than before the spin, and the wheel shows
    // the 14 pictures in turn.
    void ExpectFramesInOrder(int firstFrame, int clicksBefore) {
        for (size_t i = 0; i < pauses.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pauses[i].frame, firstFrame + int(i));
            EXPECT_EQ(pauses[i].clicks, clicksBefore + int(i) + 1);
            if (i >= 1) {
                EXPECT_NE(pauses[i].wheel, pauses[i - 1].wheel);
            }
            if (i >= 14) {
                EXPECT_EQ(pauses[i].wheel, pauses[i - 14].wheel);
            }
        }
    }

    std::vector<Pause> pauses;
};

// n = speed + 2 x counter; a pause lasts n^3 iterations of 10 ns. The spin ends at the first
// time test 3 whole seconds after its start second: just over 2 s after a start at .999, about
// 3 s after one at .000. Frames count the last one, which has no pause after it.
TEST_F(WheelTest, TimedSpinFramesAndPausesBySpeedAndStart) {
    struct Case { int speed; int startMs; int64_t iterationPs; int frames; int64_t firstNs; int64_t lastNs; };
    const Case cases[] = {
        {10, 0, 10'000, 108, 10'000, 109'410'480},              // 10^3 x 10 ns; 208^3 x 10 ns
        {10, 999, 10'000, 97, 10'000, 80'000'000},              // 200^3
        {120, 0, 10'000, 55, 17'280'000, 115'431'760},          // 120^3; 226^3
        {120, 999, 10'000, 45, 17'280'000, 87'418'160},         // 206^3
        {320, 0, 10'000, 10, 327'680'000, 379'330'560},         // 320^3; 336^3
        {320, 999, 10'000, 7, 327'680'000, 359'370'000},        // 330^3
        {120, 0, 20'000, 39, 34'560'000, 146'027'680},          // twice as slow a processor
        {120, 0, 300, 208, 518'400, 45'170'630},                // one of today's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << " at ." << c.startMs << ", " << c.iterationPs << " ps");
        platform::SetIterationPs(c.iterationPs);
        view->m_nWheelSpeed = c.speed;
        view->m_nOperation = 1;   // TIMES
        pauses.clear();
        const int clicksBefore = Count(163);
        StartClockAt(c.startMs);
        const int64_t start = platform::MonotonicNs();
        {
            OperationDC op(*view);
            view->SpinWheel();
        }
        ASSERT_FALSE(pauses.empty());
        EXPECT_EQ(int(pauses.size()) + 1, c.frames);
        EXPECT_EQ(pauses.front().ns, c.firstNs);
        EXPECT_EQ(pauses.back().ns, c.lastNs);
        ExpectFramesInOrder(0, clicksBefore);
        EXPECT_EQ(Count(163), clicksBefore + c.frames - 1) << "no click after the last frame";
        // The clock moved by the pauses alone, and the wall clock with it.
        int64_t paused = 0;
        for (const Pause& p : pauses) paused += p.ns;
        EXPECT_EQ(platform::MonotonicNs() - start, paused);
        EXPECT_EQ(view->m_nWheelFrame, CVespolView::RestingFrame(c.frames - 1, 1));
    }
}

// The demonstration spin tests the time before each frame, and every frame, the frames of its
// coming to rest included, has its pause and its click.
TEST_F(WheelTest, DemoSpinGivesEveryFrameItsPauseAndClick) {
    struct Case { int speedBefore; bool slower; int startMs; int frames; int64_t lastNs; };
    const Case cases[] = {
        {110, true, 0, 57, 124'871'680},     // to 120; rests at counter 56 (frame 0)
        {130, false, 999, 50, 103'602'320},  // to 120; rests at counter 49 (frame 7)
        {310, true, 0, 15, 421'441'920},     // to 320; rests at counter 14
    };
    const int operation = view->m_nOperation;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedBefore);
        view->m_nWheelSpeed = c.speedBefore;
        pauses.clear();
        const int clicksBefore = Count(163);
        StartClockAt(c.startMs);
        Click(Centre(c.slower ? view->m_rcSpeedDown : view->m_rcSpeedUp));
        EXPECT_EQ(int(pauses.size()), c.frames);
        ASSERT_FALSE(pauses.empty());
        EXPECT_EQ(pauses.back().ns, c.lastNs);
        ExpectFramesInOrder(0, clicksBefore);
        EXPECT_EQ(view->m_nWheelFrame, c.frames - 1);
        EXPECT_EQ(view->m_nPhase, kPhaseSetup);
        EXPECT_EQ(view->m_nOperation, operation);
    }
}

// A demo spin steps frame by frame, each with its pause, to the first face: PLUS at frame 0,
// TIMES at 7. A counter of -1 is neither face.
TEST_F(WheelTest, DemoComesToRestFrameByFrame) {
    struct Case { int from; int to; };
    view->m_nWheelSpeed = 120;
    for (const Case c : {Case{9, 14}, {3, 7}, {-1, 0}, {7, 7}, {14, 14}}) {
        SCOPED_TRACE(c.from);
        pauses.clear();
        const int clicksBefore = Count(163);
        view->m_nWheelFrame = c.from;
        {
            OperationDC op(*view);
            view->DemoComeToRest();
        }
        EXPECT_EQ(view->m_nWheelFrame, c.to);
        ASSERT_EQ(int(pauses.size()), c.to - c.from);
        ExpectFramesInOrder(c.from + 1, clicksBefore);
        for (size_t i = 0; i < pauses.size(); ++i) {
            const int64_t n = 120 + 2 * (c.from + 1 + int(i));
            EXPECT_EQ(pauses[i].ns, n * n * n * 10) << i;
        }
    }
}

// The timed spin jumps to the drawn face: TIMES at frame 7, PLUS at frame 0.
TEST(WheelRest, TimedSpinJumpsToTheDrawnFace) {
    struct Case { int counter; int operation; int rest; };
    for (const Case c : {Case{20, 1, 21}, {21, 1, 21}, {14, 0, 14}, {15, 0, 28}, {0, 1, 7}, {6, 0, 14}}) {
        EXPECT_EQ(CVespolView::RestingFrame(c.counter, c.operation), c.rest) << c.counter << " " << c.operation;
    }
}

// The pause plays its click and, for n at most 0, returns at once.
TEST_F(WheelTest, FrameDelayClicksThenPausesNCubedIterations) {
    for (const auto& [n, ns] : {std::pair<int, int64_t>{0, 0}, {-5, 0}, {1, 10}, {10, 10'000}, {320, 327'680'000}}) {
        SCOPED_TRACE(n);
        pauses.clear();
        const int clicksBefore = Count(163);
        const int64_t start = platform::MonotonicNs();
        view->WheelFrameDelay(n);
        EXPECT_EQ(Count(163), clicksBefore + 1);
        EXPECT_EQ(pauses.size(), ns > 0 ? 1u : 0u);
        EXPECT_EQ(platform::MonotonicNs() - start, ns);
    }
}

} // namespace
