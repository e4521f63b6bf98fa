// The view's persistent client-area picture and the record of what changed since it was last
// presented. Resizing keeps what was drawn (scaled nearest-pixel if the scale changes).
#include "platform/framebuffer.h"
#include "platform/prefault.h"
#include "platform/rect_ops.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {
namespace {
constexpr Pixel kBackground = kWhitePixel;   // the window background, white
} // namespace

void Framebuffer::FreePixels::operator()(Pixel* p) const { std::free(p); }

void Framebuffer::Resize(int width, int height, int scale) {
    if (width == m_width && height == m_height && scale == m_scale && m_pixels) return;
    const int pw = width * scale, ph = height * scale;
    // Not filled here: a blank picture is shown as white without reading it, and its first
    // erase or drawing fills it, so start-up writes its pages once.
    std::unique_ptr<Pixel[], FreePixels> pixels;
    if (pw > 0 && ph > 0) {
        const size_t bytes = size_t(pw) * size_t(ph) * sizeof(Pixel);
        pixels.reset(static_cast<Pixel*>(std::malloc(bytes)));
        if (pixels) PrefaultForWriting(pixels.get(), bytes);
    }
    if (!m_blank && m_pixels && pixels) {
        const PixelRows to{pixels.get(), pw, ph, pw};
        FillPixels(to, RECT{0, 0, pw, ph}, kBackground);
        StretchNearest(to, RECT{0, 0, m_width * scale, m_height * scale}, std::as_const(*this).Rows(),
                       RECT{0, 0, PixelWidth(), PixelHeight()});
    } else {
        m_blank = true;
    }
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
    m_scale = scale;
    // A blank picture shows white as the screen already does; a kept one is shown anew.
    m_dirty.clear();
    if (!m_blank) m_dirty.push_back(RECT{0, 0, width, height});
    m_texts.clear();
}

void Framebuffer::Fill() const {
    if (!m_blank || !m_pixels) return;
    FillPixels(AllRows(), RECT{0, 0, PixelWidth(), PixelHeight()}, kBackground);
    m_blank = false;
}

PixelRows Framebuffer::AllRows() const { return PixelRows{m_pixels.get(), PixelWidth(), PixelHeight(), PixelWidth()}; }

PixelRows Framebuffer::Rows() {
    Fill();
    return AllRows();
}

ConstPixelRows Framebuffer::Rows() const {
    Fill();
    const PixelRows rows = AllRows();
    return ConstPixelRows{rows.pixels, rows.width, rows.height, rows.stride};
}

void Framebuffer::Erase(const RECT& logical) {
    const RECT r = Intersect(logical, RECT{0, 0, m_width, m_height});
    if (IsEmpty(r) || !m_pixels) return;
    DrawnOver(r);
    // Erasing a blank picture changes nothing on the screen: it already shows white there.
    if (m_blank) {
        Fill();
        return;
    }
    FillPixels(Rows(), RECT{r.left * m_scale, r.top * m_scale, r.right * m_scale, r.bottom * m_scale}, kBackground);
    MarkDirty(r);
}

void Framebuffer::MarkDirty(const RECT& logical) {
    const RECT r = Intersect(logical, RECT{0, 0, m_width, m_height});
    if (IsEmpty(r)) return;
    // Kept as a list; one already covered adds nothing, and one covering others replaces them.
    for (const RECT& d : m_dirty)
        if (Contains(d, r)) return;
    std::erase_if(m_dirty, [&](const RECT& d) { return Contains(r, d); });
    m_dirty.push_back(r);
}

bool Framebuffer::TextAlreadyShown(const std::string& key, const RECT& ink) const {
    return std::any_of(m_texts.begin(), m_texts.end(), [&](const TextRun& t) { return t.ink == ink && t.key == key; });
}

std::vector<RECT> Framebuffer::TextInks() const {
    std::vector<RECT> inks;
    for (const TextRun& run : m_texts) inks.push_back(run.ink);
    return inks;
}

std::string Framebuffer::TextShownIn(const RECT& logical) const {
    std::vector<const TextRun*> inside;
    for (const TextRun& run : m_texts) {
        const int x = (run.ink.left + run.ink.right) / 2, y = (run.ink.top + run.ink.bottom) / 2;
        if (!IsEmpty(run.ink) && logical.left <= x && x < logical.right && logical.top <= y && y < logical.bottom) {
            inside.push_back(&run);
        }
    }
    std::sort(inside.begin(), inside.end(), [](const TextRun* a, const TextRun* b) {
        return a->ink.top != b->ink.top ? a->ink.top < b->ink.top : a->ink.left < b->ink.left;
    });
    std::string text;
    for (const TextRun* run : inside) {
        if (!text.empty()) text += ' ';
        text += run->key.substr(0, run->key.find('\x1f'));
    }
    return text;
}

void Framebuffer::NoteText(std::string key, const RECT& ink) {
    if (!TextAlreadyShown(key, ink)) m_texts.push_back(TextRun{std::move(key), ink});
}

void Framebuffer::DrawnOver(const RECT& logical) {
    std::erase_if(m_texts, [&](const TextRun& t) { return Overlap(t.ink, logical); });
}

void Framebuffer::Present() {
    if (m_dirty.empty()) return;
    std::vector<RECT> changed;
    changed.swap(m_dirty);
    if (m_presenter) m_presenter(changed);
}

