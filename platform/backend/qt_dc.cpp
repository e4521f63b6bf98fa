// The DC's surface on QPainter. Shapes and pictures are never anti-aliased and pictures scale
// nearest-pixel; text is anti-aliased (greyscale) at the device's full resolution.
#include "platform/backend/qt_dc.h"

#include "platform/backend/framebuffer.h"
#include "platform/backend/qt_dc_fonts.h"

#include <QPainter>
#include <cmath>
#include <functional>
#include <string>

namespace platform {
namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// Measures like the screen and draws nothing: memory DCs, and client DCs of a window that has
// no framebuffer.
class MeasuringSurface : public Surface {
public:
    void FillRect(const RECT&, COLORREF) override {}
    void DrawLine(POINT, POINT, const PenSpec&) override {}
    void StretchBitmap(const RECT&, const Bitmap&, const RECT&, bool) override {}
    void DrawTextRun(int, int, std::string_view, const FontSpec&, COLORREF, const RECT*) override {}
    int CellHeight(const FontSpec& font) override { return ResolveFont(font).cellHeight; }
    int Advance(const FontSpec& font, std::string_view text) override {
        return int(std::lround(ResolveFont(font).metrics.horizontalAdvance(Latin1(text))));
    }
};

class PainterSurface : public MeasuringSurface {
public:
    void FillRect(const RECT& rect, COLORREF color) override {
        QRect r = ToQRect(rect);
        Paint(r, r, [&](QPainter& p) { p.fillRect(r, ToQColor(color)); });
    }

