// The framebuffer keeps what is drawn and hands the presenter only what changed.
#include "platform/backend/framebuffer.h"
#include "platform/backend/qt_dc.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(Framebuffer, PresentsTheChangedAreaOnce) {
    platform::Framebuffer fb;
    std::vector<QRegion> presented;
    fb.SetPresenter([&](const QRegion& r) { presented.push_back(r); });
    fb.Resize(100, 80, 2.0);
    EXPECT_EQ(fb.Image().size(), QSize(200, 160));
    EXPECT_EQ(fb.Image().pixel(199, 159), qRgb(255, 255, 255));   // starts white
    fb.Present();
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0], QRegion(0, 0, 100, 80));

    auto dc = platform::MakeFramebufferDC(fb);
    CBrush brush(RGB(0, 0, 255));
    RECT a{10, 10, 20, 20}, b{90, 70, 130, 130};   // b runs off the edge
    dc->FillRect(&a, &brush);
    dc->FillRect(&b, &brush);
    fb.Present();
    ASSERT_EQ(presented.size(), 2u);
    EXPECT_EQ(presented[1], QRegion(10, 10, 10, 10) + QRegion(90, 70, 10, 10));
    fb.Present();   // nothing new: the presenter is not called
    EXPECT_EQ(presented.size(), 2u);
}

TEST(Framebuffer, ResizeKeepsWhatWasDrawn) {
    platform::Framebuffer fb;
    fb.Resize(40, 30, 1.0);
    auto dc = platform::MakeFramebufferDC(fb);
    CBrush brush(RGB(192, 0, 0));
    RECT r{5, 5, 10, 10};
    dc->FillRect(&r, &brush);
    fb.Resize(40, 30, 3.0);
    EXPECT_EQ(fb.Image().size(), QSize(120, 90));
    EXPECT_EQ(fb.Image().pixel(15, 15), qRgb(192, 0, 0));
    EXPECT_EQ(fb.Image().pixel(29, 29), qRgb(192, 0, 0));
    EXPECT_EQ(fb.Image().pixel(30, 30), qRgb(255, 255, 255));
}

} // namespace
