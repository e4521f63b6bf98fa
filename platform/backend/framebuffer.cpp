// The view's persistent client-area picture and the record of what changed since it was last
// presented. Resizing keeps what was drawn (scaled nearest-pixel if the ratio changes).
#include "platform/backend/framebuffer.h"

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
    m_dirty = QRegion(0, 0, width, height);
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
// A device pixel's colour: its framebuffer pixels by their weights (out of scale x scale).
QRgb Blend(const QImage& image, const Presentation::Taps& row, const Presentation::Taps& column, int scale) {
    int r = 0, g = 0, b = 0;
    for (int j = 0; j < row.count; ++j) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row.first + j));
        for (int i = 0; i < column.count; ++i) {
            const int w = row.weight[j] * column.weight[i];
            const QRgb px = line[column.first + i];
            r += w * qRed(px);
            g += w * qGreen(px);
            b += w * qBlue(px);
        }
    }
    const int total = scale * scale;
    return qRgb((r + total / 2) / total, (g + total / 2) / total, (b + total / 2) / total);
}

bool Inside(const Presentation::Taps& taps, int limit) { return taps.count > 0 && taps.first + taps.count <= limit; }
} // namespace

void Framebuffer::Show(const Presentation& p, const QRect& deviceRect, QImage& out) const {
    const int scale = int(qRound(m_dpr));
    const int w = deviceRect.width();
    std::vector<Presentation::Taps> columns(size_t(std::max(w, 0)));
    const bool drawn = !m_blank && !m_image.isNull();
    for (int x = 0; x < w; ++x) {
        columns[size_t(x)] = p.ColumnTaps(deviceRect.left() + x, scale);
        if (!Inside(columns[size_t(x)], m_image.width())) columns[size_t(x)].count = 0;
    }
    // Where every column shows one framebuffer pixel and they run on one by one (the picture
    // shown at its own scale), rows copy whole.
    const int firstColumn = w > 0 && columns[0].count == 1 ? columns[0].first : -1;
    bool straight = firstColumn >= 0;
    for (int x = 1; straight && x < w; ++x) {
        straight = columns[size_t(x)].count == 1 && columns[size_t(x)].first == firstColumn + x;
    }
    for (int y = 0; y < deviceRect.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const Presentation::Taps row = drawn ? p.RowTaps(deviceRect.top() + y, scale) : Presentation::Taps{};
        if (!Inside(row, m_image.height())) {
            std::fill(line, line + w, kBackground);
            continue;
        }
        if (straight && row.count == 1) {
            std::memcpy(line, m_image.constScanLine(row.first) + firstColumn * sizeof(QRgb), size_t(w) * sizeof(QRgb));
            continue;
        }
        const auto* source = reinterpret_cast<const QRgb*>(m_image.constScanLine(row.first));
        for (int x = 0; x < w; ++x) {
            const Presentation::Taps& column = columns[size_t(x)];
            if (column.count == 0) line[x] = kBackground;
            else if (row.count == 1 && column.count == 1) line[x] = source[column.first];
            else line[x] = Blend(m_image, row, column, scale);
        }
    }
}

} // namespace platform
