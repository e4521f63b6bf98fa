// Device contexts drawing into a framebuffer: fills, 2-px pens, nearest-pixel blits, opaque and
// transparent text, DrawText placement and wrapping, at device pixel ratios 1 and 2.
#include "platform/framebuffer.h"
#include "harness/test_image.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/framebuffer_dc.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace dc_test {

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(192, 0, 0);

struct Canvas {
    platform::Framebuffer fb;
    std::unique_ptr<CDC> dc;
    explicit Canvas(int w = 200, int h = 100, double dpr = 1.0) {
        fb.Resize(w, h, int(dpr));
        dc = platform::MakeFramebufferDC(fb);
    }
    // The device pixel at the top-left of a logical pixel.
    TestRgb At(int x, int y) const {
        const int dpr = fb.Scale();
        return fb.At(x * dpr, y * dpr) & 0xFFFFFF;
    }
    void Fill(const RECT& r, COLORREF c) {
        CBrush brush(c);
        dc->FillRect(&r, &brush);
    }
};

TestRgb Rgb(COLORREF c) { return RgbOf(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF; }
// Grey weighed 11:16:5 (as Qt's qGray): dark text ink is below 128.
int Gray(TestRgb c) { return (int((c >> 16) & 0xFF) * 11 + int((c >> 8) & 0xFF) * 16 + int(c & 0xFF) * 5) / 32; }
// Every device pixel of a framebuffer.
std::vector<platform::Pixel> DevicePixels(const platform::Framebuffer& fb) {
    const platform::ConstPixelRows rows = fb.Rows();
    std::vector<platform::Pixel> pixels;
    for (int y = 0; y < rows.height; ++y)
        pixels.insert(pixels.end(), rows.pixels + size_t(y) * size_t(rows.stride),
                      rows.pixels + size_t(y) * size_t(rows.stride) + size_t(rows.width));
    return pixels;
}

void MakeFont(CFont& font, int height, const char* face) {
    font.CreateFont(height, 0, 0, 0, FW_MEDIUM, 0, 0, 0, ANSI_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, 0, face);
}

// How many logical pixels of a rectangle are dark (text ink).
int DarkPixels(const Canvas& c, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += Gray(c.At(x, y)) < 128;
    return n;
}

TEST(Dc, FreshDcDefaults) {
    Canvas c;
    EXPECT_EQ(c.dc->GetTextColor(), kBlack);
    EXPECT_EQ(c.dc->GetBkMode(), OPAQUE);
    EXPECT_EQ(c.dc->SetBkColor(kRed), kWhite);
    EXPECT_EQ(c.dc->SetStretchBltMode(COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(c.dc->SetStretchBltMode(COLORONCOLOR), COLORONCOLOR);
    EXPECT_FALSE(c.dc->IsPrinting());
    // The default font measures sensibly without any font selected.
    CSize ext = c.dc->GetTextExtent("Hello", -1);
    EXPECT_GT(ext.cx, 20);
    EXPECT_EQ(ext.cy, 16);
}

TEST(Dc, FillRectCoversExactlyItsPixels) {
    for (double dpr : {1.0, 2.0}) {
        Canvas c(50, 50, dpr);
        c.Fill(RECT{10, 20, 30, 25}, kRed);
        EXPECT_EQ(c.At(10, 20), Rgb(kRed)) << dpr;
        EXPECT_EQ(c.At(29, 24), Rgb(kRed)) << dpr;
        EXPECT_EQ(c.At(30, 24), Rgb(kWhite)) << dpr;
        EXPECT_EQ(c.At(29, 25), Rgb(kWhite)) << dpr;
        EXPECT_EQ(c.At(9, 20), Rgb(kWhite)) << dpr;
        // The device pixel just inside the right edge at dpr 2 is red too: no anti-aliased seam.
        EXPECT_EQ(c.fb.At(int(30 * dpr) - 1, int(20 * dpr)) & 0xFFFFFF, Rgb(kRed)) << dpr;
    }
    Canvas c(50, 50);
    c.Fill(RECT{30, 30, 10, 10}, kRed);   // an inverted rectangle fills nothing
    EXPECT_EQ(c.At(20, 20), Rgb(kWhite));
}

// The speed bar beside the wheel: black from Wt to Wb-3, then white from Wt to Wt+q.
TEST(Dc, TwoPixelPenStopsShortOfTheEndPoint) {
    const int xL = 343, Wt = 357, Wb = 488, q = 48;   // wheel speed 120 at 800 px
    Canvas c(400, 500);
    CPen bar(PS_SOLID, 2, kBlack), erase(PS_SOLID, 2, kWhite);
    CPen* old = c.dc->SelectObject(&bar);
    ASSERT_NE(old, nullptr);   // the stock pen
    c.dc->MoveTo(xL, Wt);
    c.dc->LineTo(xL, Wb - 3);
    EXPECT_EQ(c.dc->SelectObject(&erase), &bar);
    c.dc->MoveTo(xL, Wt);
    c.dc->LineTo(xL, Wt + q);
    EXPECT_EQ(c.dc->SelectObject(old), &erase);

    int blackRows = 0;
    for (int y = Wt - 2; y < Wb + 2; ++y) {
        bool black = c.At(xL - 1, y) == Rgb(kBlack);
        EXPECT_EQ(c.At(xL, y) == Rgb(kBlack), black) << y;   // the pen covers x-1 and x
        EXPECT_EQ(c.At(xL - 2, y), Rgb(kWhite)) << y;
        EXPECT_EQ(c.At(xL + 1, y), Rgb(kWhite)) << y;
        EXPECT_EQ(black, y >= Wt + q && y <= Wb - 4) << y;
        blackRows += black;
    }
    EXPECT_EQ(blackRows, 128 - q);
}

TEST(Dc, LinesInEveryAxisDirection) {
    struct Case {
        int width;
        POINT from, to;
        RECT covered;
    };
    const Case cases[] = {
        {2, {10, 20}, {15, 20}, {10, 19, 15, 21}},   // rightward: rows y-1 and y
        {2, {15, 20}, {10, 20}, {11, 19, 16, 21}},   // leftward: the start is drawn, the end is not
        {2, {30, 40}, {30, 30}, {29, 31, 31, 41}},   // upward
        {1, {30, 10}, {30, 15}, {30, 10, 31, 15}},   // a 1-px pen covers the column itself
        {0, {30, 10}, {30, 15}, {30, 10, 31, 15}},   // width 0 is a 1-px pen
        {3, {10, 10}, {10, 14}, {9, 10, 12, 14}},
    };
    for (const Case& k : cases) {
        Canvas c(50, 50);
        CPen pen(PS_SOLID, k.width, kRed);
        c.dc->SelectObject(&pen);
        c.dc->MoveTo(k.from.x, k.from.y);
        EXPECT_TRUE(c.dc->LineTo(k.to.x, k.to.y));
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) {
                bool inside = x >= k.covered.left && x < k.covered.right && y >= k.covered.top && y < k.covered.bottom;
                ASSERT_EQ(c.At(x, y) == Rgb(kRed), inside) << "width " << k.width << " at " << x << "," << y;
            }
        CPoint pos = c.dc->MoveTo(0, 0);   // LineTo leaves the position at its end point
        EXPECT_EQ(pos.x, k.to.x);
        EXPECT_EQ(pos.y, k.to.y);
    }
}

// A picture of 1-px black and white squares.
HBITMAP Checker(int w, int h) {
    auto* b = new platform::Bitmap{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->pixels.push_back((x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    return b;
}

TEST(Dc, StretchBltCopiesTheNearestPixel) {
    struct Case {
        double dpr;
        int scale;
    };
    for (Case k : {Case{1, 1}, Case{1, 3}, Case{2, 1}, Case{2, 2}, Case{3, 1}}) {
        Canvas c(60, 60, k.dpr);
        c.dc->SetStretchBltMode(COLORONCOLOR);
        CBitmap picture;
        ASSERT_TRUE(picture.Attach(Checker(6, 5)));
        CDC mem;
        mem.CreateCompatibleDC(c.dc.get());
        CBitmap* old = mem.SelectObject(&picture);
        ASSERT_NE(old, nullptr);
        EXPECT_TRUE(c.dc->StretchBlt(7, 9, 6 * k.scale, 5 * k.scale, &mem, 0, 0, 6, 5, SRCCOPY));
        EXPECT_EQ(mem.SelectObject(old), &picture);

        // Every device pixel is the source pixel it lies in: the checker stays a checker.
        const platform::Framebuffer& img = c.fb;
        int unit = int(k.dpr) * k.scale;
        for (int dy = 0; dy < 5 * unit; ++dy)
            for (int dx = 0; dx < 6 * unit; ++dx) {
                int sx = dx / unit, sy = dy / unit;
                TestRgb want = (sx + sy) % 2 ? 0xFFFFFF : 0x000000;
                ASSERT_EQ(img.At(int(7 * k.dpr) + dx, int(9 * k.dpr) + dy) & 0xFFFFFF, want)
                    << "dpr " << k.dpr << " scale " << k.scale << " at " << dx << "," << dy;
            }
    }
}

TEST(Dc, StretchBltRefusals) {
    Canvas c;
    CBitmap picture;
    picture.Attach(Checker(4, 4));
    CDC mem;
    mem.CreateCompatibleDC(c.dc.get());
    EXPECT_FALSE(c.dc->StretchBlt(0, 0, 4, 4, &mem, 0, 0, 4, 4, SRCCOPY));   // nothing selected yet
    mem.SelectObject(&picture);
    EXPECT_FALSE(c.dc->StretchBlt(0, 0, 4, 4, &mem, 0, 0, 4, 4, 0x00EE0086 /* SRCPAINT */));
    EXPECT_FALSE(c.dc->StretchBlt(0, 0, 4, 4, &mem, 2, 2, 4, 4, SRCCOPY));   // beyond the picture
    EXPECT_EQ(c.dc->SelectObject(&picture), nullptr);   // a window DC takes no picture
    EXPECT_EQ(c.At(0, 0), Rgb(kWhite));
}

TEST(Dc, BitmapDeletedWhileSelectedLivesUntilTheDcLetsGo) {
    Canvas c;
    CDC mem;
    mem.CreateCompatibleDC(c.dc.get());
    CBitmap picture;
    picture.Attach(Checker(2, 2));
    mem.SelectObject(&picture);
    EXPECT_FALSE(picture.DeleteObject());   // GDI refuses while it is selected
    EXPECT_EQ(picture.GetSafeHandle(), nullptr);
    EXPECT_TRUE(c.dc->StretchBlt(0, 0, 2, 2, &mem, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(c.At(1, 0), Rgb(kWhite));
    EXPECT_EQ(c.At(0, 0), Rgb(kBlack));
    EXPECT_TRUE(mem.DeleteDC());   // frees it (the sanitiser build checks there is no leak or reuse)
    EXPECT_FALSE(mem.GetSafeHdc());
}

TEST(Dc, OpaqueTextPaintsItsCellTransparentDoesNot) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas c;
        c.Fill(RECT{0, 0, 200, 100}, kRed);
        CFont font;
        MakeFont(font, 20, "Arial Black");
        c.dc->SelectObject(&font);
        c.dc->SetBkMode(mode);
        EXPECT_TRUE(c.dc->TextOut(30, 40, "W I", -1));
        CSize cell = c.dc->GetTextExtent("W I", -1);
        ASSERT_EQ(cell.cy, 20);
        int red = 0, grey = 0, dark = 0;
        for (int y = 40; y < 40 + cell.cy; ++y)
            for (int x = 30; x < 30 + cell.cx; ++x) {
                TestRgb p = c.At(x, y);
                red += p == Rgb(kRed);
                grey += ((p >> 16) & 0xFF) == ((p >> 8) & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF);
                dark += Gray(p) < 64;
            }
        int area = int(cell.cx * cell.cy);
        EXPECT_GT(dark, area / 20) << mode;   // the text itself is drawn either way
        if (mode == OPAQUE) {
            EXPECT_EQ(grey, area);   // black on white only, anti-aliased in greys
        } else {
            EXPECT_GT(red, area / 2);
        }
        // Nothing outside the cell is touched.
        EXPECT_EQ(c.At(29, 45), Rgb(kRed));
        EXPECT_EQ(c.At(30 + cell.cx, 45), Rgb(kRed));
        EXPECT_EQ(c.At(35, 39), Rgb(kRed));
        EXPECT_EQ(c.At(35, 40 + cell.cy), Rgb(kRed));
    }
}

// A repaint draws transparent text again over itself: the anti-aliased edges must not darken
// (the period's plain text looked the same however often it was drawn). Once something is
// drawn over the text, drawing it again draws it, and a changed text draws.
TEST(Dc, TransparentTextDrawnAgainOverItselfStaysTheSame) {
    for (double dpr : {1.0, 2.0}) {
        Canvas once(200, 100, dpr), twice(200, 100, dpr);
        CFont font;
        MakeFont(font, 20, "Arial Black");
        for (Canvas* c : {&once, &twice}) {
            c->dc->SelectObject(&font);
            c->dc->SetBkMode(TRANSPARENT);
            c->dc->SetTextColor(kRed);
            c->dc->TextOut(10, 30, "CARDS WITH", -1);
            c->dc->TextOut(120, 30, "RED", -1);
        }
        twice.dc->TextOut(10, 30, "CARDS WITH", -1);
        twice.dc->TextOut(120, 30, "RED", -1);
        EXPECT_TRUE(DevicePixels(once.fb) == DevicePixels(twice.fb)) << dpr;

        // Drawn over (a fill across part of it), then drawn again: as drawn once over that fill.
        for (Canvas* c : {&once, &twice}) c->Fill(RECT{0, 30, 60, 40}, kWhite);
        once.dc->TextOut(10, 30, "CARDS WITH", -1);
        twice.dc->TextOut(10, 30, "CARDS WITH", -1);
        EXPECT_TRUE(DevicePixels(once.fb) == DevicePixels(twice.fb)) << dpr;
        int inked = 0;
        for (int y = 30; y < 40; ++y)
            for (int x = 10; x < 60; ++x) inked += twice.At(x, y) != Rgb(kWhite);
        EXPECT_GT(inked, 20) << dpr;   // the covered part is drawn again

        // Another text at the same place draws over it.
        const std::vector<platform::Pixel> before = DevicePixels(twice.fb);
        twice.dc->TextOut(120, 30, "BLACK", -1);
        EXPECT_FALSE(before == DevicePixels(twice.fb)) << dpr;
    }
}

// DrawText must put a single line exactly where TextOut puts it at the centred position.
TEST(Dc, DrawTextSingleLinePlacement) {
    struct Case {
        const char* text;
        RECT rect;
        UINT format;
        const char* face;
        int height;
        COLORREF color;
    };
    const Case cases[] = {
        {"FIRST PICK", {11, 324, 109, 346}, DT_SINGLELINE | DT_VCENTER | DT_CENTER, "Arial Black", 20, kBlack},
        {"0400", {56, 22, 130, 47}, DT_SINGLELINE | DT_VCENTER | DT_CENTER, "Arial Black", 20, kRed},
        {"-81", {118, 357, 218, 488}, DT_SINGLELINE | DT_VCENTER, "Courier New Bold", 64, kRed},
    };
    for (const Case& k : cases) {
        Canvas drawn(300, 500), expected(300, 500);
        CFont f1, f2;
        MakeFont(f1, k.height, k.face);
        MakeFont(f2, k.height, k.face);
        drawn.dc->SelectObject(&f1);
        expected.dc->SelectObject(&f2);
        drawn.dc->SetTextColor(k.color);
        expected.dc->SetTextColor(k.color);
        RECT r = k.rect;
        int returned = drawn.dc->DrawText(k.text, -1, &r, k.format);

        CSize ext = expected.dc->GetTextExtent(k.text, -1);
        int w = k.rect.right - k.rect.left, h = k.rect.bottom - k.rect.top;
        int x = (k.format & DT_CENTER) ? k.rect.left + (w - ext.cx) / 2 : k.rect.left;
        int y = k.rect.top + (h - ext.cy) / 2;
        expected.dc->TextOut(x, y, k.text, -1);

        EXPECT_EQ(returned, y + ext.cy - k.rect.top) << k.text;
        EXPECT_GT(DarkPixels(drawn, k.rect), 0) << k.text;   // red counts as dark too
        EXPECT_TRUE(DevicePixels(drawn.fb) == DevicePixels(expected.fb)) << k.text;
    }
}

TEST(Dc, DrawTextClipsToItsRectangle) {
    Canvas c(300, 100);
    CFont font;
    MakeFont(font, 64, "Courier New Bold");
    c.dc->SelectObject(&font);
    RECT r{100, 10, 140, 90};   // far too narrow for the word
    c.dc->DrawText("TIMES", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    EXPECT_GT(DarkPixels(c, r), 0);
    EXPECT_EQ(DarkPixels(c, RECT{0, 0, 100, 100}), 0);
    EXPECT_EQ(DarkPixels(c, RECT{140, 0, 300, 100}), 0);
}

// The unsupported-width message: Courier New Bold 64, centred, wrapped at blanks from the top.
TEST(Dc, DrawTextWordBreakMatchesLineByLineTextOut) {
    const char* message =
        "THIS GAME WILL NOT RUN AT RESOLUTIONS BELOW 800x600. PLEASE QUIT NOW BY PRESSING THE Alt and F4 KEYS.";
    // The face is fixed-pitch with a 33-px advance: 19 characters fit in 636 px.
    const char* lines[] = {"THIS GAME WILL NOT", "RUN AT RESOLUTIONS", "BELOW 800x600.",
                           "PLEASE QUIT NOW BY", "PRESSING THE Alt", "and F4 KEYS."};
    Canvas drawn(636, 500), expected(636, 500);
    CFont f1, f2;
    MakeFont(f1, 64, "Courier New Bold");
    MakeFont(f2, 64, "Courier New Bold");
    for (Canvas* c : {&drawn, &expected}) {
        c->dc->SelectObject(c == &drawn ? &f1 : &f2);
        c->dc->SetTextColor(RGB(0, 0, 255));
        c->dc->SetBkMode(TRANSPARENT);
    }
    RECT client{0, 0, 636, 500};
    EXPECT_EQ(drawn.dc->DrawText(message, -1, &client, DT_CENTER | DT_WORDBREAK), 6 * 64);
    for (int i = 0; i < 6; ++i) {
        CSize ext = expected.dc->GetTextExtent(lines[i], -1);
        expected.dc->TextOut((636 - ext.cx) / 2, 64 * i, lines[i], -1);
    }
    EXPECT_TRUE(DevicePixels(drawn.fb) == DevicePixels(expected.fb));
}

// Text is laid out in logical pixels and rendered at the device's resolution.
TEST(Dc, TextIsSharpAndInPlaceAtHigherPixelRatios) {
    // The dark logical pixels' bounds, right and bottom inclusive.
    auto inkBox = [](const Canvas& c) {
        RECT box{1 << 20, 1 << 20, -1, -1};
        for (int y = 0; y < c.fb.Height(); ++y)
            for (int x = 0; x < c.fb.Width(); ++x)
                if (Gray(c.At(x, y)) < 128)
                    box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x),
                               std::max<LONG>(box.bottom, y)};
        return box;
    };
    Canvas one(200, 60, 1.0);
    CFont f1;
    MakeFont(f1, 20, "Arial Black");
    one.dc->SelectObject(&f1);
    RECT r{10, 10, 118, 32};
    one.dc->DrawText("SECOND PICK", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    const RECT reference = inkBox(one);
    for (double dpr : {2.0, 3.0}) {
        Canvas c(200, 60, dpr);
        CFont f;
        MakeFont(f, 20, "Arial Black");
        c.dc->SelectObject(&f);
        c.dc->DrawText("SECOND PICK", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        const RECT box = inkBox(c);
        EXPECT_LE(std::abs(box.left - reference.left), 1) << dpr;
        EXPECT_LE(std::abs(box.right - reference.right), 1) << dpr;
        EXPECT_LE(std::abs(box.top - reference.top), 1) << dpr;
        EXPECT_LE(std::abs(box.bottom - reference.bottom), 1) << dpr;
        // Drawn at device resolution, not a logical picture blown up: some logical pixels of the
        // text hold device pixels of different shades.
        const platform::Framebuffer& img = c.fb;
        int d = int(dpr), mixed = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                TestRgb first = img.At(x * d, y * d);
                for (int k = 1; k < d * d; ++k) mixed += img.At(x * d + k % d, y * d + k / d) != first;
            }
        EXPECT_GT(mixed, 50) << dpr;
    }
}

TEST(Dc, SelectObjectReturnsThePreviousObject) {
    Canvas c;
    CFont a, b, empty;
    MakeFont(a, 20, "Arial Black");
    MakeFont(b, 64, "Courier New Bold");
    CFont* stock = c.dc->SelectObject(&a);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(c.dc->SelectObject(&b), &a);
    EXPECT_EQ(c.dc->GetTextExtent("X", 1).cy, 64);
    EXPECT_EQ(c.dc->SelectObject(&empty), nullptr);   // a holder without a font is refused
    EXPECT_EQ(c.dc->SelectObject(stock), &b);
    EXPECT_EQ(c.dc->GetTextExtent("X", 1).cy, 16);

    CBrush white(kWhite);
    EXPECT_NE(c.dc->SelectObject(&white), nullptr);
}

TEST(Dc, DcWithoutDeviceIgnoresCalls) {
    CDC none;
    RECT r{0, 0, 10, 10};
    CBrush brush(kRed);
    none.FillRect(&r, &brush);
    EXPECT_FALSE(none.GetSafeHdc());
    EXPECT_EQ(none.DrawText("x", -1, &r, DT_SINGLELINE), 0);
    EXPECT_FALSE(none.LineTo(5, 5));
    EXPECT_FALSE(none.DeleteDC());
}

TEST(Dc, ClientDcOfAWindowWithoutFramebufferDrawsNothing) {
    CClientDC dc(nullptr);
    RECT r{0, 0, 10, 10};
    CBrush brush(kRed);
    dc.FillRect(&r, &brush);
    EXPECT_GT(dc.GetTextExtent("abc", 3).cx, 0);   // still measures
    EXPECT_TRUE(GdiFlush());
}

} // namespace dc_test
