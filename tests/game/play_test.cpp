// Playing through the entry points the platform calls: clicks, ticks and repaints.
#include "game/operation_dc.h"
#include "game_test_support.h"

class PlayTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        view->m_nWheelSpeed = 10;   // short busy-waits
    }
    // The first pick of a game or set: the deal in card order, slot j holding card j.
    void FirstPick(int slot, int operation) {
        const bool shuffles = view->m_nPhase == kPhaseHandComplete ? view->m_bSetEnded == 1 : view->m_nHandInSet == 0;
        if (shuffles) ScriptDeal(operation);
        else platform::ScriptRand({operation});
        Click(Slot(slot));
        fixture.Tick();   // the click-rate guard lets the next click through after a tick
    }
    void PlayHand(int first, int second, int operation) {
        FirstPick(first, operation);
        Click(Slot(second));
    }
};

TEST_F(PlayTest, ConstructionAndFirstPaint) {
    EXPECT_EQ(view->m_nCountdown, 400);
    EXPECT_EQ(view->m_nCountdownStart, 400);
    EXPECT_EQ(view->m_nTotalScore, 0);
    EXPECT_EQ(view->m_nHandInSet, 0);
    EXPECT_EQ(view->m_nWheelSpeed, 10);
    EXPECT_EQ(view->m_nCountdownAtPick, 19999);
    for (int k = 0; k < 46; ++k) EXPECT_EQ(view->m_bSlotFull[k], k < 40 ? 1 : 0) << k;
    EXPECT_EQ(fixture.SoundNumbers(), std::vector<int>{132});
    const CString title = view->GetDocument()->GetTitle();
    EXPECT_EQ(title, view->m_strTitle);
    EXPECT_NE(std::string(title).find(" -- Version D509 of"), std::string::npos);
    EXPECT_EQ(std::string(fixture.Frame()->GetWindowText()), std::string(title) + " - Sumbrix");

    fixture.Repaint();
    EXPECT_EQ(fixture.SoundNumbers(), std::vector<int>{132}) << "the start-up sound plays once";
    EXPECT_EQ(view->GetDocument()->GetTitle(), title);
}

TEST_F(PlayTest, ClicksOffTheBoardBuzzAndChangeNothing) {
    Click(CPoint(5, 650));
    EXPECT_EQ(view->m_nPhase, kPhaseSetup);
    EXPECT_EQ(fixture.SoundNumbers().back(), 135);
}

TEST_F(PlayTest, ChooseSlotPicksTheVisibleCard) {
    struct Case { int dx; int slot; };
    for (const Case c : {Case{0, 0}, {639, 39}, {640, 39}, {719, 39}, {720, -1}, {722, -1}}) {
        EXPECT_EQ(view->ChooseSlot(CPoint(view->m_nDeckLeft + c.dx, 150)), c.slot) << c.dx;
    }
    // With slots 20 to 25 empty, strip 26's own card is still there; strip 25 falls back five
    // strips to nothing; with slot 19 full, strip 24 finds it.
    for (int k = 20; k <= 25; ++k) view->m_bSlotFull[k] = 0;
    EXPECT_EQ(view->ChooseSlot(CPoint(view->m_nDeckLeft + 16 * 26, 150)), 26);
    EXPECT_EQ(view->ChooseSlot(CPoint(view->m_nDeckLeft + 16 * 24, 150)), 19);
    EXPECT_EQ(view->ChooseSlot(CPoint(view->m_nDeckLeft + 16 * 25, 150)), -1);
}

TEST_F(PlayTest, DeckRowEdgesStartPlayOrBuzz) {
    // x offset 723 is outside the row: a buzz, still phase 0.
    Click(CPoint(view->m_nDeckLeft + 723, 150));
    EXPECT_EQ(view->m_nPhase, kPhaseSetup);
    // x offset 722 is inside: play starts, but no card is there, so it buzzes in phase 2.
    Click(CPoint(view->m_nDeckLeft + 722, view->m_nDeckTop + 134));
    EXPECT_EQ(view->m_nPhase, kPhaseFirstPick);
    EXPECT_EQ(view->m_bTimerRunning, 1);
    EXPECT_EQ(fixture.SoundNumbers().back(), 135);
}

TEST_F(PlayTest, ButtonEdgesAreInside) {
    const RECT up = view->m_rcCountdownUp;
    Click(CPoint(up.right, up.bottom));
    EXPECT_EQ(view->m_nCountdown, 450);
    Click(CPoint(up.right + 1, up.top));
    EXPECT_EQ(view->m_nCountdown, 450);
    EXPECT_EQ(fixture.SoundNumbers().back(), 135);
}

