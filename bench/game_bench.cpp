// What the game costs on the view of a 1024x768 screen (client 1020x700), driven as the player
// drives it: a full repaint in each phase, the click of a second pick, one wheel frame drawn and
// presented, and presenting the whole client at render scales 1, 2 and 3.
#include "app/vespol_app.h"
#include "game/operation_dc.h"
#include "game/vespol_view.h"
#include "harness/game_fixture.h"
#include "platform/framebuffer.h"
#include "hosts/desktop/qt_frame_window.h"
#include "hosts/desktop/qt_view_widget.h"
#include "platform/accessibility.h"
#include "platform/crt.h"
#include "platform/window_impl.h"

#include <QMenuBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The game started on the fixture, with a fast wheel (a spin's n^3 pauses stay short), a clock
// that lets a spin end after twelve reads, and a deck dealt in card order: slot j holds card j,
// so slots 4, 10, 29 and 35 are wild and every other slot has a value.
struct Game {
    CVespolApp app;
    GameFixture fixture;
    CVespolView* view = nullptr;

    Game() {
        fixture.Clock().advancePerReadMs = 250;
        fixture.Start(app);
        view = dynamic_cast<CVespolView*>(fixture.View());
        view->m_nWheelSpeed = 10;
        for (int i = 0; i < 40; ++i) platform::ScriptRand({0});
        platform::ScriptRand({0});   // PLUS
    }
    ~Game() { platform::ClearRandScript(); }

    void ClickSlot(int slot) { fixture.Click(view->m_nDeckLeft + 16 * slot + 3, view->m_nDeckTop + 60); }
    void ClickBox(int box) { fixture.Click(view->m_rcWildStrip.left + 38 * (box - 1) + 10, view->m_rcWildStrip.top + 5); }
    // The click-rate guard waits for one tick after a pick.
    void TickOnce() { fixture.Tick(); }
    // The first full slot at or after `from` whose card has a value (not wild), or -1.
    int ValuedSlot(int from = 0) const {
        for (int k = from; k < 40; ++k)
            if (view->m_bSlotFull[k] && g_nCardValue[view->m_nDeckOrder[k]] != 0) return k;
        return -1;
    }
    int WildSlot() const {
        for (int k = 0; k < 40; ++k)
            if (view->m_bSlotFull[k] && g_nCardValue[view->m_nDeckOrder[k]] == 0) return k;
        return -1;
    }
};

// Brings a fresh game to the phase asked for, through the player's own clicks.
std::unique_ptr<Game> GameInPhase(int phase) {
    auto g = std::make_unique<Game>();
    if (phase == kPhaseSetup) return g;
    // The longest countdown, 13050 ticks, so that a benchmark playing many hands seldom runs out.
    if (phase != kPhaseGameOver) {
        const RECT& up = g->view->m_rcCountdownUp;
        for (int i = 0; i < 22; ++i) g->fixture.Click((up.left + up.right) / 2, (up.top + up.bottom) / 2);
    }
    if (phase == kPhaseFirstWild) {
        g->ClickSlot(4);   // wild
        return g;
    }
    g->ClickSlot(0);   // -9: the first pick, the wheel spins, phase 4
    g->TickOnce();
    if (phase == kPhaseSecondPick) return g;
    if (phase == kPhaseSecondWild) {
        g->ClickSlot(10);   // wild
        return g;
    }
    g->ClickSlot(1);   // -8: phase 6
    g->TickOnce();
    if (phase == kPhaseHandComplete) return g;
    if (phase == kPhaseFirstPick) {
        // The next hand begins, and the same click finds no card: the game waits for a first pick.
        g->fixture.Click(g->view->m_nDeckLeft + 722, g->view->m_nDeckTop + 60);
        return g;
    }
    // Game over: the countdown runs out, and the next click at a hand boundary ends the game.
    while (g->view->m_bTimerRunning) g->TickOnce();
    g->ClickSlot(2);
    return g;
}

void BM_RepaintInPhase(benchmark::State& state) {
    const int phase = int(state.range(0));
    auto g = GameInPhase(phase);
    if (g->view->m_nPhase != phase) {
        state.SkipWithError("could not reach the phase");
        return;
    }
    for (auto _ : state) g->fixture.Repaint();
    state.SetLabel("phase " + std::to_string(phase));
}
BENCHMARK(BM_RepaintInPhase)->Arg(0)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(6)->Arg(9)->Unit(benchmark::kMicrosecond);