    void DrawLine(POINT from, POINT to, const PenSpec& pen) override {
        QRect touched = QRect(QPoint(from.x, from.y), QPoint(to.x, to.y)).normalized().adjusted(-pen.width, -pen.width,
                                                                                               pen.width, pen.width);
        Paint(touched, touched, [&](QPainter& p) {
            p.setPen(QPen(ToQColor(pen.color), pen.width, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
        });
    }

    void StretchBitmap(const RECT& dst, const Bitmap& src, const RECT& srcRect, bool smooth) override {
        QImage image(reinterpret_cast<const uchar*>(DecodePixels(src).data()), src.width, src.height, src.width * 4,
                     QImage::Format_RGB32);
        QRect target = ToQRect(dst);
        Paint(target, target, [&](QPainter& p) {
            p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            p.drawImage(QRectF(target), image, QRectF(ToQRect(srcRect)));
        });
    }

    void DrawTextRun(int x, int y, std::string_view text, const FontSpec& font, COLORREF color,
                     const RECT* clip) override {
        const ResolvedFont& f = ResolveFont(font);
        int width = Advance(font, text);
        // Glyphs may overhang their advance a little on either side.
        QRect touched(x - f.cellHeight / 2, y, width + f.cellHeight, f.cellHeight);
        if (clip) touched &= ToQRect(*clip);
        // The pixels the glyphs reach, a pixel more for anti-aliasing.
        QRect ink = f.metrics.boundingRect(Latin1(text)).translated(x, y + f.baseline).toAlignedRect().adjusted(-1, -1, 1, 1);
        if (clip) ink &= ToQRect(*clip);
        ink &= touched;
        const std::string key = std::string(text) + '\x1f' + f.font.key().toStdString() + '\x1f' +
                                std::to_string(color) + '\x1f' + std::to_string(x) + ',' + std::to_string(y) +
                                (clip ? '/' + std::to_string(clip->left) + ',' + std::to_string(clip->top) + ',' +
                                            std::to_string(clip->right) + ',' + std::to_string(clip->bottom)
                                      : std::string());
        if (TextAlreadyShown(key, ink)) return;
        Paint(touched, ink, [&](QPainter& p) {
            if (clip) p.setClipRect(ToQRect(*clip));
            p.setFont(f.font);
            p.setPen(ToQColor(color));
            p.drawText(QPointF(x, y + f.baseline), Latin1(text));
        });
        NoteText(key, ink);
    }

protected:
    static void SetHints(QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.setRenderHint(QPainter::TextAntialiasing, true);
    }
    // Runs `draw` on a painter of the surface; `touched` bounds what it changes, `covered` the
    // pixels it really draws over (tighter for text).
    virtual void Paint(const QRect& touched, const QRect& covered, const std::function<void(QPainter&)>& draw) = 0;
    virtual bool TextAlreadyShown(const std::string&, const QRect&) const { return false; }
    virtual void NoteText(const std::string&, const QRect&) {}
};

// Opens a painter per call, so several DCs of one view (the paint DC and the client DCs that
// OnDraw's panel routines open) can draw into the same picture in turn.
class FramebufferSurface : public PainterSurface {
public:
    explicit FramebufferSurface(Framebuffer& fb) : m_fb(fb) {}

protected:
    void Paint(const QRect& touched, const QRect& covered, const std::function<void(QPainter&)>& draw) override {
        if (m_fb.Image().isNull() || touched.isEmpty()) return;
        m_fb.DrawnOver(covered);
        QPainter p(&m_fb.Image());
        SetHints(p);
        draw(p);
        p.end();
        m_fb.MarkDirty(touched);
    }
    bool TextAlreadyShown(const std::string& key, const QRect& ink) const override {
        return m_fb.TextAlreadyShown(key, ink);
    }
    void NoteText(const std::string& key, const QRect& ink) override { m_fb.NoteText(key, ink); }

private:
    Framebuffer& m_fb;
};

// Paint DCs open now. A paint never blocks, so its panels reach the screen together when the
// handler returns (the loop presents then) and nothing the player sees waits for it.
int g_openPaintDcs = 0;

class PaintSurface : public FramebufferSurface {
public:
    explicit PaintSurface(Framebuffer& fb) : FramebufferSurface(fb) { ++g_openPaintDcs; }
    ~PaintSurface() override { --g_openPaintDcs; }
};

class ExternalPainterSurface : public PainterSurface {
public:
    ExternalPainterSurface(QPainter& painter, bool printing) : m_painter(painter), m_printing(printing) {}
    bool IsPrinting() const override { return m_printing; }

protected:
    void Paint(const QRect&, const QRect&, const std::function<void(QPainter&)>& draw) override {
        if (!m_painter.isActive()) return;
        m_painter.save();
        SetHints(m_painter);
        draw(m_painter);
        m_painter.restore();
    }

private:
    QPainter& m_painter;
    bool m_printing;
};

} // namespace

std::unique_ptr<DcImpl> MakeFramebufferDcImpl(Framebuffer& framebuffer) {
    return std::make_unique<DcImpl>(std::make_unique<FramebufferSurface>(framebuffer), false);
}

std::unique_ptr<DcImpl> MakePainterDcImpl(QPainter& painter, bool printing) {
    return std::make_unique<DcImpl>(std::make_unique<ExternalPainterSurface>(painter, printing), false);
}

std::unique_ptr<CDC> MakeFramebufferDC(Framebuffer& framebuffer) {
    return std::make_unique<CDC>(MakeFramebufferDcImpl(framebuffer));
}

std::unique_ptr<CDC> MakePainterDC(QPainter& painter, bool printing) {
    return std::make_unique<CDC>(MakePainterDcImpl(painter, printing));
}

std::unique_ptr<DcImpl> OpenWindowDc(const CWnd* wnd) {
    if (Framebuffer* fb = FramebufferOf(wnd)) return MakeFramebufferDcImpl(*fb);
    return std::make_unique<DcImpl>(std::make_unique<MeasuringSurface>(), false);
}

std::unique_ptr<DcImpl> OpenPaintDc(const CWnd* wnd) {
    if (Framebuffer* fb = FramebufferOf(wnd)) return std::make_unique<DcImpl>(std::make_unique<PaintSurface>(*fb), false);
    return std::make_unique<DcImpl>(std::make_unique<MeasuringSurface>(), false);
}

std::unique_ptr<DcImpl> OpenMemoryDc() { return std::make_unique<DcImpl>(std::make_unique<MeasuringSurface>(), true); }

void PresentWindows() {
    if (g_openPaintDcs == 0) PresentAll();
}

} // namespace platform