TEST_F(PlayTest, CountdownButtons) {
    const CPoint up = Centre(view->m_rcCountdownUp);
    const CPoint down = Centre(view->m_rcCountdownDown);
    Click(up);
    Click(up);
    Click(down);
    EXPECT_EQ(view->m_nCountdown, 450);
    EXPECT_EQ(view->m_nCountdownBoost, 50);
    Click(down);
    for (int k = 0; k < 22; ++k) Click(up);
    EXPECT_EQ(view->m_nCountdown, 13050);
    Click(up);
    EXPECT_EQ(view->m_nCountdown, 13050);
    EXPECT_EQ(view->m_nCountdownStart, 13050);
    for (int k = 0; k < 22; ++k) Click(down);
    EXPECT_EQ(view->m_nCountdown, 400);
    Click(down);
    EXPECT_EQ(view->m_nCountdown, 400);
    EXPECT_EQ(view->m_nCountdownBoost, 0);
}

TEST_F(PlayTest, SpeedButtonsAlwaysDrawBarsAndSpin) {
    const CPoint faster = Centre(view->m_rcSpeedUp);
    const CPoint slower = Centre(view->m_rcSpeedDown);
    fixture.Clock().advancePerReadMs = 1000;
    Click(faster);   // at 10 already: stays, still spins
    EXPECT_EQ(view->m_nWheelSpeed, 10);
    EXPECT_GT(Count(163), 0);
    const int frame = view->m_nWheelFrame % 14;
    EXPECT_TRUE(frame == 0 || frame == 7);
    Click(slower);
    EXPECT_EQ(view->m_nWheelSpeed, 20);
    EXPECT_EQ(view->m_nPhase, kPhaseSetup);
}

// The bars beside the wheel are 128 - 4/10 of the speed long: 124 at 10, 80 at 120, none at 320.
TEST_F(PlayTest, SpeedBarsShowTheSpeed) {
    for (const auto& [speed, length] : {std::pair{10, 124}, {120, 80}, {320, 0}}) {
        view->m_nWheelSpeed = speed;
        fixture.Repaint();
        const RECT w = view->m_rcWheel;
        const RECT leftGap{w.left - 4, w.top, w.left, w.bottom};
        const RECT rightGap{w.right, w.top, w.right + 4, w.bottom};
        EXPECT_EQ(CountColour(leftGap, kBlack), 2 * length) << speed;
        EXPECT_EQ(CountColour(rightGap, kBlack), 2 * length) << speed;
    }
}

TEST_F(PlayTest, TheKnownDealAndTheDrawsPerPick) {
    platform::ScriptRand({41, 5});
    for (int k = 0; k < 38; ++k) platform::ScriptRand({0});
    platform::ScriptRand({1});
    const long before = platform::RandCalls();
    Click(Slot(0));
    EXPECT_EQ(platform::RandCalls() - before, 41);
    EXPECT_EQ(view->m_nDeckOrder[0], 1);
    EXPECT_EQ(view->m_nDeckOrder[1], 6);
    EXPECT_EQ(g_nCardValue[view->m_nDeckOrder[0]], -8);
    EXPECT_EQ(g_nCardValue[view->m_nDeckOrder[1]], -4);
    EXPECT_EQ(view->m_nFirstValue, -8);
    EXPECT_EQ(view->m_nOperation, 1);
    EXPECT_EQ(view->m_nWheelFrame % 14, 7);
    EXPECT_EQ(view->m_nPhase, kPhaseSecondPick);
    fixture.Tick();
    Click(Slot(1));
    EXPECT_EQ(view->m_nHandResult, 32);
    // The next hand's first pick draws one number.
    const long beforeSecond = platform::RandCalls();
    Click(Slot(5));
    EXPECT_EQ(view->m_nHandInSet, 1);
    EXPECT_EQ(platform::RandCalls() - beforeSecond, 1);
}

TEST_F(PlayTest, AfterAShuffleEveryCardLiesOnceInTheRow) {
    view->ShuffleDeck();
    std::vector<int> seen(40, 0);
    for (int card : view->m_nDeckOrder) ++seen.at(card);
    EXPECT_EQ(seen, std::vector<int>(40, 1));
}

