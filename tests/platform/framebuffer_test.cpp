// The framebuffer keeps what is drawn and hands the presenter only what changed; presenting
// it at any fit scale gives each device pixel one value, whole or partial, margins white.
#include "platform/framebuffer.h"
#include "harness/board_like_picture.h"
#include "harness/test_image.h"
#include "platform/emulated_screen.h"
#include "platform/framebuffer_dc.h"

#include <gtest/gtest.h>
#include <vector>

namespace framebuffer_test {   // its own names, also where the test files are compiled as one
namespace {
using platform::Presentation;

constexpr TestRgb kWhite = 0xFFFFFFFF;

// The device rectangle as presented, margins included, into a picture of its own.
TestImage Shown(const platform::Framebuffer& fb, const Presentation& p, const RECT& device) {
    TestImage out(device.right - device.left, device.bottom - device.top);
    fb.Show(p, device, out.data(), out.width());
    return out;
}
TestImage ShowAll(const platform::Framebuffer& fb, const Presentation& p, int w, int h) {
    return Shown(fb, p, RECT{0, 0, w, h});
}
using Rects = std::vector<RECT>;

TEST(Framebuffer, PresentsTheChangedAreaOnce) {
    platform::Framebuffer fb;
    std::vector<Rects> presented;
    fb.SetPresenter([&](const Rects& r) { presented.push_back(r); });
    fb.Resize(100, 80, 2);
    fb.Present();   // a new picture is white, as the screen shows it already
    EXPECT_TRUE(presented.empty());

    auto dc = platform::MakeFramebufferDC(fb);
    CBrush brush(RGB(0, 0, 255));
    RECT a{10, 10, 20, 20}, b{90, 70, 130, 130};   // b runs off the edge
    dc->FillRect(&a, &brush);
    dc->FillRect(&b, &brush);
    EXPECT_EQ(fb.PixelWidth(), 200);
    EXPECT_EQ(fb.PixelHeight(), 160);
    EXPECT_EQ(fb.At(199, 159), RgbOf(0, 0, 255));
    EXPECT_EQ(fb.At(0, 0), RgbOf(255, 255, 255));   // the rest white
    fb.Present();
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0], (Rects{{10, 10, 20, 20}, {90, 70, 100, 80}}));
    fb.Present();   // nothing new: the presenter is not called
    EXPECT_EQ(presented.size(), 1u);
    fb.Resize(100, 80, 3);   // a new render scale shows the kept picture anew
    fb.Present();
    ASSERT_EQ(presented.size(), 2u);
    EXPECT_EQ(presented[1], (Rects{{0, 0, 100, 80}}));
}

TEST(Framebuffer, ABlankPictureShowsWhiteAndItsFirstEraseChangesNothing) {
    platform::Framebuffer fb;
    std::vector<Rects> presented;
    fb.SetPresenter([&](const Rects& r) { presented.push_back(r); });
    fb.Resize(60, 40, 2);
    ASSERT_TRUE(fb.Blank());
    const Presentation p = Presentation::Fit(SIZE{60, 40}, 100, 70);
    const TestImage shown = ShowAll(fb, p, 100, 70);
    EXPECT_TRUE(shown.pixel(0, 0) == kWhite && shown.pixel(50, 35) == kWhite && shown.pixel(99, 69) == kWhite);
    fb.Erase(RECT{0, 0, 60, 40});   // the first paint's erase
    fb.Present();
    EXPECT_TRUE(presented.empty());
    EXPECT_FALSE(fb.Blank());
    EXPECT_EQ(fb.At(119, 79), kWhite);
    fb.Erase(RECT{5, 5, 15, 15});   // a later erase is a change
    fb.Present();
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0], (Rects{{5, 5, 15, 15}}));
}

