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

void Framebuffer::Present() {
    if (m_dirty.isEmpty()) return;
    QRegion changed = m_dirty;
    m_dirty = QRegion();
    if (m_presenter) m_presenter(changed);
}

void Framebuffer::Show(const Presentation& p, const QRect& deviceRect, QImage& out) const {
    const int scale = int(qRound(m_dpr));
    const int w = deviceRect.width();
    std::vector<int> columns(size_t(std::max(w, 0)));
    bool inside = !m_blank && !m_image.isNull();
    for (int x = 0; x < w; ++x) {
        columns[size_t(x)] = p.SourceColumn(deviceRect.left() + x, scale);
        if (columns[size_t(x)] >= m_image.width()) columns[size_t(x)] = -1;
    }
    // Where the columns run on one by one (the picture shown at its own scale), rows copy whole.
    const int firstColumn = w > 0 ? columns[0] : -1;
    bool straight = firstColumn >= 0;
    for (int x = 1; straight && x < w; ++x) straight = columns[size_t(x)] == firstColumn + x;
    for (int y = 0; y < deviceRect.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const int row = inside ? p.SourceRow(deviceRect.top() + y, scale) : -1;
        if (row < 0 || row >= m_image.height()) {
            std::fill(line, line + w, kBackground);
            continue;
        }
        const auto* source = reinterpret_cast<const QRgb*>(m_image.constScanLine(row));
        if (straight) {
            std::memcpy(line, source + firstColumn, size_t(w) * sizeof(QRgb));
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const int c = columns[size_t(x)];
            line[x] = c >= 0 ? source[c] : kBackground;
        }
    }
}

} // namespace platform