// Clicks made during a spin are handled after it, before the next tick, and refused; the
// same click one tick later is accepted.
TEST_F(PlayTest, ClicksQueuedDuringASpinAreRefused) {
    ScriptDeal(0);
    fixture.QueuePress(Slot(1).x, Slot(1).y);
    fixture.QueuePress(Slot(2).x, Slot(2).y);
    fixture.RunUntilIdle();
    EXPECT_EQ(view->m_nPhase, kPhaseSecondPick);
    EXPECT_EQ(view->m_bSlotFull[2], 1) << "the queued click picked nothing";
    EXPECT_EQ(fixture.SoundNumbers().back(), 135);
    EXPECT_EQ(view->m_nCountdown, 399) << "one tick after the spin, not one per 60 ms missed";
    Click(Slot(2));
    EXPECT_EQ(view->m_nPhase, kPhaseHandComplete);
    EXPECT_EQ(view->m_nHandResult, -8 + -7);
}

TEST_F(PlayTest, ADoubleClickIsNeitherAPickNorABuzz) {
    FirstPick(1, 0);
    const size_t sounds = fixture.SoundNumbers().size();
    fixture.DoubleClick(Slot(3).x, Slot(3).y);
    // The first press picks; the double click's second press does nothing.
    EXPECT_EQ(view->m_nPhase, kPhaseHandComplete);
    EXPECT_EQ(fixture.SoundNumbers().size(), sounds);
}

TEST_F(PlayTest, WildStripBoxes) {
    const int left = view->m_rcWildStrip.left;
    const int y = view->m_rcWildStrip.top;
    for (const auto& [dx, value] : {std::pair{0, 1}, {37, 1}, {38, 2}, {341, 9}, {342, -1}, {683, -9}}) {
        EXPECT_EQ(view->WildStripValue(CPoint(left + dx, y)), value) << dx;
    }
    EXPECT_TRUE(view->HitsWildStrip(CPoint(left + 683, view->m_rcWildStrip.bottom)));
    EXPECT_FALSE(view->HitsWildStrip(CPoint(left + 684, y)));
}

TEST_F(PlayTest, WildFirstCardWaitsForItsValue) {
    FirstPick(4, 1);   // card 4 is wild; TIMES
    EXPECT_EQ(view->m_nPhase, kPhaseFirstWild);
    EXPECT_EQ(view->m_nFirstValue, 0);
    EXPECT_GT(CountColour(view->m_rcMessageLine, kPurple), 0);
    Click(CPoint(5, 600));   // off the strip
    EXPECT_EQ(view->m_nPhase, kPhaseFirstWild);
    EXPECT_EQ(fixture.SoundNumbers().back(), 135);
    // A full repaint shows the wild card and the strip, and no wheel.
    fixture.Repaint();
    EXPECT_EQ(view->m_nPhase, kPhaseFirstWild);
    EXPECT_TRUE(AllWhite(view->m_rcWheel));
    Click(Box(12));   // -3
    EXPECT_EQ(view->m_nFirstValue, -3);
    EXPECT_EQ(view->m_nPhase, kPhaseSecondPick);
    EXPECT_EQ(view->m_nWheelFrame % 14, 7) << "the operation drawn at the first pick";
    fixture.Tick();
    Click(Slot(13));   // 3
    EXPECT_EQ(view->m_nHandResult, -9);
    EXPECT_EQ(view->m_nTotalScore, -9);
}

