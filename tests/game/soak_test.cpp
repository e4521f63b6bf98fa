// A long run of random play: clicks anywhere (off the board too) and double clicks, ticks,
// repaints and menu commands, over many games, with every invariant of the game checked after
// every event, and memory in use and open file descriptors flat from the first thousand events
// to the last. CI runs a short soak; SUMBRIX_SOAK_EVENTS=1000000 runs the long one, and
// SUMBRIX_SOAK_SEED picks another stream of events.
#include "app/vespol_app.h"
#include "game/vespol_view.h"
#include "harness/game_fixture.h"
#include "platform/messages.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <random>
#include <sstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer's own count of live heap bytes: its allocator replaces malloc's (GCC ships no
// header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr long kCiEvents = 15000;
constexpr long kBaselineEvent = 1000;
// Memory in use may move by a few caches' worth (fonts, glyphs, Qt's event pools), not by a
// leak of an object per event or per game.
constexpr long kMemorySlackBytes = 2L << 20;

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

size_t BytesInUse() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

int OpenDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

int FullSlots(const CVespolView& v) {
    int n = 0;
    for (int k = 0; k < 40; ++k) n += v.m_bSlotFull[k];
    return n;
}

// Cards of the current set no longer in the row: two per completed hand, and those of the hand
// in play. After a set end the row is full again although the hand number is still 0.
int CardsTaken(const CVespolView& v) {
    if (v.m_bSetEnded) return 0;
    int inHand = 0;
    switch (v.m_nPhase) {
    case kPhaseFirstWild:
    case kPhaseSecondPick: inHand = 1; break;
    case kPhaseSecondWild:
    case kPhaseHandComplete: inHand = 2; break;
    default: break;
    }
    return 2 * v.m_nHandInSet + inHand;
}

// Everything the game promises about its state; empty when all hold.
struct Tracker {
    int expectedScore = 0;
    int prevPhase = kPhaseSetup;
    int slotsAtGameOver = 40;
    long hands = 0, setEnds = 0, wildValues = 0;
    bool sawSetEnd = false;

    std::string Check(const CVespolView& v) {
        std::ostringstream broken;
        const int phase = v.m_nPhase;
        if (phase != 0 && (phase < 2 || phase > 6) && phase != 9) broken << "phase " << phase << "; ";
        // The score is the sum of the results scored: one per hand, when it becomes complete.
        if (phase == kPhaseHandComplete && (prevPhase == kPhaseSecondPick || prevPhase == kPhaseSecondWild)) {
            expectedScore += v.m_nHandResult;
            ++hands;
        }
        // What the run went through, so a soak that never reaches a part of the game shows it.
        wildValues += (prevPhase == kPhaseFirstWild || prevPhase == kPhaseSecondWild) && phase != prevPhase;
        setEnds += v.m_bSetEnded && !sawSetEnd;
        sawSetEnd = v.m_bSetEnded;
        if (prevPhase == kPhaseGameOver && phase == kPhaseSetup) expectedScore = 0;
        if (v.m_nTotalScore != expectedScore)
            broken << "score " << v.m_nTotalScore << " but the results add up to " << expectedScore << "; ";
        if (phase == kPhaseGameOver) {
            if (prevPhase != kPhaseGameOver) slotsAtGameOver = FullSlots(v);
            if (FullSlots(v) != slotsAtGameOver) broken << "the row changed under the game-over picture; ";
        } else if (FullSlots(v) + CardsTaken(v) != 40) {
            broken << FullSlots(v) << " full slots and " << CardsTaken(v) << " cards taken (hand "
                   << v.m_nHandInSet << ", phase " << phase << "); ";
        }
        for (int k = 40; k < 46; ++k)
            if (v.m_bSlotFull[k]) broken << "slot " << k << " full; ";
        if (v.m_nHandInSet < 0 || v.m_nHandInSet > 6) broken << "hand " << v.m_nHandInSet << "; ";
        if (v.m_nCountdown < 0 || v.m_nCountdown > 13050) broken << "countdown " << v.m_nCountdown << "; ";
        if (phase == kPhaseSetup && v.m_nCountdown != v.m_nCountdownStart)
            broken << "set-up countdown " << v.m_nCountdown << " of " << v.m_nCountdownStart << "; ";
        if (v.m_bTimeUp && (v.m_bTimerRunning || v.m_nCountdown != 0))
            broken << "time up with the timer " << (v.m_bTimerRunning ? "running" : "stopped") << " at "
                   << v.m_nCountdown << "; ";
        const bool timerSet = platform::TheMessageLoop().timers.NextDueMs().has_value();
        if (timerSet != bool(v.m_bTimerRunning))
            broken << "timer " << (timerSet ? "set" : "not set") << " but m_bTimerRunning " << v.m_bTimerRunning << "; ";
        if (v.m_nWheelSpeed < 10 || v.m_nWheelSpeed > 320 || v.m_nWheelSpeed % 10)
            broken << "wheel speed " << v.m_nWheelSpeed << "; ";
        prevPhase = phase;
        return broken.str();
    }
};

class Soak {
public:
    Soak(GameFixture& fixture, CVespolView& view, unsigned seed) : f(fixture), v(view), rng(seed) {}

