// Text on the view's framebuffer through Qt's font engine, and DCs over any QPainter (a printer
// page). Shapes and pictures are never anti-aliased and pictures scale nearest-pixel; text is
// anti-aliased (greyscale) at the device's full resolution.
#include "hosts/desktop/qt_dc.h"

#include "hosts/desktop/qt_dc_fonts.h"
#include "platform/framebuffer.h"
#include "platform/text_renderer.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <string>

namespace platform {
namespace {

// Draws text, shapes and pictures with QPainter on two kinds of target. QtTextRenderer paints text
// straight into a framebuffer's memory, while ExternalPainterSurface passes each DC call to a
// painter the caller owns. Both take fonts and metrics from ResolveFont and treat y as the top of
// the text cell, adding the baseline when they draw. MakePainterDC wraps such a surface in a
// DcImpl and a CDC; the painter is only borrowed, so it must outlive the DC.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
// RECT's right and bottom lie just outside the area, so left 10 and right 30 give a width of 20,
// and QRect::right() is then 29.
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

void SetHints(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

int QtAdvance(const FontSpec& font, std::string_view text) {
    // The run is rounded once as a whole, 41.4 to 41 and 41.5 to 42, so the advances of two pieces
    // need not add up to that of the joined text.
    return int(std::lround(ResolveFont(font).metrics.horizontalAdvance(Latin1(text))));
}

class QtTextRenderer : public TextRenderer {
public:
    int CellHeight(const FontSpec& font) override { return ResolveFont(font).cellHeight; }
    int Advance(const FontSpec& font, std::string_view text) override { return QtAdvance(font, text); }
    RECT Ink(const FontSpec& font, std::string_view text) override {
        const ResolvedFont& f = ResolveFont(font);
        // Qt measures ink from the baseline; the shift makes it relative to the cell's top. The
        // box grows outwards to whole pixels, then by one more on each side: ink from 0.4 to 9.6
        // becomes -1 to 11.
        const QRect ink = f.metrics.boundingRect(Latin1(text)).translated(0, f.baseline).toAlignedRect().adjusted(-1, -1, 1, 1);
        return RECT{ink.left(), ink.top(), ink.right() + 1, ink.bottom() + 1};
    }
    std::string FontKey(const FontSpec& font) override { return ResolveFont(font).font.key().toStdString(); }
    void DrawRun(Framebuffer& fb, int x, int y, std::string_view text, const FontSpec& font, COLORREF color,
                 const RECT* clip) override {
        const ResolvedFont& f = ResolveFont(font);
        // Stride counts pixels but QImage wants bytes, so 640 four-byte pixels become 2560. QImage
        // does not copy this memory, so it must stay valid until the painter is done.
        const PixelRows rows = fb.Rows();
        // The framebuffer's own pixels, painted in place.
        QImage image(reinterpret_cast<uchar*>(rows.pixels), rows.width, rows.height,
                     qsizetype(rows.stride) * qsizetype(sizeof(Pixel)), QImage::Format_RGB32);
        // Set before the painter starts, so coordinates stay logical: at scale 2, x = 10 lands on
        // pixel column 20.
        image.setDevicePixelRatio(fb.Scale());
        QPainter p(&image);
        SetHints(p);
        if (clip) p.setClipRect(ToQRect(*clip));
        p.setFont(f.font);
        p.setPen(ToQColor(color));
        p.drawText(QPointF(x, y + f.baseline), Latin1(text));
    }
};

// A DC over a painter the caller keeps active: each call saves and restores its state.
class ExternalPainterSurface : public Surface {
public:
    ExternalPainterSurface(QPainter& painter, bool printing) : m_painter(painter), m_printing(printing) {}
    bool IsPrinting() const override { return m_printing; }

    void FillRect(const RECT& rect, COLORREF color) override {
        Paint([&](QPainter& p) { p.fillRect(ToQRect(rect), ToQColor(color)); });
    }
    void DrawLine(POINT from, POINT to, const PenSpec& pen) override {
        Paint([&](QPainter& p) {
            // A flat cap ends at the given points; Qt's default square cap would lengthen a line
            // of width 4 by 2 at each end.
            p.setPen(QPen(ToQColor(pen.color), pen.width, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
        });
    }
    void StretchBitmap(const RECT& dst, const Bitmap& src, const RECT& srcRect, bool smooth) override {
        QImage image(reinterpret_cast<const uchar*>(DecodePixels(src).data()), src.width, src.height, src.width * 4,
                     QImage::Format_RGB32);
        Paint([&](QPainter& p) {
            // Overrides the false that Paint has just set through SetHints, for this picture only.
            p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            p.drawImage(QRectF(ToQRect(dst)), image, QRectF(ToQRect(srcRect)));
        });
    }
    int CellHeight(const FontSpec& font) override { return ResolveFont(font).cellHeight; }
    int Advance(const FontSpec& font, std::string_view text) override { return QtAdvance(font, text); }
    void DrawTextRun(int x, int y, std::string_view text, const FontSpec& font, COLORREF color,
                     const RECT* clip) override {
        const ResolvedFont& f = ResolveFont(font);
        Paint([&](QPainter& p) {
            // Replaces a clip already on the painter until Paint restores it.
            if (clip) p.setClipRect(ToQRect(*clip));
            p.setFont(f.font);
            p.setPen(ToQColor(color));
            p.drawText(QPointF(x, y + f.baseline), Latin1(text));
        });
    }

private:
    void Paint(const std::function<void(QPainter&)>& draw) {
        // Once the painter has ended, for example after the print job is finished, drawing calls
        // do nothing.
        if (!m_painter.isActive()) return;
        m_painter.save();
        SetHints(m_painter);
        draw(m_painter);
        m_painter.restore();
    }

    QPainter& m_painter;
    bool m_printing;
};

} // namespace

TextRenderer& QtText() {
    static QtTextRenderer renderer;
    return renderer;
}

std::unique_ptr<DcImpl> MakePainterDcImpl(QPainter& painter, bool printing) {
    return std::make_unique<DcImpl>(std::make_unique<ExternalPainterSurface>(painter, printing), false);
}

std::unique_ptr<CDC> MakePainterDC(QPainter& painter, bool printing) {
    return std::make_unique<CDC>(MakePainterDcImpl(painter, printing));
}

} // namespace platform
