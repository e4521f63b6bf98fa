// What presenting the view costs: the framebuffer of the 1020x700 client repainted into the real
// window (offscreen platform) at scale 1 and 2 (a copy), and fitted to a 1920x1080 screen (x1.54,
// each device pixel its client pixel's framebuffer pixels by area), for the whole client and
// for the countdown digits a tick redraws. And the first paint: a view made, shown and painted
// once, the board presented (the framebuffer's part of start-up, with the game's first OnDraw).
#include "app/vespol_app.h"
#include "harness/game_fixture.h"
#include "harness/test_windows.h"
#include "hosts/desktop/qt_frame_window.h"
#include "hosts/desktop/qt_view_widget.h"
#include "platform/framebuffer.h"
#include "platform/window_impl.h"
#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Shown {
    testwin::TestApp app;
    GameFixture game;
    platform::Framebuffer* fb = nullptr;

    // The view widget w x h real pixels.
    Shown(int w, int h) {
        game.Start(app);
        auto* frame = dynamic_cast<platform::QtFrameWindow*>(game.Frame()->Impl()->native.get());
        platform::QtViewWidget* view = platform::ViewWidgetOf(game.View());
        for (int i = 0; i < 10 && view->size() != QSize(w, h); ++i) {
            frame->resize(frame->width() + w - view->width(), frame->height() + h - view->height());
            QApplication::processEvents();
        }
        game.RunUntilIdle();
        fb = platform::FramebufferOf(game.View());
    }
};

void Present(benchmark::State& state, const RECT& area) {
    Shown shown(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        shown.fb->MarkDirty(area);
        platform::PresentAll();
    }
    state.counters["render_scale"] = shown.fb->Scale();
}

void BM_PresentWholeClient(benchmark::State& state) { Present(state, RECT{0, 0, 1020, 700}); }
void BM_PresentCountdownDigits(benchmark::State& state) { Present(state, RECT{211, 37, 285, 61}); }

// From nothing to the first paint presented, at the 1020x700 client shown one to one.
void BM_StartToFirstPresent(benchmark::State& state) {
    for (auto _ : state) {
        auto app = std::make_unique<CVespolApp>();
        auto game = std::make_unique<GameFixture>();
        game->Start(*app);
        benchmark::DoNotOptimize(game->Pixel(0, 0));
        state.PauseTiming();
        game.reset();
        app.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_StartToFirstPresent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentWholeClient)->Args({1020, 700})->Args({2040, 1400})->Args({1573, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentCountdownDigits)->Args({1020, 700})->Args({2040, 1400})->Args({1573, 1080})->Unit(benchmark::kMicrosecond);

} // namespace
