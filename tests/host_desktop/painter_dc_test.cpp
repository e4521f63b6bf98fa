// A DC over a QPainter (the printer's page surface on the desktop host): device units are the
// painter's, and it prints.
#include "hosts/desktop/qt_dc.h"
#include "platform/dc.h"
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

namespace painter_dc {

void MakeFont(CFont& font, int height, const char* face) {
    font.CreateFont(height, 0, 0, 0, FW_MEDIUM, 0, 0, 0, ANSI_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, 0, face);
}

TEST(Dc, PainterDcDrawsInDeviceUnitsAndPrints) {
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    {
        std::unique_ptr<CDC> dc = platform::MakePainterDC(painter, true);
        EXPECT_TRUE(dc->IsPrinting());
        CFont font;
        MakeFont(font, 40, "Arial Black");
        dc->SelectObject(&font);
        dc->TextOut(50, 100, "PRINT", 5);
        CSize ext = dc->GetTextExtent("PRINT", 5);
        EXPECT_EQ(ext.cy, 40);
        int dark = 0;
        for (int y = 100; y < 140; ++y)
            for (int x = 50; x < 50 + ext.cx; ++x) dark += qGray(page.pixel(x, y)) < 128;
        EXPECT_GT(dark, 100);
    }
    painter.end();
}

} // namespace painter_dc
