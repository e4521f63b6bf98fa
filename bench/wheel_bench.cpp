// A whole wheel spin at the default speed on the real clock, as the player sees it after a first
// pick: its wall time (2 to 3 s by the wall-clock rule), the process's CPU time during it, and
// the frames drawn. The pauses between frames are slept, so the CPU time is what drawing and
// presenting the frames and starting their clicks cost.
#include "app/vespol_app.h"
#include "game/operation_dc.h"
#include "game/vespol_view.h"
#include "harness/game_fixture.h"
#include "platform/emulated_processor.h"

#include <benchmark/benchmark.h>
#include <ctime>

namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double MonotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_WheelSpinAtDefaultSpeed(benchmark::State& state) {
    CVespolApp app;
    GameFixture fixture;
    fixture.Start(app);
    auto* view = dynamic_cast<CVespolView*>(fixture.View());
    if (!view || view->m_nWheelSpeed != 120) {
        state.SkipWithError("the game did not start at the default speed");
        return;
    }
    platform::UseDrivenClock(nullptr);   // the real wall clock ends the spin
    int pauses = 0;
    platform::ObservePauses([&](int64_t, int64_t) { ++pauses; });
    double wall = 0, cpu = 0;
    int spins = 0;
    for (auto _ : state) {
        const double wall0 = MonotonicSeconds(), cpu0 = ProcessCpuSeconds();
        {
            OperationDC op(*view);
            view->SpinWheel();
        }
        wall += MonotonicSeconds() - wall0;
        cpu += ProcessCpuSeconds() - cpu0;
        ++spins;
    }
    platform::ObservePauses({});
    state.counters["wall_s"] = wall / spins;
    state.counters["cpu_percent"] = 100 * cpu / wall;
    state.counters["frames"] = double(pauses + spins) / spins;   // the last frame has no pause
}
BENCHMARK(BM_WheelSpinAtDefaultSpeed)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace
