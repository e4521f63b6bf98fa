// The view widget, rendered into a picture at a device pixel ratio, paints every device pixel
// of what it is asked to (nothing left unpainted at the board's edges), exactly as the
// framebuffer shows them.
#include "platform/framebuffer.h"
#include "harness/board_like_picture.h"
#include "platform/framebuffer_dc.h"
#include "hosts/desktop/qt_view_widget.h"

#include <QImage>
#include <gtest/gtest.h>

namespace view_widget_test {
using platform::Presentation;

constexpr QRgb kUnpainted = 0xFFFF00FF;

QImage ShowAll(const platform::Framebuffer& fb, const Presentation& p, int w, int h) {
    QImage out(w, h, QImage::Format_RGB32);
    fb.Show(p, RECT{0, 0, w, h}, reinterpret_cast<platform::Pixel*>(out.bits()), out.bytesPerLine() / 4);
    return out;
}

// A repaint of part of it gives the same pixels.
TEST(ViewWidget, PaintsEveryDevicePixelAtEveryPixelRatio) {
    const SIZE client{200, 150};
    for (const qreal dpr : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        for (const QSize logical : {QSize(292, 231), QSize(333, 201), QSize(201, 151), QSize(250, 300), QSize(200, 150),
                                    QSize(230, 150)}) {
            platform::QtViewWidget view(nullptr, client, nullptr);
            view.resize(logical);
            const int w = qRound(logical.width() * dpr), h = qRound(logical.height() * dpr);
            view.PrepareRenderScale(w, h);
            DrawBoardLikePicture(view.Fb(), 3);
            QImage painted(w, h, QImage::Format_RGB32);
            painted.setDevicePixelRatio(dpr);
            painted.fill(kUnpainted);
            view.render(&painted);
            QImage expected = ShowAll(view.Fb(), Presentation::Fit(client, w, h), w, h);
            expected.setDevicePixelRatio(dpr);
            EXPECT_TRUE(painted == expected) << dpr << " " << logical.width() << "x" << logical.height();
            // Part of it again, over a marked picture: the same pixels, and all of them.
            const QRect part(17, 13, 61, 45);
            QImage again(w, h, QImage::Format_RGB32);
            again.setDevicePixelRatio(dpr);
            again.fill(kUnpainted);
            view.render(&again, part.topLeft(), QRegion(part));
            const QRect inside(QPoint(qRound(part.left() * dpr), qRound(part.top() * dpr)),
                               QPoint(qRound((part.right() + 1) * dpr) - 1, qRound((part.bottom() + 1) * dpr) - 1));
            EXPECT_TRUE(again.copy(inside) == expected.copy(inside)) << dpr << " " << logical.width() << "x"
                                                                     << logical.height();
        }
    }
}

} // namespace view_widget_test
