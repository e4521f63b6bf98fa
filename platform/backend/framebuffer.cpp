// The view's persistent client-area picture and the record of what changed since it was last
// presented. Resizing keeps what was drawn (scaled nearest-pixel if the ratio changes).
#include "platform/backend/framebuffer.h"

#include <QPainter>

namespace platform {

void Framebuffer::Resize(int width, int height, qreal devicePixelRatio) {
    if (width == m_width && height == m_height && devicePixelRatio == m_dpr && !m_image.isNull()) return;
    QImage image(qRound(width * devicePixelRatio), qRound(height * devicePixelRatio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);   // the window background
    if (!m_image.isNull() && !image.isNull()) {
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QRectF(0, 0, m_width, m_height), m_image, QRectF(m_image.rect()));
    }
    m_image = image;
    m_width = width;
    m_height = height;
    m_dpr = devicePixelRatio;
    m_dirty = QRegion(0, 0, width, height);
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

} // namespace platform