// The click of a second pick, from the press to its pixels presented: the card, the result,
// the score panel and the deck row. Between clicks (untimed) the next hand is brought to phase 4.
void BM_SecondPickClick(benchmark::State& state) {
    auto g = GameInPhase(kPhaseSecondPick);
    for (auto _ : state) {
        state.PauseTiming();
        for (int steps = 0; g->view->m_nPhase != kPhaseSecondPick; ++steps) {
            if (steps == 50) {
                state.SkipWithError("the next hand did not come");
                return;
            }
            if (g->view->m_nPhase == kPhaseFirstWild || g->view->m_nPhase == kPhaseSecondWild) {
                g->ClickBox(3);
            } else if (g->view->m_nPhase == kPhaseHandComplete && g->view->m_nHandInSet == 6 && !g->view->m_bSetEnded) {
                g->ClickSlot(0);   // the set ends and the row is refilled
            } else {
                g->ClickSlot(std::max(g->ValuedSlot(), 0));
            }
            g->TickOnce();
        }
        const int slot = g->ValuedSlot();
        state.ResumeTiming();
        g->ClickSlot(slot);
        if (g->view->m_nPhase != kPhaseHandComplete) {
            state.SkipWithError("the second pick was refused");
            break;
        }
    }
}
BENCHMARK(BM_SecondPickClick)->Unit(benchmark::kMicrosecond);

// One frame of a spin: the frame blitted into the framebuffer and presented, as the wheel does
// before every pause.
void BM_WheelFrameDrawnAndPresented(benchmark::State& state) {
    auto g = GameInPhase(kPhaseSecondPick);
    CVespolView& v = *g->view;
    int frame = 0;
    for (auto _ : state) {
        {
            OperationDC dc(v);
            v.BlitAtScale(v.m_bmpWheel[frame % 14 + 1], v.m_rcWheel.left, v.m_rcWheel.top);
        }
        platform::PresentAll();
        ++frame;
    }
}
BENCHMARK(BM_WheelFrameDrawnAndPresented)->Unit(benchmark::kMicrosecond);

// The whole client presented with the window at 1, 2 and 3 times the client size, where the
// framebuffer is rendered at that scale.
void BM_PresentWholeClientAtScale(benchmark::State& state) {
    const int scale = int(state.range(0));
    Game g;
    auto* frame = dynamic_cast<platform::QtFrameWindow*>(g.fixture.Frame()->Impl()->native.get());
    platform::QtViewWidget* widget = platform::ViewWidgetOf(g.view);
    frame->resize(1020 * scale, 700 * scale + frame->menuBar()->sizeHint().height());
    g.fixture.RunUntilIdle();
    platform::Framebuffer* fb = platform::FramebufferOf(g.view);
    if (widget->CurrentPresentation().RenderScale() != scale) {
        state.SkipWithError("the window did not take the size");
        return;
    }
    for (auto _ : state) {
        fb->MarkDirty(RECT{0, 0, 1020, 700});
        fb->Present();
    }
    state.SetLabel("scale " + std::to_string(scale));
}
BENCHMARK(BM_PresentWholeClientAtScale)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// What a screen reader's description costs: the board described, as the platform asks at every
// present (during a spin, at every frame), and the words for a change worked out, in the phase
// waiting for the second pick and after a hand.
void BM_DescribeBoard(benchmark::State& state) {
    Game g;
    g.ClickSlot(12);
    if (state.range(0) == 6) {
        g.fixture.Tick();
        g.ClickSlot(13);
    }
    platform::AccessibleDescription before;
    g.view->DescribeForAccessibility(before);
    for (auto _ : state) {
        platform::AccessibleDescription now;
        g.view->DescribeForAccessibility(now);
        benchmark::DoNotOptimize(platform::WordsForChange(before, now));
    }
    state.SetLabel("phase " + std::to_string(g.view->m_nPhase));
}
BENCHMARK(BM_DescribeBoard)->Arg(4)->Arg(6)->Unit(benchmark::kMicrosecond);

} // namespace
