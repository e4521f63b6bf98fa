// The frame's icon from raw pixels; see window_icon.h.
#include "hosts/desktop/window_icon.h"
#include "hosts/desktop/native_window.h"
#include "platform/resources.h"
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace platform {
namespace {
// Icons larger than this are not a window icon: a guard against a malformed resource.
constexpr uint32_t kLargestIcon = 1024;

uint32_t Word(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
} // namespace

QIcon IconFromPixels(const unsigned char* data, size_t size) {
    if (!data || size == 0) return {};
    QIcon icon;
    const unsigned char* p = data;
    const unsigned char* const end = data + size;
    while (end - p >= 8) {
        const uint32_t width = Word(p), height = Word(p + 4);
        p += 8;
        if (width == 0 || height == 0 || width > kLargestIcon || height > kLargestIcon ||
            size_t(end - p) < size_t(width) * height * 4)
            return {};
        // Non-premultiplied ARGB, kept as it is: a premultiplied pixmap would round the
        // half-transparent edge pixels on their way back to the window manager.
        QImage image(int(width), int(height), QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x, p += 4) line[x] = Word(p);
        }
        icon.addPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));
    }
    return p == end ? icon : QIcon();
}

QIcon LoadIconPixels(UINT nIDResource) {
    const ResourceEntry* entry = FindResourceEntry("ICON_PIXELS", nIDResource);
    return entry ? IconFromPixels(entry->data, entry->size) : QIcon();
}

void SetFrameIcon(NativeWindow& frame, UINT nIDResource) {
    const QIcon icon = LoadIconPixels(nIDResource);
    if (icon.isNull()) return;
    if (auto* widget = dynamic_cast<QWidget*>(&frame)) widget->setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
}

} // namespace platform
