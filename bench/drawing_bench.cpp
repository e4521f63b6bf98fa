// What one drawing call costs on the view's framebuffer (1020x700, the 1024x768 screen's client):
// a centred DrawText line, the StretchBlt of a card picture, and a FillRect of the whole client.
#include "platform/framebuffer.h"
#include "hosts/desktop/qt_dc.h"
#include "platform/bitmap.h"

#include <QtGlobal>
#include <benchmark/benchmark.h>

namespace {

// The DC draws on fb, so it is declared after it and destroyed first.
struct Client {
    platform::Framebuffer fb;
    std::unique_ptr<CDC> dc;
    explicit Client(qreal dpr) {
        fb.Resize(1020, 700, int(dpr));
        dc = platform::MakeFramebufferDC(fb);
    }
};

void BM_DrawTextCentred(benchmark::State& state) {
    Client c(qreal(state.range(0)));
    CFont font;
    font.CreateFont(20, 0, 0, 0, FW_MEDIUM, 0, 0, 0, ANSI_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, 0, "Arial Black");
    c.dc->SelectObject(&font);
    // The box is 22 high for a font of height 20, and 723 wide, so the text is centred both ways
    // on one line.
    RECT line{149, 292, 872, 314};
    for (auto _ : state)
        benchmark::DoNotOptimize(c.dc->DrawText("ADJUST WHEEL SPEED OR PICK A CARD BY CLICKING ON IT", -1, &line,
                                                DT_SINGLELINE | DT_VCENTER | DT_CENTER));
}
// The argument is the render scale: 1, then 2.
BENCHMARK(BM_DrawTextCentred)->Arg(1)->Arg(2);

void BM_StretchBltCard(benchmark::State& state) {
    Client c(qreal(state.range(0)));
    c.dc->SetStretchBltMode(COLORONCOLOR);
    // Source and target are both 98 x 134, so the blit copies one to one in client units; only the
    // render scale enlarges it.
    auto* card = new platform::Bitmap{98, 134, std::vector<uint32_t>(98 * 134, 0xFF2040C0u)};
    CBitmap holder;
    holder.Attach(card);
    CDC mem;
    mem.CreateCompatibleDC(c.dc.get());
    for (auto _ : state) {
        // Selecting the card and putting the old bitmap back are timed with the blit, and each
        // pass starts from the same state.
        CBitmap* old = mem.SelectObject(&holder);
        c.dc->StretchBlt(149, 356, 98, 134, &mem, 0, 0, 98, 134, SRCCOPY);
        mem.SelectObject(old);
    }
}
BENCHMARK(BM_StretchBltCard)->Arg(1)->Arg(2);

void BM_FillRectClient(benchmark::State& state) {
    Client c(qreal(state.range(0)));
    CBrush white(RGB(255, 255, 255));
    // The whole client: 714,000 framebuffer pixels at scale 1, four times as many at scale 2.
    RECT client{0, 0, 1020, 700};
    for (auto _ : state) c.dc->FillRect(&client, &white);
}
BENCHMARK(BM_FillRectClient)->Arg(1)->Arg(2);

} // namespace