namespace {
// Weighted sums of a few pixels: red and blue in 16-bit lanes of one word, green in another
// (weights add up to at most 9, so no lane overflows).
struct Sum {
    uint32_t rb = 0, g = 0;
    void Add(Pixel px, uint32_t w) {
        rb += (px & 0xFF00FFu) * w;
        g += (px & 0xFF00u) * w;
    }
    // Divided by the total weight, rounded: by multiplying with 2^16 / total, exact here.
    Pixel Mean(uint32_t total, uint32_t inverse) const {
        const uint32_t half = total / 2;
        const uint32_t r = (((rb >> 16) + half) * inverse) >> 16;
        const uint32_t b = (((rb & 0xFFFFu) + half) * inverse) >> 16;
        const uint32_t gg = (((g >> 8) + half) * inverse) >> 16;
        return 0xFF000000u | (r << 16) | (gg << 8) | b;
    }
};

bool Inside(const Presentation::Taps& taps, int limit) { return taps.count > 0 && taps.first + taps.count <= limit; }
} // namespace

Framebuffer::Columns Framebuffer::ShownColumns(const Presentation& p, int left, int width) const {
    Columns columns;
    columns.taps.resize(size_t(std::max(width, 0)));
    const int scale = m_scale;
    for (int x = 0; x < width; ++x) {
        Presentation::Taps& t = columns.taps[size_t(x)];
        t = p.ColumnTaps(left + x, scale);
        if (!Inside(t, PixelWidth())) t.count = 0;
        if (t.count == 0) continue;
        if (columns.from < 0) columns.from = x;
        columns.to = x + 1;
    }
    // Where every column shows one framebuffer pixel and they run on one by one (the picture
    // shown at its own scale), rows copy whole.
    columns.straight = columns.from >= 0;
    for (int x = std::max(columns.from, 0); columns.straight && x < columns.to; ++x) {
        const Presentation::Taps& t = columns.taps[size_t(x)];
        columns.straight = t.count == 1 && t.first == columns.taps[size_t(columns.from)].first + (x - columns.from);
    }
    return columns;
}

bool Framebuffer::ShownOneToOne(const Presentation& p) const {
    return !m_blank && m_pixels && p.width == PixelWidth() && p.height == PixelHeight() &&
           p.client.cx == m_width && p.client.cy == m_height;
}

void Framebuffer::Show(const Presentation& p, const RECT& device, Pixel* out, ptrdiff_t stride) const {
    Show(p, ShownColumns(p, device.left, device.right - device.left), device.top, device.bottom - device.top, out, stride);
}

void Framebuffer::Show(const Presentation& p, const Columns& columns, int top, int rows, Pixel* out,
                       ptrdiff_t stride) const {
    const int scale = m_scale;
    const uint32_t total = uint32_t(scale * scale), inverse = (65536u + total - 1) / total;
    const uint32_t rowInverse = (65536u + uint32_t(scale) - 1) / uint32_t(scale);
    const int w = int(columns.taps.size());
    const bool drawn = !m_blank && m_pixels;
    // The framebuffer columns the shown columns use, and their rows' weighed sums.
    const int lo = columns.from >= 0 ? columns.taps[size_t(columns.from)].first : 0;
    const int hi = columns.from >= 0 ? columns.taps[size_t(columns.to - 1)].first + columns.taps[size_t(columns.to - 1)].count : 0;
    std::vector<uint32_t> rb(size_t(hi - lo)), g(size_t(hi - lo));
    for (int y = 0; y < rows; ++y) {
        Pixel* line = out + y * stride;
        const Presentation::Taps row = drawn ? p.RowTaps(top + y, scale) : Presentation::Taps{};
        if (!Inside(row, PixelHeight()) || columns.from < 0) {
            std::fill(line, line + w, kBackground);
            continue;
        }
        std::fill(line, line + columns.from, kBackground);
        std::fill(line + columns.to, line + w, kBackground);
        const Pixel* source[3] = {};
        for (int j = 0; j < row.count; ++j) source[j] = AllRows().Row(row.first + j);
        if (columns.straight && row.count == 1) {
            std::memcpy(line + columns.from, source[0] + columns.taps[size_t(columns.from)].first,
                        size_t(columns.to - columns.from) * sizeof(Pixel));
            continue;
        }
        if (row.count == 1) {   // one framebuffer row: only the columns are weighed
            for (int x = columns.from; x < columns.to; ++x) {
                const Presentation::Taps& column = columns.taps[size_t(x)];
                if (column.count == 1) {
                    line[x] = source[0][column.first];
                    continue;
                }
                if (column.count == 2 && column.weight[0] == column.weight[1]) {
                    // Two halves: per channel (a + b + 1) / 2, as Sum would give.
                    const Pixel a = source[0][column.first], b = source[0][column.first + 1];
                    line[x] = (a | b) - (((a ^ b) >> 1) & 0x7F7F7F7Fu);
                    continue;
                }
                Sum sum;
                for (int i = 0; i < column.count; ++i) sum.Add(source[0][column.first + i], uint32_t(column.weight[i]));
                line[x] = sum.Mean(uint32_t(scale), rowInverse);
            }
            continue;
        }
        // Rows weighed first, over the framebuffer columns used, then the columns: the same sums.
        for (int f = lo; f < hi; ++f) {
            Sum sum;
            for (int j = 0; j < row.count; ++j) sum.Add(source[j][f], uint32_t(row.weight[j]));
            rb[size_t(f - lo)] = sum.rb;
            g[size_t(f - lo)] = sum.g;
        }
        for (int x = columns.from; x < columns.to; ++x) {
            const Presentation::Taps& column = columns.taps[size_t(x)];
            Sum sum;
            for (int i = 0; i < column.count; ++i) {
                sum.rb += rb[size_t(column.first + i - lo)] * uint32_t(column.weight[i]);
                sum.g += g[size_t(column.first + i - lo)] * uint32_t(column.weight[i]);
            }
            line[x] = sum.Mean(total, inverse);
        }
    }
}

} // namespace platform
