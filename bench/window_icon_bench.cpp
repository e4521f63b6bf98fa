// What the frame's icon costs at start-up: icon 128 built from its raw pixels (16 to 64 px), as
// the frame takes it, against decoding the 32-px PNG of the same icon, which would also load
// Qt's image plugins on its first use (a cost a loop cannot show: see docs/architecture.md).
#include "hosts/desktop/window_icon.h"
#include "platform/resources.h"
#include "res/resource_ids.h"

#include <QIcon>
#include <QPixmap>
#include <benchmark/benchmark.h>

namespace {

void BM_FrameIconFromPixels(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(platform::LoadIconPixels(IDR_MAINFRAME));
}
BENCHMARK(BM_FrameIconFromPixels)->Unit(benchmark::kMicrosecond);

void BM_FrameIconFromPng32(benchmark::State& state) {
    const platform::ResourceEntry* png = platform::FindResourceEntry("ICON", IDR_MAINFRAME);
    for (auto _ : state) {
        QPixmap pixmap;
        pixmap.loadFromData(png->data, uint(png->size), "PNG");
        benchmark::DoNotOptimize(QIcon(pixmap));
    }
}
BENCHMARK(BM_FrameIconFromPng32)->Unit(benchmark::kMicrosecond);

} // namespace
