// The emulated screen: client sizes, the fitted presentation, exact mouse mapping and the
// render scale.
#include "platform/emulated_screen.h"
#include <gtest/gtest.h>
#include <vector>

namespace {
using platform::Presentation;

TEST(EmulatedScreen, ClientIsTheScreenLessTheFrame) {
    // The frame takes a fixed 4 pixels of width and 68 of height at each size: 1024x768 leaves
    // 1020x700.
    const struct {
        SIZE screen, client;
    } cases[] = {
        {{1024, 768}, {1020, 700}}, {{800, 600}, {796, 532}},   {{1280, 1024}, {1276, 956}},
        {{640, 480}, {636, 412}},   {{1600, 1200}, {1596, 1132}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ClientSizeOnScreen(c.screen), c.client) << c.screen.cx << "x" << c.screen.cy;
        // The reverse conversion must restore the screen exactly, so the two functions have to
        // agree on the frame's size.
        EXPECT_EQ(platform::ScreenForClient(c.client), c.screen);
    }
}

TEST(EmulatedScreen, DefaultIs1024x768) {
    platform::SetEmulatedScreen(platform::kDefaultScreen);
    EXPECT_EQ(platform::EmulatedClientSize(), (SIZE{1020, 700}));
    platform::SetEmulatedScreen(SIZE{800, 600});
    EXPECT_EQ(platform::EmulatedClientSize(), (SIZE{796, 532}));
    // The emulated screen is shared state that outlives the test, so the default is put back for
    // whatever runs next in this process.
    platform::SetEmulatedScreen(platform::kDefaultScreen);
}

TEST(Presentation, FitsKeepingTheAspectRatioCentred) {
    const SIZE client{1020, 700};
    // The smaller of the two ratios sets the scale, and sizes and margins round down. For
    // 1920x1080 the height decides: 1020 * 1080 / 700 is 1573.7, so the width is 1573 and the left
    // margin (1920 - 1573) / 2 = 173. The render scale is the scale rounded up, kept within 1 to
    // 3.
    const struct {
        int areaW, areaH;
        int left, top, width, height;
        bool whole;
        int renderScale;
    } cases[] = {
        {1020, 700, 0, 0, 1020, 700, true, 1},
        {2040, 1400, 0, 0, 2040, 1400, true, 2},
        {2100, 1400, 30, 0, 2040, 1400, true, 2},
        {1920, 1080, 173, 0, 1573, 1080, false, 2},   // 1.54: text rendered at 2, shown smaller
        {3060, 2300, 0, 100, 3060, 2100, true, 3},
        {4080, 2800, 0, 0, 4080, 2800, true, 3},       // 4: rendering is capped at 3
        {800, 600, 0, 25, 800, 549, false, 1},
    };
    for (const auto& c : cases) {
        const Presentation p = Presentation::Fit(client, c.areaW, c.areaH);
        EXPECT_EQ(p.left, c.left) << c.areaW << "x" << c.areaH;
        EXPECT_EQ(p.top, c.top) << c.areaW << "x" << c.areaH;
        EXPECT_EQ(p.width, c.width) << c.areaW << "x" << c.areaH;
        EXPECT_EQ(p.height, c.height) << c.areaW << "x" << c.areaH;
        // A whole scale does not imply a one-to-one copy of the framebuffer: at 4 it is still
        // whole, though rendering stops at 3.
        EXPECT_EQ(p.WholeScale(), c.whole) << c.areaW << "x" << c.areaH;
        EXPECT_EQ(p.RenderScale(), c.renderScale) << c.areaW << "x" << c.areaH;
    }
}

TEST(Presentation, MapsEveryDevicePixelToTheClientPixelShownThere) {
    const SIZE client{796, 532};
    for (const auto& [w, h] : {std::pair{796, 532}, {1592, 1064}, {1920, 1080}, {1366, 700}, {2560, 1600}}) {
        const Presentation p = Presentation::Fit(client, w, h);
        for (int dx = p.left; dx < p.left + p.width; ++dx) {
            const auto pt = p.ToClient(dx, p.top);
            // Must be an ASSERT, as the optional is dereferenced just below.
            ASSERT_TRUE(pt);
            // The client pixel's device rectangle contains the device pixel.
            const RECT d = p.ToDevice(RECT{pt->x, 0, pt->x + 1, 1});
            // ToDevice and ToClient have to round consistently: the half-open device span of a
            // client column must hold each device column that maps to it, even where a fractional
            // scale makes spans uneven.
            ASSERT_LE(d.left, dx) << w << "x" << h;
            ASSERT_LT(dx, d.right) << w << "x" << h;
        }
        // Every client column is reachable, first and last included.
        EXPECT_EQ(p.ToClient(p.left, p.top)->x, 0);
        // The last shown device pixel must give the last client pixel, neither one short of it nor
        // one past it.
        EXPECT_EQ(p.ToClient(p.left + p.width - 1, p.top + p.height - 1)->x, client.cx - 1);
        EXPECT_EQ(p.ToClient(p.left + p.width - 1, p.top + p.height - 1)->y, client.cy - 1);
    }
}

TEST(Presentation, WholeScaleMapsExactly) {
    const Presentation p = Presentation::Fit(SIZE{1020, 700}, 2040 + 60, 1400);
    // The 60 spare columns split into margins of 30, so at scale 2 device columns 30 and 31 are
    // client column 0, and 32 and 33 are column 1.
    for (int dx = 0; dx < 40; ++dx) EXPECT_EQ(p.ToClient(30 + dx, 7)->x, dx / 2);
    EXPECT_EQ(p.ToDevice(RECT{10, 10, 11, 11}), (RECT{50, 20, 52, 22}));
}

TEST(Presentation, MarginsAreOutsideTheClientArea) {
    // The picture spans columns 173 to 1745 and fills the full height, so top is 0 and p.height is
    // the first row below it.
    const Presentation p = Presentation::Fit(SIZE{1020, 700}, 1920, 1080);
    EXPECT_FALSE(p.ToClient(p.left - 1, 500));
    EXPECT_FALSE(p.ToClient(p.left + p.width, 500));
    EXPECT_FALSE(p.ToClient(p.left, -1));
    EXPECT_FALSE(p.ToClient(p.left, p.height));
}

// Each device pixel shows framebuffer pixels of its own client pixel only (so an erased client
// rectangle leaves nothing of its neighbours behind), weighted by the part of each it covers;
// whole scales copy one to one; the margins show none.
TEST(Presentation, DevicePixelsShowOnlyTheirOwnClientPixel) {
    const SIZE client{1020, 700};
    // 1366x670 shrinks the picture to 976 columns for 1020 client columns, so some client pixels
    // get no device pixel at all.
    const struct {
        int areaW, areaH;
    } cases[] = {{1020, 700}, {2040, 1400}, {1489, 1022}, {1360, 934}, {1913, 1313},
                 {1573, 1080}, {1366, 670}, {2560, 1371}, {3840, 2092}, {3060, 2100}};
    for (const auto& c : cases) {
        const Presentation p = Presentation::Fit(client, c.areaW, c.areaH);
        // Each client pixel is s framebuffer pixels wide and high, and a device pixel's weights
        // are counted in parts of s.
        const int s = p.RenderScale();
        // Columns and rows go through the same checks, columns first.
        for (int axis = 0; axis < 2; ++axis) {
            const int start = axis ? p.top : p.left, length = axis ? p.height : p.width;
            const int clientLength = axis ? client.cy : client.cx;
            const auto taps = [&](int d) { return axis ? p.RowTaps(d, s) : p.ColumnTaps(d, s); };
            EXPECT_EQ(taps(start - 1).count, 0) << c.areaW << "x" << c.areaH;
            EXPECT_EQ(taps(start + length).count, 0) << c.areaW << "x" << c.areaH;
            // Per framebuffer pixel, the weight it gets in all; per client pixel, its device pixels.
            std::vector<int> weightOf(size_t(clientLength) * size_t(s)), devicePixels(static_cast<size_t>(clientLength));
            for (int d = start; d < start + length; ++d) {
                const auto pt = axis ? p.ToClient(p.left, d) : p.ToClient(d, p.top);
                ASSERT_TRUE(pt);
                const int clientPixel = axis ? pt->y : pt->x;
                const Presentation::Taps t = taps(d);
                ASSERT_GE(t.count, 1);
                // With s = 2, client pixel 5 owns framebuffer pixels 10 and 11, so first must be
                // at least 10 and first + count at most 12.
                ASSERT_GE(t.first, clientPixel * s) << c.areaW << "x" << c.areaH << " at " << d;
                ASSERT_LE(t.first + t.count, clientPixel * s + s) << c.areaW << "x" << c.areaH << " at " << d;
                int total = 0;
                for (int i = 0; i < t.count; ++i) {
                    ASSERT_GT(t.weight[i], 0);
                    total += t.weight[i];
                    weightOf[size_t(t.first + i)] += t.weight[i];
                }
                // Weights always add up to s, however many framebuffer pixels are mixed, so
                // brightness does not vary from one device pixel to the next.
                ASSERT_EQ(total, s);
                ++devicePixels[size_t(clientPixel)];
                // When the shown length equals the framebuffer's, any mixing would blur the
                // picture, so each device pixel must take just the framebuffer pixel at its own
                // offset.
                if (length == clientLength * s) {
                    ASSERT_TRUE(t.count == 1 && t.first == d - start);
                }
            }
            // The device pixels of a client pixel share all of its framebuffer pixels evenly.
            for (int cp = 0; cp < clientLength; ++cp) {
                for (int i = 0; i < s; ++i) {
                    // With s = 2 and three device pixels, the weights 2, 1 + 1 and 2 give both
                    // framebuffer pixels 3, the number of device pixels. A client pixel that is
                    // not shown has 0 on both sides.
                    ASSERT_EQ(weightOf[size_t(cp * s + i)], devicePixels[size_t(cp)]) << c.areaW << "x" << c.areaH;
                }
            }
        }
    }
}

TEST(EmulatedScreen, LargestWholeMultipleThatFits) {
    const SIZE client{1020, 700};
    EXPECT_EQ(platform::WholeMultipleThatFits(client, 25, 1280, 1024), 1);
    EXPECT_EQ(platform::WholeMultipleThatFits(client, 25, 2560, 1440), 2);
    // The 25 extra rows are added once, not multiplied: 3 * 700 + 25 = 2125 fits in 2160, while 3
    // * 725 = 2175 would not.
    EXPECT_EQ(platform::WholeMultipleThatFits(client, 25, 3840, 2160), 3);
    // Two needs 2 * 700 + 25 = 1425 rows, one more than there are.
    EXPECT_EQ(platform::WholeMultipleThatFits(client, 25, 2040, 1424), 1);   // the menu bar does not fit at 2
    EXPECT_EQ(platform::WholeMultipleThatFits(client, 25, 800, 600), 1);     // never less than 1
}

} // namespace
