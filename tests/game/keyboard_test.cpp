// Keyboard play and what a screen reader is told. Keys act through the click handler, so a
// game played with keys must draw exactly the boards the same game played with the mouse
// draws; the description is read off the board and says each change once.
#include "game/operation_dc.h"
#include "app/vespol_app.h"
#include "harness/game_fixture.h"
#include <gtest/gtest.h>
#include "hosts/headless/headless_host.h"
#include "platform/accessibility.h"

#include <algorithm>
#include <functional>
#include <string>

namespace keyboard_test {   // its own names, also where the test files are compiled as one
namespace {

bool SaidHas(const std::vector<std::string>& said, const std::string& words) {
    return std::find(said.begin(), said.end(), words) != said.end();
}

// A game on the headless host, driven by clicks or keys, with what a screen reader is told.
struct KeyGame {
    KeyGame() {
        fixture.Clock().advancePerReadMs = 250;   // a spin takes twelve reads of the clock (3 s)
        EXPECT_TRUE(fixture.Start(app, SIZE{1020, 700}));
        view = dynamic_cast<CVespolView*>(fixture.View());
        view->m_nWheelSpeed = 10;   // short busy-waits
    }
    ~KeyGame() { platform::ClearRandScript(); }
    KeyGame(const KeyGame&) = delete;
    KeyGame& operator=(const KeyGame&) = delete;

