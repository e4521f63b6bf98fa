// The board's layout at every width class, and the refused widths.
#include "game_test_support.h"

namespace {
// Holds a member pointer rather than a value, so one table can be checked against whichever view a
// test has started. Only left and right are offsets from cx; top and bottom are plain client
// coordinates.
struct RectAt { const char* name; RECT CVespolView::*member; RECT relative; };   // x relative to cx

// The deck row's -361 to 362 is 723 pixels wide, so a client 800 wide (cx 400) expects 39 to 762.
// Some entries share pixels, such as the wheel and the second card, or the hint line and the wild
// strip.
const RectAt kRects[] = {
    {"deck row", &CVespolView::m_rcDeckRow, {-361, 94, 362, 228}},
    {"top line", &CVespolView::m_rcTopLine, {-361, 72, 362, 92}},
    {"hint line", &CVespolView::m_rcHintLine, {-361, 248, 362, 270}},
    {"message line", &CVespolView::m_rcMessageLine, {-361, 270, 362, 292}},
    {"prompt line", &CVespolView::m_rcPromptLine, {-361, 292, 362, 314}},
    {"first label", &CVespolView::m_rcFirstLabel, {-361, 324, -263, 346}},
    {"first card", &CVespolView::m_rcFirstCard, {-361, 356, -263, 490}},
    {"first value", &CVespolView::m_rcFirstValue, {-347, 392, -278, 453}},
    {"wheel", &CVespolView::m_rcWheel, {-55, 357, 55, 488}},
    {"speed up", &CVespolView::m_rcSpeedUp, {59, 407, 90, 438}},
    {"speed down", &CVespolView::m_rcSpeedDown, {-90, 407, -59, 438}},
    {"second label", &CVespolView::m_rcSecondLabel, {-45, 324, 63, 346}},
    {"second card", &CVespolView::m_rcSecondCard, {-40, 356, 58, 490}},
    {"second value", &CVespolView::m_rcSecondValue, {-26, 392, 43, 453}},
    {"operation", &CVespolView::m_rcOperation, {-260, 357, -43, 488}},
    {"countdown panel", &CVespolView::m_rcCountdownPanel, {-361, 6, -253, 64}},
    {"countdown text", &CVespolView::m_rcCountdownText, {-344, 22, -270, 47}},
    {"countdown up", &CVespolView::m_rcCountdownUp, {-249, 20, -218, 51}},
    {"countdown down", &CVespolView::m_rcCountdownDown, {-396, 20, -365, 51}},
    {"score panel", &CVespolView::m_rcScorePanel, {254, 6, 362, 64}},
    {"score text", &CVespolView::m_rcScoreText, {271, 22, 345, 47}},
    {"equals", &CVespolView::m_rcEquals, {78, 357, 98, 488}},
    {"result", &CVespolView::m_rcResult, {118, 357, 218, 488}},
    {"wild band", &CVespolView::m_rcWildBand, {-361, 238, 362, 270}},
    {"wild strip", &CVespolView::m_rcWildStrip, {-342, 238, 341, 270}},
};

class LayoutTest : public GameTest, public ::testing::WithParamInterface<int> {
protected:
    // Replaces the fixed width of 1020 with the parameter; the height stays at StartAt's default
    // of 700.
    void SetUp() override { StartAt(GetParam()); }
};
} // namespace

TEST_P(LayoutTest, EverySupportedWidthPlaysTheSameBoardCentred) {
    // Halving rounds down, so 801 gives the same cx as 800. At 641 cx is 320 and the deck row is
    // expected from -41 to 682, past both client edges.
    const int cx = GetParam() / 2;
    EXPECT_EQ(view->m_bBadResolution, 0);
    // Scale and text unit are the same at every width: a wider client moves the board but never
    // enlarges it.
    EXPECT_EQ(view->m_fScale, 1.0f);
    EXPECT_EQ(view->m_nTextUnit, 10);
    EXPECT_EQ(view->m_nDeckLeft, cx - 361);
    EXPECT_EQ(view->m_nDeckTop, 94);
    for (const RectAt& r : kRects) {
        const RECT want{cx + r.relative.left, r.relative.top, cx + r.relative.right, r.relative.bottom};
        EXPECT_EQ(view->*r.member, want) << r.name;
    }
    // Kept out of the table because it spans the whole client width instead of sitting at an
    // offset from cx.
    const RECT hand = view->m_rcHandArea;
    EXPECT_EQ(hand, (RECT{0, 324, GetParam(), 498}));
    EXPECT_EQ(view->m_nPhase, kPhaseSetup);
    EXPECT_EQ(view->m_bControlsShown, 1);
}

// 641 and 1280 are the outermost accepted widths; RefusedWidth tries 640 and 1281, one pixel
// beyond each.
INSTANTIATE_TEST_SUITE_P(WidthClasses, LayoutTest, ::testing::Values(641, 800, 801, 1020, 1024, 1025, 1276, 1280),
                         [](const auto& info) { return "Width" + std::to_string(info.param); });

// Absolute coordinates check the layout without the table's arithmetic: the wheel's left edge is
// 400 - 55 = 345.
TEST_F(GameTest, At800TheBoardSitsWhereTheDesignPutsIt) {
    CVespolApp otherApp;   // outlives the fixture, which tears its windows down
    GameFixture other;
    other.Clock().advancePerReadMs = 250;
    ASSERT_TRUE(other.Start(otherApp, SIZE{800, 532}));
    auto* v = dynamic_cast<CVespolView*>(other.View());
    EXPECT_EQ(v->m_rcDeckRow, (RECT{39, 94, 762, 228}));
    EXPECT_EQ(v->m_rcWheel, (RECT{345, 357, 455, 488}));
    EXPECT_EQ(v->m_rcSecondCard, (RECT{360, 356, 458, 490}));
    EXPECT_EQ(v->m_rcScorePanel, (RECT{654, 6, 762, 64}));
}

// A refused width shows its message once, in blue, and then nothing: no paint, no click.
TEST(RefusedWidth, ShowsTheMessageOnceAndHandlesNothing) {
    for (const int width : {640, 1281}) {
        SCOPED_TRACE(width);
        CVespolApp app;   // outlives the fixture, which tears its windows down
        GameFixture fixture;
        ASSERT_TRUE(fixture.Start(app, SIZE{width, 700}));
        auto* view = dynamic_cast<CVespolView*>(fixture.View());
        EXPECT_EQ(view->m_bBadResolution, 1);
        // The mask drops the top byte, so only the colour counts. Blue is the low byte here,
        // whereas in a COLORREF that byte is red.
        auto blue = [&] {
            const TestImage image = fixture.Pixels();
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == 0x0000FF;
            return n;
        };
        EXPECT_GT(blue(), 500);
        fixture.Repaint();
        EXPECT_EQ(blue(), 0) << "the message is drawn by the first paint only";
        const size_t sounds = fixture.SoundNumbers().size();
        // This point lies in the middle of the deck row, where a click at an accepted width would
        // start play or at least buzz. An unchanged sound count and phase show that the click was
        // ignored.
        fixture.Click(width / 2, 150);
        EXPECT_EQ(fixture.SoundNumbers().size(), sounds);
        EXPECT_EQ(view->m_nPhase, kPhaseSetup);
    }
}
