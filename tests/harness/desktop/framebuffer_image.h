// A framebuffer's pixels as a QImage (a copy, at the framebuffer's scale), for the tests that
// compare pictures with Qt's help.
#pragma once
#include "platform/framebuffer.h"
#include <QImage>

inline QImage ImageOf(const platform::Framebuffer& fb) {
    if (fb.Empty()) return QImage();
    const platform::ConstPixelRows rows = fb.Rows();
    QImage image = QImage(reinterpret_cast<const uchar*>(rows.pixels), rows.width, rows.height,
                          qsizetype(rows.stride) * qsizetype(sizeof(platform::Pixel)), QImage::Format_RGB32)
                       .copy();
    image.setDevicePixelRatio(fb.Scale());
    return image;
}