    CPoint Slot(int k) const { return CPoint(view->m_nDeckLeft + 16 * k + 3, view->m_nDeckTop + 60); }
    CPoint Box(int b) const { return CPoint(view->m_rcWildStrip.left + 38 * (b - 1) + 10, view->m_rcWildStrip.top + 5); }
    static CPoint Centre(const RECT& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    void Click(CPoint p) { fixture.Click(p.x, p.y); }

    const platform::AccessibleDescription& Description() const {
        const platform::AccessibleDescription* d = platform::LastDescription(view);
        EXPECT_NE(d, nullptr);
        static const platform::AccessibleDescription none;
        return d ? *d : none;
    }
    std::string Value(const std::string& id) const {
        for (const auto& part : Description().parts)
            if (part.id == id) return part.value;
        return "<no part " + id + ">";
    }
    const std::vector<std::string>& Said() const { return platform::headless::Said(); }
    // Left or Right until the cursor is on the card of `slot`.
    void CursorToCard(int slot) {
        const std::string want = "card-" + std::to_string(slot);
        for (int guard = 0; guard < 45 && Description().focus != want; ++guard) {
            fixture.Key(std::atoi(Description().focus.c_str() + 5) < slot ? VK_RIGHT : VK_LEFT);
        }
        EXPECT_EQ(Description().focus, want);
    }
    // The first pick of a game or set deals slot j card j; `operation` 1 is TIMES.
    void ScriptFirstPick(int operation) {
        const bool shuffles = view->m_nPhase == kPhaseHandComplete ? view->m_bSetEnded == 1 : view->m_nHandInSet == 0;
        if (shuffles)
            for (int k = 0; k < 40; ++k) platform::ScriptRand({0});
        platform::ScriptRand({operation});
    }

    CVespolApp app;
    GameFixture fixture;
    CVespolView* view = nullptr;
};

class KeyboardTest : public ::testing::Test {
protected:
    KeyGame game;
    GameFixture& fixture = game.fixture;
    CVespolView*& view = game.view;
    const platform::AccessibleDescription& Description() const { return game.Description(); }
    std::string Value(const std::string& id) const { return game.Value(id); }
    const std::vector<std::string>& Said() const { return game.Said(); }
    void CursorToCard(int slot) { game.CursorToCard(slot); }
    void ScriptFirstPick(int operation) { game.ScriptFirstPick(operation); }
    void Click(CPoint p) { game.Click(p); }
    CPoint Slot(int k) const { return game.Slot(k); }
};

} // namespace

// The same game twice, once with the mouse and once with keys alone: after every step the two
// boards, the sounds and the game's numbers are the same. Slot j holds card j (the scripted
// deal): card 4 is wild, card 2 is -7, card 12 is 2.
TEST(KeyboardGame, KeysDrawTheBoardsTheMouseDraws) {
    struct Step {
        const char* what;
        std::function<void(KeyGame&)> prepare;   // the deal scripted, the clock moved on
        std::function<void(KeyGame&)> mouse;
        std::function<void(KeyGame&)> keys;
    };
    struct Snapshot {
        TestImage pixels;
        std::vector<int> sounds;
        int phase, score, countdown, handInSet;
    };
    const auto card = [](int slot) { return [slot](KeyGame& g) { g.Click(g.Slot(slot)); }; };
    const auto cardByKeys = [](int slot) {
        return [slot](KeyGame& g) {
            g.CursorToCard(slot);
            g.fixture.Key(VK_RETURN);
        };
    };
    const auto tick = [](KeyGame& g) { g.fixture.Tick(); };
    const auto later = [](KeyGame& g) { g.fixture.AdvanceMs(1000); };
    const auto firstPick = [](int operation) { return [operation](KeyGame& g) { g.ScriptFirstPick(operation); }; };
    const std::vector<Step> steps = {
        {"countdown plus", later, [](KeyGame& g) { g.Click(g.Centre(g.view->m_rcCountdownUp)); },
         [](KeyGame& g) { g.fixture.Type("+"); }},
        {"countdown plus again, by the cursor", later, [](KeyGame& g) { g.Click(g.Centre(g.view->m_rcCountdownUp)); },
         [](KeyGame& g) {
             g.fixture.Key(VK_UP);   // from the row onto the Count Down's buttons
             g.fixture.Key(VK_RIGHT);
             g.fixture.Key(VK_RETURN);
         }},
        {"countdown minus", later, [](KeyGame& g) { g.Click(g.Centre(g.view->m_rcCountdownDown)); },
         [](KeyGame& g) { g.fixture.Type("-"); }},
        {"wheel faster, with its demonstration", later, [](KeyGame& g) { g.Click(g.Centre(g.view->m_rcSpeedUp)); },
         [](KeyGame& g) {
             g.fixture.Key(VK_DOWN);   // onto the row
             g.fixture.Key(VK_DOWN);   // onto the wheel's buttons
             g.fixture.Key(VK_END);
             g.fixture.Key(VK_RETURN);
         }},
        {"the first pick starts play: card 12 (2); a press made during the spin is refused", firstPick(0),
         [](KeyGame& g) {
             g.fixture.QueuePress(g.Slot(12).x, g.Slot(12).y);
             g.Click(g.Slot(14));
         },
         [](KeyGame& g) {
             g.fixture.Key(VK_UP);   // back onto the row
             g.CursorToCard(12);
             g.fixture.QueueKey(VK_RETURN);
             g.fixture.QueueKey(VK_RIGHT);
             g.fixture.Key(VK_RETURN);
         }},
        {"second pick: card 13 (3)", tick, card(13), cardByKeys(13)},
        {"next hand: card 2 (-7)", firstPick(1), card(2), cardByKeys(2)},
        {"its second card wild (card 4)", tick, card(4), cardByKeys(4)},
        {"the wild card given -7", later, [](KeyGame& g) { g.Click(g.Box(16)); },
         [](KeyGame& g) { g.fixture.Type("-7"); }},
        {"next hand: card 20 (-9)", firstPick(0), card(20), cardByKeys(20)},
    };

    std::vector<Snapshot> byMouse;
    for (const bool keys : {false, true}) {
        KeyGame g;
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(std::string(keys ? "keys: " : "mouse: ") + steps[i].what);
            steps[i].prepare(g);
            (keys ? steps[i].keys : steps[i].mouse)(g);
            Snapshot now{g.fixture.Pixels(), g.fixture.SoundNumbers(), g.view->m_nPhase, g.view->m_nTotalScore,
                         g.view->m_nCountdown, g.view->m_nHandInSet};
            if (!keys) {
                byMouse.push_back(now);
                continue;
            }
            const Snapshot& want = byMouse[i];
            EXPECT_EQ(now.phase, want.phase);
            EXPECT_EQ(now.score, want.score);
            EXPECT_EQ(now.countdown, want.countdown);
            EXPECT_EQ(now.handInSet, want.handInSet);
            EXPECT_EQ(now.sounds, want.sounds);
            EXPECT_TRUE(now.pixels == want.pixels);
        }
        // The game itself: 2 plus 3, then -7 times -7; and the press during the spin buzzed.
        EXPECT_EQ(g.view->m_nTotalScore, 5 + 49);
        EXPECT_EQ(byMouse[4].sounds.back(), 135);
    }
}

TEST_F(KeyboardTest, ADoublePressIsOnePressAndAHeldKeyPressesOnce) {
    fixture.Clock().advancePerReadMs = 0;
    struct Case {
        const char* what;
        std::function<void(GameFixture&)> keys;
        int countdown;
    };
    const Case cases[] = {
        {"two presses 100 ms apart: a double press", [](GameFixture& f) {
             f.QueueType("+");
             f.AdvanceMs(100);
             f.Type("+");
         }, 450},
        {"two presses 600 ms apart: two presses", [](GameFixture& f) {
             f.Type("+");
             f.AdvanceMs(600);
             f.Type("+");
         }, 550},
        {"a cursor move between: two presses", [](GameFixture& f) {
             f.Key(VK_UP);
             f.Key(VK_RIGHT);
             f.Key(VK_RETURN);
             f.Key(VK_LEFT);
             f.Key(VK_RIGHT);
             f.Key(VK_RETURN);
         }, 550},
        {"Enter held down: one press", [](GameFixture& f) {
             f.Key(VK_UP);
             f.Key(VK_RIGHT);
             f.Key(VK_RETURN);
             f.AdvanceMs(600);
             f.Key(VK_RETURN, KF_REPEAT);
             f.Key(VK_RETURN, KF_REPEAT);
         }, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->m_nCountdown = view->m_nCountdownStart = 400;
        view->m_nCountdownBoost = 0;
        fixture.AdvanceMs(1000);
        c.keys(fixture);
        EXPECT_EQ(view->m_nCountdown, c.countdown);
    }
}

TEST_F(KeyboardTest, TheCursorStaysOnTheRowsControlsAndIsShownOnlyOnceAKeyIsUsed) {
    EXPECT_EQ(Description().focus, "card-0") << "the row's first card is the set-up screen's main control";
    EXPECT_FALSE(Description().showFocus);
    Click(Slot(5));   // the mouse alone never shows the cursor
    EXPECT_FALSE(Description().showFocus);
    fixture.Key(VK_END);
    EXPECT_TRUE(Description().showFocus);
    EXPECT_EQ(Description().focus, "card-39");
    fixture.Key(VK_RIGHT);
    EXPECT_EQ(Description().focus, "card-39") << "the cursor stops at the end of the row";
    fixture.Key(VK_HOME);
    EXPECT_EQ(Description().focus, "card-0");
    fixture.Key(VK_LEFT);
    EXPECT_EQ(Description().focus, "card-0");
    fixture.Key(VK_RIGHT);
    fixture.Key(VK_RIGHT);
    EXPECT_EQ(Description().focus, "card-2") << "the picked card 5 is not in the row";
    for (int k = 0; k < 3; ++k) fixture.Key(VK_RIGHT);
    EXPECT_EQ(Description().focus, "card-6");
}

TEST_F(KeyboardTest, AScreenReaderIsToldAHandAsItHappens) {
    platform::headless::ClearSaid();
    ScriptFirstPick(1);   // TIMES
    CursorToCard(3);      // card 3: -6
    fixture.Key(VK_RETURN);
    for (const char* words : {"First card: minus six", "Wheel: turning", "Wheel: TIMES", "Hand 1 of 7.",
                              "Count Down: started from 400", "PICK A SECOND CARD BY CLICKING ON IT"}) {
        EXPECT_TRUE(SaidHas(Said(), words)) << words;
    }
    EXPECT_LT(std::find(Said().begin(), Said().end(), "Wheel: turning"),
              std::find(Said().begin(), Said().end(), "Wheel: TIMES"));

    platform::headless::ClearSaid();
    for (int k = 0; k < 20; ++k) fixture.Tick();
    EXPECT_TRUE(Said().empty()) << "the count down's ticks are not said: " << Said().front();
    fixture.Type("c");
    ASSERT_EQ(Said().size(), 1u);
    EXPECT_EQ(Said().back(), "Count Down: 379");

    platform::headless::ClearSaid();
    CursorToCard(17);   // card 17: 7
    fixture.Key(VK_RETURN);
    for (const char* words : {"Second card: seven", "Result: minus 42", "Total Score: minus 42"}) {
        EXPECT_TRUE(SaidHas(Said(), words)) << words;
    }
    EXPECT_EQ(Value("first-card"), "minus six");
    EXPECT_EQ(Value("wheel"), "TIMES");
    EXPECT_EQ(Value("result"), "minus 42");

    // The count down runs out: said once; the game ends at the next press on the row.
    platform::headless::ClearSaid();
    view->m_nCountdown = 1;
    fixture.Tick();
    fixture.Tick();
    EXPECT_EQ(Said(), std::vector<std::string>{"Count Down: run out"});
    fixture.AdvanceMs(1000);
    fixture.Key(VK_RETURN);
    EXPECT_EQ(view->m_nPhase, kPhaseGameOver);
    EXPECT_TRUE(SaidHas(Said(), "Game over. Total score minus 42. Press Enter for a new game."));
    EXPECT_EQ(Description().focus, "game");
    fixture.AdvanceMs(1000);
    fixture.Key(VK_SPACE);
    EXPECT_EQ(view->m_nPhase, kPhaseSetup);
    EXPECT_TRUE(SaidHas(Said(), "ADJUST WHEEL SPEED OR PICK A CARD BY CLICKING ON IT"));
}

TEST_F(KeyboardTest, AWildCardAsksForItsValueAndTheStripTakesDigitsOrTheCursor) {
    ScriptFirstPick(0);
    CursorToCard(4);   // card 4 is wild
    fixture.Key(VK_RETURN);
    ASSERT_EQ(view->m_nPhase, kPhaseFirstWild);
    EXPECT_EQ(Value("first-card"), "wild card, choose its value");
    EXPECT_TRUE(SaidHas(Said(), "CONGRATULATIONS! YOU GOT A WILD CARD. SELECT A VALUE FROM ONE OF THE BOXES ABOVE BY "
                                 "CLICKING ON IT NOW"));
    EXPECT_EQ(Description().focus, "box-1");
    fixture.Tick();
    // Escape forgets a typed minus; the cursor picks the strip's fourth box.
    fixture.Type("-");
    fixture.Key(VK_ESCAPE);
    for (int k = 0; k < 3; ++k) fixture.Key(VK_RIGHT);
    fixture.Key(VK_RETURN);
    EXPECT_EQ(view->m_nFirstValue, 4);
    EXPECT_EQ(Value("first-card"), "four");
}

// The words for a change: live parts that changed or appeared, in reading order; nothing for a
// part that is not live, that did not change, or whose value is empty.
TEST(AccessibilityWords, LivePartsThatChangedAreSaid) {
    using platform::AccessiblePart;
    platform::AccessibleDescription before, after;
    before.parts = {AccessiblePart{"score", {}, "Total Score", "zero", {}, true, false},
                    AccessiblePart{"countdown", {}, "Count Down", "400", {}, false, false},
                    AccessiblePart{"prompt", {}, "", "PICK A CARD", {}, true, false}};
    after = before;
    EXPECT_TRUE(platform::WordsForChange(before, after).empty());
    after.parts[0].value = "12";
    after.parts[1].value = "399";
    after.parts[2].value = "";
    after.parts.push_back(AccessiblePart{"result", {}, "Result", "12", {}, true, false});
    after.parts.push_back(AccessiblePart{"game", {}, "", "Hand 2 of 7.", {}, true, false});
    EXPECT_EQ(platform::WordsForChange(before, after),
              (std::vector<std::string>{"Total Score: 12", "Result: 12", "Hand 2 of 7."}));
}

} // namespace keyboard_test
