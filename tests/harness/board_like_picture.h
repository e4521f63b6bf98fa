// A board-like picture for the tests of presenting: coloured blocks and anti-aliased text,
// different for each seed.
#pragma once
#include "platform/dc.h"
#include "platform/framebuffer.h"
#include "platform/framebuffer_dc.h"

inline void DrawBoardLikePicture(platform::Framebuffer& fb, int seed) {
    auto dc = platform::MakeFramebufferDC(fb);
    for (int i = 0; i < 12; ++i) {
        const int x = (seed * 37 + i * 53) % (fb.Width() - 20), y = (seed * 11 + i * 29) % (fb.Height() - 20);
        CBrush brush(RGB((i * 70 + seed) % 256, (i * 130) % 256, (i * 40 + 90) % 256));
        RECT r{x, y, x + 7 + i * 3 % 40, y + 5 + i * 5 % 30};
        dc->FillRect(&r, &brush);
    }
    dc->TextOut(10, 20, "WHEEL 1.46", 10);
}