// The device rectangles a changed client area is presented in, shown into a copy of the last
// full present, give exactly a new full present: nothing left over where something was
// erased, and no pixel of a partial present differs from a full one.
TEST(Framebuffer, PartialPresentsEqualAFullPresentAtEveryScale) {
    const SIZE client{200, 150};
    const struct {
        int areaW, areaH;
        const char* scale;
    } cases[] = {{292, 230, "1.46"},  {267, 200, "1.3333"}, {375, 290, "1.875"}, {500, 375, "2.5"},
                 {194, 160, "0.97"}, {400, 310, "2"},      {600, 450, "3"},     {330, 200, "1.3333 tall"}};
    const RECT changes[] = {{30, 40, 91, 87}, {0, 0, 13, 9}, {187, 141, 200, 150}, {99, 3, 100, 4}};
    for (const auto& c : cases) {
        const Presentation p = Presentation::Fit(client, c.areaW, c.areaH);
        platform::Framebuffer fb;
        fb.Resize(client.cx, client.cy, p.RenderScale());
        DrawBoardLikePicture(fb, 1);
        TestImage shown = ShowAll(fb, p, c.areaW, c.areaH);
        // Erase a few areas (as a spin erases the wheel) and draw elsewhere.
        for (const RECT& r : changes) fb.Erase(r);
        DrawBoardLikePicture(fb, 2);
        fb.SetPresenter([&](const Rects& changed) {
            for (const RECT& r : changed) {
                const RECT d = p.ToDevice(r);
                const TestImage part = Shown(fb, p, d);
                for (int y = 0; y < part.height(); ++y)
                    for (int x = 0; x < part.width(); ++x) shown.setPixel(d.left + x, d.top + y, part.pixel(x, y));
            }
        });
        fb.Present();
        const TestImage full = ShowAll(fb, p, c.areaW, c.areaH);
        EXPECT_TRUE(shown == full) << c.scale;
        // The erased client pixels that nothing drew over again show pure white.
        int checked = 0;
        for (int y = p.top; y < p.top + p.height; ++y) {
            for (int x = p.left; x < p.left + p.width; ++x) {
                const auto pt = p.ToClient(x, y);
                const int s = p.RenderScale();
                bool white = true;
                for (int j = 0; j < s; ++j)
                    for (int i = 0; i < s; ++i) white = white && fb.At(pt->x * s + i, pt->y * s + j) == kWhite;
                if (!white) continue;
                ++checked;
                ASSERT_EQ(full.pixel(x, y), kWhite) << c.scale << " at " << x << "," << y;
            }
        }
        EXPECT_GT(checked, 0) << c.scale;
        // The margins are white.
        EXPECT_EQ(full.pixel(0, 0), kWhite) << c.scale;
        EXPECT_EQ(full.pixel(c.areaW - 1, c.areaH - 1), kWhite) << c.scale;
    }
}

// The words a reader of the screen finds in a rectangle: the runs still intact there, in
// reading order; a run something was drawn over is gone.
TEST(Framebuffer, TextShownInAnAreaIsTheIntactRunsInReadingOrder) {
    platform::Framebuffer fb;
    fb.Resize(200, 100, 1);
    const auto note = [&](const char* text, RECT ink) { fb.NoteText(std::string(text) + "\x1f" "font\x1f" "0", ink); };
    note("SECOND", RECT{60, 10, 100, 20});
    note("FIRST", RECT{10, 10, 50, 20});
    note("-6", RECT{10, 40, 30, 60});
    note("PICK", RECT{10, 70, 40, 80});
    EXPECT_EQ(fb.TextShownIn(RECT{0, 0, 200, 30}), "FIRST SECOND");
    EXPECT_EQ(fb.TextShownIn(RECT{0, 30, 100, 65}), "-6");
    EXPECT_EQ(fb.TextShownIn(RECT{0, 0, 200, 100}), "FIRST SECOND -6 PICK");
    EXPECT_EQ(fb.TextShownIn(RECT{0, 0, 20, 100}), "") << "a run counts where the centre of its ink is";
    fb.DrawnOver(RECT{0, 45, 20, 50});
    EXPECT_EQ(fb.TextShownIn(RECT{0, 0, 200, 100}), "FIRST SECOND PICK");
}

TEST(Framebuffer, ResizeKeepsWhatWasDrawn) {
    platform::Framebuffer fb;
    fb.Resize(40, 30, 1);
    auto dc = platform::MakeFramebufferDC(fb);
    CBrush brush(RGB(192, 0, 0));
    RECT r{5, 5, 10, 10};
    dc->FillRect(&r, &brush);
    fb.Resize(40, 30, 3);
    EXPECT_EQ(fb.PixelWidth(), 120);
    EXPECT_EQ(fb.PixelHeight(), 90);
    EXPECT_EQ(fb.At(15, 15), RgbOf(192, 0, 0));
    EXPECT_EQ(fb.At(29, 29), RgbOf(192, 0, 0));
    EXPECT_EQ(fb.At(30, 30), RgbOf(255, 255, 255));
}

} // namespace
} // namespace framebuffer_test
