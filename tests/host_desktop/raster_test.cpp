// The platform's own drawing of pictures and fills gives, pixel for pixel, what Qt's raster
// engine gives for the same call at every render scale (a board drawn by either looks the
// same), clipped at the picture's edges; smooth stretches blend; slanted lines keep their width.
#include "platform/raster.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <random>

namespace {
using platform::ConstPixelRows;
using platform::Pixel;
using platform::PixelRows;

PixelRows RowsOf(QImage& image) {
    return PixelRows{reinterpret_cast<Pixel*>(image.bits()), image.width(), image.height(), image.bytesPerLine() / 4};
}

// Pictures of every size up to 90 px, stretched by parts onto targets partly off a canvas, at
// render scales 1 to 3: the same pixels as QPainter::drawImage without smoothing.
TEST(Raster, StretchNearestAndFillsMatchQtsRasterEngine) {
    std::mt19937 rng(20261215);
    int differing = 0;
    for (int round = 0; round < 1500; ++round) {
        // A quarter of them copy the picture at its own width, row by row.
        const bool ownWidth = round % 4 == 0;
        const int scale = ownWidth ? 1 : 1 + int(rng() % 3);
        const int canvasW = 60 + int(rng() % 40), canvasH = 60 + int(rng() % 40);
        const int pw = 1 + int(rng() % 90), ph = 1 + int(rng() % 90);
        QImage picture(pw, ph, QImage::Format_RGB32);
        for (int y = 0; y < ph; ++y) {
            auto* line = reinterpret_cast<Pixel*>(picture.scanLine(y));
            for (int x = 0; x < pw; ++x) line[x] = 0xFF000000u | uint(x << 8) | uint(y) | uint(round % 256) << 16;
        }
        const int sl = int(rng() % uint(pw)), st = int(rng() % uint(ph));
        const int sw = 1 + int(rng() % uint(pw - sl)), sh = 1 + int(rng() % uint(ph - st));
        const int tl = int(rng() % 120) - 30, tt = int(rng() % 120) - 30;
        const int tw = ownWidth ? sw : 1 + int(rng() % 100), th = 1 + int(rng() % 100);
        const RECT fill{int(rng() % 80) - 10, int(rng() % 80) - 10, int(rng() % 80) + 5, int(rng() % 80) + 5};

        QImage qt(canvasW * scale, canvasH * scale, QImage::Format_RGB32);
        qt.fill(0xFF123456u);
        qt.setDevicePixelRatio(scale);
        QImage ours = qt.copy();
        {
            QPainter p(&qt);
            p.setRenderHint(QPainter::SmoothPixmapTransform, false);
            p.drawImage(QRectF(tl, tt, tw, th), picture, QRectF(sl, st, sw, sh));
            if (fill.right > fill.left && fill.bottom > fill.top)
                p.fillRect(QRect(fill.left, fill.top, fill.right - fill.left, fill.bottom - fill.top), QColor(0, 128, 0));
        }
        const ConstPixelRows from{reinterpret_cast<const Pixel*>(picture.constBits()), pw, ph, picture.bytesPerLine() / 4};
        platform::StretchNearest(RowsOf(ours), RECT{tl * scale, tt * scale, (tl + tw) * scale, (tt + th) * scale}, from,
                                 RECT{sl, st, sl + sw, st + sh});
        platform::FillPixels(RowsOf(ours), RECT{fill.left * scale, fill.top * scale, fill.right * scale, fill.bottom * scale},
                             platform::PixelOf(RGB(0, 128, 0)));
        ours.setDevicePixelRatio(scale);
        if (ours != qt) {
            ++differing;
            ADD_FAILURE() << "scale " << scale << ", picture " << pw << "x" << ph << ", source " << sl << "," << st << " "
                          << sw << "x" << sh << ", target " << tl << "," << tt << " " << tw << "x" << th;
            if (differing > 5) return;
        }
    }
}

TEST(Raster, SmoothStretchBlendsNeighbours) {
    QImage canvas(40, 10, QImage::Format_RGB32);
    canvas.fill(0xFFFFFFFFu);
    const Pixel two[] = {0xFF000000u, 0xFFFFFFFFu};   // black, white
    platform::StretchSmooth(RowsOf(canvas), RECT{0, 0, 40, 10}, ConstPixelRows{two, 2, 1, 2}, RECT{0, 0, 2, 1});
    EXPECT_EQ(canvas.pixel(0, 5), 0xFF000000u);    // the ends keep their colours
    EXPECT_EQ(canvas.pixel(39, 5), 0xFFFFFFFFu);
    const int middle = qGray(canvas.pixel(20, 5));   // and the middle is between them
    EXPECT_GT(middle, 64);
    EXPECT_LT(middle, 192);
}

TEST(Raster, SlantedLinesKeepTheirWidthAndLeaveOutTheirEnd) {
    struct Case {
        POINT from, to;
        int width;
    };
    for (const Case k : {Case{{2, 2}, {30, 20}, 2}, Case{{30, 2}, {5, 28}, 3}, Case{{3, 28}, {12, 1}, 1}}) {
        QImage canvas(40, 40, QImage::Format_RGB32);
        canvas.fill(0xFFFFFFFFu);
        platform::DrawThickLine(RowsOf(canvas), k.from, k.to, k.width, 0xFF000000u);
        const bool alongX = std::abs(k.to.x - k.from.x) >= std::abs(k.to.y - k.from.y);
        const int steps = std::max(std::abs(k.to.x - k.from.x), std::abs(k.to.y - k.from.y));
        int inked = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) inked += canvas.pixel(x, y) == 0xFF000000u;
        EXPECT_EQ(inked, steps * k.width) << "width " << k.width;   // width pixels across at every step
        EXPECT_EQ(canvas.pixel(k.from.x, k.from.y), 0xFF000000u);
        // The end point's own step is not drawn: across the line there, nothing.
        for (int i = -2; i <= 2; ++i) {
            const int x = alongX ? k.to.x : k.to.x + i, y = alongX ? k.to.y + i : k.to.y;
            EXPECT_EQ(canvas.pixel(x, y), 0xFFFFFFFFu) << "width " << k.width << " at " << x << "," << y;
        }
    }
}

} // namespace
