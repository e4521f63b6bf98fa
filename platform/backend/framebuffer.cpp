// The view's persistent client-area picture and the record of what changed since it was last
// presented. Resizing keeps what was drawn (scaled nearest-pixel if the ratio changes).
#include "platform/backend/framebuffer.h"
#include "platform/backend/prefault.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {
namespace {
constexpr QRgb kBackground = 0xFFFFFFFF;   // the window background, white
}

void Framebuffer::Resize(int width, int height, qreal devicePixelRatio) {
    if (width == m_width && height == m_height && devicePixelRatio == m_dpr && !m_image.isNull()) return;
    // Not filled here: a blank picture is shown as white without reading it, and its first
    // erase or drawing fills it, so start-up writes its pages once.
    QImage image(qRound(width * devicePixelRatio), qRound(height * devicePixelRatio), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    if (!image.isNull()) PrefaultForWriting(image.bits(), size_t(image.sizeInBytes()));
    if (!m_blank && !m_image.isNull() && !image.isNull()) {
        image.fill(kBackground);
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QRectF(0, 0, m_width, m_height), m_image, QRectF(m_image.rect()));
    } else {
        m_blank = true;
    }
    m_image = image;
    m_width = width;
    m_height = height;
    m_dpr = devicePixelRatio;
    // A blank picture shows white as the screen already does; a kept one is shown anew.
    m_dirty = m_blank ? QRegion() : QRegion(0, 0, width, height);
    m_texts.clear();
}

void Framebuffer::Fill() const {
    if (!m_blank) return;
    m_image.fill(kBackground);
    m_blank = false;
}

QImage& Framebuffer::Image() {
    Fill();
    return m_image;
}

const QImage& Framebuffer::Image() const {
    Fill();
    return m_image;
}

void Framebuffer::Erase(const QRect& logical) {
    const QRect r = logical.intersected(QRect(0, 0, m_width, m_height));
    if (r.isEmpty() || m_image.isNull()) return;
    DrawnOver(r);
    // Erasing a blank picture changes nothing on the screen: it already shows white there.
    if (m_blank) {
        Fill();
        return;
    }
    QPainter p(&m_image);
    p.fillRect(r, QColor(kBackground));
    p.end();
    m_dirty += r;
}

void Framebuffer::MarkDirty(const QRect& logical) {
    QRect r = logical.intersected(QRect(0, 0, m_width, m_height));
    if (!r.isEmpty()) m_dirty += r;
}

bool Framebuffer::TextAlreadyShown(const std::string& key, const QRect& ink) const {
    return std::any_of(m_texts.begin(), m_texts.end(),
                       [&](const TextRun& t) { return t.ink == ink && t.key == key; });
}

void Framebuffer::NoteText(std::string key, const QRect& ink) {
    if (!TextAlreadyShown(key, ink)) m_texts.push_back(TextRun{std::move(key), ink});
}

void Framebuffer::DrawnOver(const QRect& logical) {
    std::erase_if(m_texts, [&](const TextRun& t) { return t.ink.intersects(logical); });
}

void Framebuffer::Present() {
    if (m_dirty.isEmpty()) return;
    QRegion changed = m_dirty;
    m_dirty = QRegion();
    if (m_presenter) m_presenter(changed);
}

namespace {
// Weighted sums of a few pixels: red and blue in 16-bit lanes of one word, green in another
// (weights add up to at most 9, so no lane overflows).
struct Sum {
    uint32_t rb = 0, g = 0;
    void Add(QRgb px, uint32_t w) {
        rb += (px & 0xFF00FFu) * w;
        g += (px & 0xFF00u) * w;
    }
    // Divided by the total weight, rounded: by multiplying with 2^16 / total, exact here.
    QRgb Mean(uint32_t total, uint32_t inverse) const {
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
    const int scale = int(qRound(m_dpr));
    for (int x = 0; x < width; ++x) {
        Presentation::Taps& t = columns.taps[size_t(x)];
        t = p.ColumnTaps(left + x, scale);
        if (!Inside(t, m_image.width())) t.count = 0;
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
    return !m_blank && !m_image.isNull() && p.width == m_image.width() && p.height == m_image.height() &&
           p.client.cx == m_width && p.client.cy == m_height;
}

void Framebuffer::Show(const Presentation& p, const QRect& deviceRect, QImage& out) const {
    Show(p, ShownColumns(p, deviceRect.left(), deviceRect.width()), deviceRect.top(), deviceRect.height(), out);
}

void Framebuffer::Show(const Presentation& p, const Columns& columns, int top, int rows, QImage& out) const {
    Show(p, columns, top, rows, out.bits(), out.bytesPerLine());
}

void Framebuffer::Show(const Presentation& p, const Columns& columns, int top, int rows, uchar* out,
                       qsizetype bytesPerLine) const {
    const int scale = int(qRound(m_dpr));
    const uint32_t total = uint32_t(scale * scale), inverse = (65536u + total - 1) / total;
    const uint32_t rowInverse = (65536u + uint32_t(scale) - 1) / uint32_t(scale);
    const int w = int(columns.taps.size());
    const bool drawn = !m_blank && !m_image.isNull();
    // The framebuffer columns the shown columns use, and their rows' weighed sums.
    const int lo = columns.from >= 0 ? columns.taps[size_t(columns.from)].first : 0;
    const int hi = columns.from >= 0 ? columns.taps[size_t(columns.to - 1)].first + columns.taps[size_t(columns.to - 1)].count : 0;
    std::vector<uint32_t> rb(size_t(hi - lo)), g(size_t(hi - lo));
    for (int y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out + y * bytesPerLine);
        const Presentation::Taps row = drawn ? p.RowTaps(top + y, scale) : Presentation::Taps{};
        if (!Inside(row, m_image.height()) || columns.from < 0) {
            std::fill(line, line + w, kBackground);
            continue;
        }
        std::fill(line, line + columns.from, kBackground);
        std::fill(line + columns.to, line + w, kBackground);
        const QRgb* source[3] = {};
        for (int j = 0; j < row.count; ++j) source[j] = reinterpret_cast<const QRgb*>(m_image.constScanLine(row.first + j));
        if (columns.straight && row.count == 1) {
            std::memcpy(line + columns.from, source[0] + columns.taps[size_t(columns.from)].first,
                        size_t(columns.to - columns.from) * sizeof(QRgb));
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
                    const QRgb a = source[0][column.first], b = source[0][column.first + 1];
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
