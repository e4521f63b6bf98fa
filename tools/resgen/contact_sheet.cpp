// Items are set in rows left to right, each as a label over the 1x picture beside its 3x
// enlargement (nearest pixel, as the game scales), on a neutral grey.
#include "tools/resgen/contact_sheet.h"

#include "tools/resgen/shapes.h"
#include "tools/resgen/stroke_text.h"

#include <algorithm>

namespace art {
namespace {
constexpr int kGap = 16, kLabel = 18, kZoom = 3;
const Rgb kSheet = rgb(178, 182, 186);

int ItemWidth(const SheetItem& it) {
    return it.image.width + (it.enlarge ? kGap / 2 + it.image.width * kZoom : 0);
}
int ItemHeight(const SheetItem& it) { return kLabel + it.image.height * (it.enlarge ? kZoom : 1); }

void Blit(Image& dst, const Image& src, int x0, int y0, int zoom) {
    for (int y = 0; y < src.height * zoom; ++y) {
        for (int x = 0; x < src.width * zoom; ++x) {
            size_t i = size_t(y / zoom) * src.width + x / zoom;
            int a = src.alpha.empty() ? 255 : src.alpha[i];
            Rgb s = src.pixels[i], &d = dst.at(x0 + x, y0 + y);
            d = rgb((s.r * a + d.r * (255 - a) + 127) / 255, (s.g * a + d.g * (255 - a) + 127) / 255,
                    (s.b * a + d.b * (255 - a) + 127) / 255);
        }
    }
}

struct Placed {
    int x, y;
};
} // namespace

Image ContactSheet(const std::vector<SheetItem>& items, int maxWidth) {
    // Shelf packing: fill a row until the next item would not fit.
    std::vector<Placed> at;
    int x = kGap, y = kGap, rowHeight = 0, width = 0;
    for (const SheetItem& it : items) {
        int w = ItemWidth(it), h = ItemHeight(it);
        if (x > kGap && x + w + kGap > maxWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        at.push_back({x, y});
        x += w + kGap;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, h);
    }
    int height = y + rowHeight + kGap;

    Canvas labels(width, height, kSheet, 2);
    TextStyle style{9, 1.6, rgb(30, 30, 40)};
    for (size_t i = 0; i < items.size(); ++i) DrawText(labels, items[i].label, at[i].x, at[i].y + 2, style);
    Image sheet = labels.resolve();
    for (size_t i = 0; i < items.size(); ++i) {
        const Image& img = items[i].image;
        Blit(sheet, img, at[i].x, at[i].y + kLabel, 1);
        if (items[i].enlarge) Blit(sheet, img, at[i].x + img.width + kGap / 2, at[i].y + kLabel, kZoom);
    }
    return sheet;
}

} // namespace art
