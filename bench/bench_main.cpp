// The main of the benchmarks: a QApplication on the offscreen platform and SDL's dummy audio
// driver unless the caller chose others, then Google Benchmark.
#include "hosts/desktop/desktop_host.h"
#include "platform/sound.h"
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::InstallDesktopHost();
    platform::PrepareSoundEnvironment();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