// A wild second card: the result's colours, and when the taken card leaves the deck row. In
// hands 0 to 5 the row is redrawn without it at once; in the seventh hand (6) it stays drawn
// until its value is chosen.
TEST_F(PlayTest, WildSecondCardAndTheResultColours) {
    struct Case { int hand; int first; int box; int operation; int result; COLORREF colour; };
    // slot 0 is -9, slot 19 is 9, slot 9 is -1, slot 14 is 4, slot 12 is 2.
    const Case cases[] = {
        {0, 0, 18, 0, -18, kRed},   // -9 PLUS -9
        {6, 0, 9, 1, -81, kRed},    // -9 TIMES 9
        {0, 19, 9, 1, 81, kBlack},  // 9 TIMES 9
        {6, 13, 12, 0, 0, kBlack},  // 3 PLUS -3
        {0, 9, 11, 0, -3, kRed},    // -1 PLUS -2
    };
    const auto row = [&] {
        const RECT& r = view->m_rcDeckRow;
        return fixture.Pixels().copy(r.left, r.top, r.right - r.left, r.bottom - r.top);
    };
    int score = 0;
    int wild = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        if (view->m_nPhase == kPhaseHandComplete) {
            view->m_nHandInSet = 6;
            Click(Slot(30));   // the set end refills the row
            if (c.hand == 6) {
                view->m_bSetEnded = 0;   // the next click starts the seventh hand of the same deal
                view->m_nHandInSet = 5;
            }
        }
        FirstPick(c.first, c.operation);
        ASSERT_EQ(view->m_nHandInSet, c.hand);
        Click(Slot(wild));
        ASSERT_EQ(view->m_nPhase, kPhaseSecondWild);
        EXPECT_EQ(view->m_bSlotFull[wild], 0);
        const TestImage waiting = row();
        Click(Box(c.box));
        const TestImage chosen = row();
        view->DrawDeckRow();   // the row as its slots say it is
        EXPECT_EQ(waiting == row(), c.hand < 6) << "the taken card is still in the row only in hand 6";
        EXPECT_TRUE(chosen == row()) << "once its value is chosen the card has left the row";
        EXPECT_EQ(view->m_nPhase, kPhaseHandComplete);
        EXPECT_EQ(view->m_nHandResult, c.result);
        score += c.result;
        EXPECT_EQ(view->m_nTotalScore, score);
        EXPECT_GT(CountColour(view->m_rcResult, c.colour), 50);
        EXPECT_EQ(CountColour(view->m_rcResult, c.colour == kRed ? kBlack : kRed), 0);
        // A repaint shows the same hand and does not score it again.
        fixture.Repaint();
        EXPECT_EQ(view->m_nTotalScore, score);
        EXPECT_EQ(view->m_nPhase, kPhaseHandComplete);
        EXPECT_GT(CountColour(view->m_rcResult, c.colour), 50);
        wild = wild == 4 ? 10 : 4;
    }
}

TEST_F(PlayTest, RepaintKeepsPhaseAndScoreInEveryPhase) {
    auto check = [&](int phase) {
        const int score = view->m_nTotalScore;
        ASSERT_EQ(view->m_nPhase, phase);
        fixture.Repaint();
        EXPECT_EQ(view->m_nPhase, phase);
        EXPECT_EQ(view->m_nTotalScore, score);
    };
    check(kPhaseSetup);
    FirstPick(4, 0);
    check(kPhaseFirstWild);
    Click(Box(1));
    fixture.Tick();
    check(kPhaseSecondPick);
    // The repaint in phase 4 ends with the second-card prompt in green.
    EXPECT_GT(CountColour(view->m_rcPromptLine, kGreen), 0);
    EXPECT_EQ(CountColour(view->m_rcPromptLine, kDarkBlue), 0);
    Click(Slot(10));
    check(kPhaseSecondWild);
    Click(Box(2));
    check(kPhaseHandComplete);
    Click(Slot(3));   // next hand's first pick
    fixture.Tick();
    Click(CPoint(5, 650));
    check(kPhaseSecondPick);
}

TEST_F(PlayTest, ThreeSetsPlay21HandsWithAReshuffleEachSet) {
    int hands = 0;
    for (int set = 0; set < 3; ++set) {
        for (int hand = 0; hand < 7; ++hand) {
            const long before = platform::RandCalls();
            FirstPick(2 * hand + 11, 0);
            EXPECT_EQ(platform::RandCalls() - before, hand == 0 ? 41 : 1);
            EXPECT_EQ(view->m_nHandInSet, hand);
            Click(Slot(2 * hand + 12));
            ASSERT_EQ(view->m_nPhase, kPhaseHandComplete);
            ++hands;
        }
        // The set end: the row is blank while sound 151 plays, then full again.
        const size_t before = fixture.SoundNumbers().size();
        Click(Slot(20));
        EXPECT_EQ(fixture.SoundNumbers().at(before), 151);
        EXPECT_EQ(view->m_nPhase, kPhaseHandComplete);
        EXPECT_EQ(view->m_nHandInSet, 0);
        for (int k = 0; k < 40; ++k) EXPECT_EQ(view->m_bSlotFull[k], 1);
    }
    EXPECT_EQ(hands, 21);
}

TEST_F(PlayTest, RunOutAfterN1TicksEndsTheGameAtTheHandBoundary) {
    FirstPick(11, 0);
    Click(Slot(12));
    // The tick overdue after the spin and FirstPick's own tick have come already.
    int ticks = 400 - view->m_nCountdown;
    while (view->m_bTimeUp == 0 && ticks < 1000) {
        ASSERT_TRUE(fixture.Tick());
        ++ticks;
    }
    EXPECT_EQ(ticks, 401);
    EXPECT_EQ(view->m_nCountdown, 0);
    EXPECT_EQ(view->m_bTimerRunning, 0);
    EXPECT_EQ(fixture.SoundNumbers().back(), 149);
    EXPECT_FALSE(fixture.Tick()) << "the timer is killed";
    // A repaint with the hand complete and the time up shows the game-over picture.
    Click(Slot(20));
    EXPECT_EQ(view->m_nPhase, kPhaseGameOver);
    EXPECT_EQ(view->m_bControlsShown, 0);
    EXPECT_EQ(view->m_nCountdownAtPick, 19999);
    EXPECT_TRUE(AllWhite(view->m_rcDeckRow));
    EXPECT_FALSE(AllWhite(RECT{360, 250, 660, 450})) << "the game-over picture, centred";
    // Any click starts a new game.
    Click(CPoint(3, 3));
    EXPECT_EQ(view->m_nPhase, kPhaseSetup);
    EXPECT_EQ(view->m_nCountdown, 400);
    EXPECT_EQ(view->m_nTotalScore, 0);
    EXPECT_EQ(view->m_bTimeUp, 0);
    EXPECT_EQ(view->m_bControlsShown, 1);
}

TEST_F(PlayTest, ARunOutDuringAHandFinishesTheHand) {
    view->m_nCountdown = view->m_nCountdownStart = 1;
    FirstPick(4, 1);   // wild first card; the tick takes the countdown to 0
    fixture.Tick();    // and this one runs it out
    ASSERT_EQ(view->m_bTimeUp, 1);
    EXPECT_EQ(view->m_nPhase, kPhaseFirstWild);
    Click(Box(2));
    EXPECT_EQ(view->m_nPhase, kPhaseSecondPick);
    Click(Slot(19));
    EXPECT_EQ(view->m_nPhase, kPhaseHandComplete);
    EXPECT_EQ(view->m_nTotalScore, 18);
    Click(Slot(30));
    EXPECT_EQ(view->m_nPhase, kPhaseGameOver);
}

TEST_F(PlayTest, SettingsSurviveANewGame) {
    view->m_nWheelSpeed = 40;
    Click(Centre(view->m_rcCountdownUp));
    Click(Centre(view->m_rcCountdownUp));
    ASSERT_EQ(view->m_nCountdown, 550);
    view->m_nCountdown = 1;
    FirstPick(11, 0);
    fixture.Tick();
    Click(Slot(12));
    ASSERT_EQ(view->m_bTimeUp, 1);
    Click(Slot(20));
    ASSERT_EQ(view->m_nPhase, kPhaseGameOver);
    Click(CPoint(500, 600));
    EXPECT_EQ(view->m_nWheelSpeed, 40);
    EXPECT_EQ(view->m_nCountdown, 550);
    EXPECT_EQ(view->m_nCountdownBoost, 100);
    Click(Centre(view->m_rcCountdownDown));
    EXPECT_EQ(view->m_nCountdown, 450);
}

TEST_F(PlayTest, NoTimerAvailable) {
    platform::test::SetTimersFailing(true);
    Click(Slot(3));
    platform::test::SetTimersFailing(false);
    ScriptDeal(0);
    ASSERT_FALSE(fixture.Boxes().empty());
    EXPECT_EQ(fixture.Boxes().back().text, "No timer available");
    EXPECT_EQ(fixture.Boxes().back().caption, "SDI:SUMBRIX");
    EXPECT_EQ(view->m_nPhase, kPhaseFirstPick);
    EXPECT_EQ(view->m_bSlotFull[3], 1);
    Click(Slot(3));
    EXPECT_EQ(view->m_nPhase, kPhaseSecondPick);
}

TEST_F(PlayTest, TheTickClearsTheDigitWindow) {
    for (int k = 0; k < 18; ++k) Click(Centre(view->m_rcCountdownUp));
    view->m_nCountdown = 10000;
    fixture.Repaint();   // shows 10000
    FirstPick(11, 0);   // two ticks: 9999, then 9998
    ASSERT_EQ(view->m_nCountdown, 9998);
    // The digits are those of "9998" alone: redrawing it over a cleared window changes nothing.
    const TestImage before = fixture.Pixels().copy(view->m_rcCountdownText.left, view->m_rcCountdownText.top, 74, 25);
    {
        OperationDC op(*view);
        view->ClearRect(view->m_rcCountdownText);
        view->DrawCountdownDigits();
    }
    const TestImage after = fixture.Pixels().copy(view->m_rcCountdownText.left, view->m_rcCountdownText.top, 74, 25);
    EXPECT_EQ(before, after);
}