    // One random event; returns what it was, for the failure message.
    std::string Step() {
        // A slow wheel makes a spin cost n^3 per frame; a player who slowed it speeds it up again.
        if (v.m_nPhase == kPhaseSetup && v.m_nWheelSpeed > 30) return Click(Centre(v.m_rcSpeedUp), "speed up");
        const int roll = Uniform(0, 99);
        if (roll < 20) return Click(Anywhere(), "click anywhere");
        if (roll < 45) return Click(OnDeck(), "click on the row");
        if (roll < 55) return Click(OnStrip(), "click on the strip");
        if (roll < 58) return Click(OnButton(), "click on a button");
        if (roll < 63) {
            const POINT p = Uniform(0, 1) ? OnDeck() : Anywhere();
            f.DoubleClick(p.x, p.y);
            return Describe("double click", p);
        }
        if (roll < 90) {
            if (!f.Tick()) {
                f.AdvanceMs(60);
                f.RunUntilIdle();
            }
            return "tick";
        }
        if (roll < 96) {
            f.Repaint();
            return "repaint";
        }
        static constexpr UINT kCommands[] = {ID_APP_ABOUT, ID_FILE_PRINT_SETUP, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW};
        const UINT id = kCommands[Uniform(0, 3)];
        f.Command(id);
        return "command " + std::to_string(id);
    }

private:
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    static std::string Describe(const char* what, POINT p) {
        return std::string(what) + " at " + std::to_string(p.x) + "," + std::to_string(p.y);
    }
    std::string Click(POINT p, const char* what) {
        f.Click(p.x, p.y);
        return Describe(what, p);
    }
    // Anywhere in the client area and a little beyond it.
    POINT Anywhere() {
        return POINT{Uniform(-8, int(v.m_rcClient.right) + 8), Uniform(-8, int(v.m_rcClient.bottom) + 8)};
    }
    // On the row, and a pixel or two past its edges.
    POINT OnDeck() { return POINT{v.m_nDeckLeft + Uniform(-2, 724), v.m_nDeckTop + Uniform(-2, 136)}; }
    POINT OnStrip() {
        const RECT& s = v.m_rcWildStrip;
        return POINT{Uniform(int(s.left) - 2, int(s.right) + 2), Uniform(int(s.top) - 2, int(s.bottom) + 2)};
    }
    POINT OnButton() {
        const RECT* buttons[] = {&v.m_rcSpeedUp, &v.m_rcSpeedDown, &v.m_rcCountdownUp, &v.m_rcCountdownDown};
        const RECT& b = *buttons[Uniform(0, 3)];
        return POINT{Uniform(int(b.left), int(b.right)), Uniform(int(b.top), int(b.bottom))};
    }

    GameFixture& f;
    CVespolView& v;
    std::mt19937 rng;
};

TEST(Soak, RandomPlayKeepsEveryInvariantAndLeaksNothing) {
    const long events = std::max(EnvNumber("SUMBRIX_SOAK_EVENTS", kCiEvents), kBaselineEvent + 1);
    const unsigned seed = unsigned(EnvNumber("SUMBRIX_SOAK_SEED", 1998));
    SCOPED_TRACE("SUMBRIX_SOAK_SEED=" + std::to_string(seed));

    CVespolApp app;
    GameFixture fixture;
    fixture.Clock().advancePerReadMs = 250;   // a spin ends after twelve reads of the clock
    ASSERT_TRUE(fixture.Start(app));
    auto* view = dynamic_cast<CVespolView*>(fixture.View());
    ASSERT_NE(view, nullptr);

    Tracker tracker;
    Soak soak(fixture, *view, seed);
    size_t baselineBytes = 0;
    int baselineFds = 0;
    int games = 0;
    std::string samples;   // memory in use after each tenth of the run, KiB over the baseline
    for (long i = 1; i <= events; ++i) {
        const std::string event = soak.Step();
        const int before = tracker.prevPhase;
        const std::string broken = tracker.Check(*view);
        ASSERT_TRUE(broken.empty()) << "after event " << i << " (" << event << "): " << broken;
        games += before == kPhaseGameOver && view->m_nPhase == kPhaseSetup;
        // Recorded sounds and message boxes are the fixture's logs, not the program's memory.
        if (i % 1000 == 0) {
            platform::ClearRecordedSounds();
            platform::test::ClearShownBoxes();
        }
        if (i == kBaselineEvent) {
            fixture.RunUntilIdle();
            baselineBytes = BytesInUse();
            baselineFds = OpenDescriptors();
        }
        if (i > kBaselineEvent && i % (events / 10) == 0)
            samples += " " + std::to_string((long(BytesInUse()) - long(baselineBytes)) / 1024);
    }
    fixture.RunUntilIdle();
    platform::ClearRecordedSounds();
    platform::test::ClearShownBoxes();
    const long grown = long(BytesInUse()) - long(baselineBytes);
    std::printf("soak: %ld events, %d games, %ld hands, %ld set ends, %ld wild values, seed %u; memory in use "
                "%+ld bytes and %d descriptors since event %ld (KiB by tenths:%s)\n",
                events, games, tracker.hands, tracker.setEnds, tracker.wildValues, seed, grown,
                OpenDescriptors() - baselineFds, kBaselineEvent, samples.c_str());
    EXPECT_LE(grown, kMemorySlackBytes) << "memory in use grew from event " << kBaselineEvent << " to " << events;
    EXPECT_EQ(OpenDescriptors(), baselineFds) << "descriptors opened and not closed";
    if (events >= 10000) {
        EXPECT_GE(games, 2) << "the soak should span several games";
    }
}

} // namespace
