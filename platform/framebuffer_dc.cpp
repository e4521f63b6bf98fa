// The DC's surface on the view's framebuffer: fills, lines and pictures drawn here, text by the
// host's renderer. Memory DCs and client DCs of a window without a framebuffer measure and draw
// nothing.
#include "platform/framebuffer_dc.h"

#include "platform/framebuffer.h"
#include "platform/host.h"
#include "platform/raster.h"
#include "platform/rect_ops.h"
#include "platform/text_renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {
namespace {


// The pixels a line between a and b may reach, with both end points, `margin` more all round.
RECT AroundLine(POINT a, POINT b, int margin) {
    return RECT{std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin, std::max(a.x, b.x) + 1 + margin,
                std::max(a.y, b.y) + 1 + margin};
}
RECT Scaled(const RECT& r, int s) { return RECT{r.left * s, r.top * s, r.right * s, r.bottom * s}; }

class MeasuringSurface : public Surface {
public:
    void FillRect(const RECT&, COLORREF) override {}
    void DrawLine(POINT, POINT, const PenSpec&) override {}
    void StretchBitmap(const RECT&, const Bitmap&, const RECT&, bool) override {}
    void DrawTextRun(int, int, std::string_view, const FontSpec&, COLORREF, const RECT*) override {}
    int CellHeight(const FontSpec& font) override { return TheTextRenderer().CellHeight(font); }
    int Advance(const FontSpec& font, std::string_view text) override { return TheTextRenderer().Advance(font, text); }
};

// Each call draws into the framebuffer's pixels at once, so several DCs of one view (the paint
// DC and the client DCs that OnDraw's panel routines open) draw into the same picture in turn.
class FramebufferSurface : public MeasuringSurface {
public:
    explicit FramebufferSurface(Framebuffer& fb) : m_fb(fb) {}

    void FillRect(const RECT& rect, COLORREF color) override {
        if (!Begin(rect, rect)) return;
        FillPixels(m_fb.Rows(), Scaled(rect, m_fb.Scale()), PixelOf(color));
        m_fb.MarkDirty(rect);
    }

    void DrawLine(POINT from, POINT to, const PenSpec& pen) override {
        const RECT touched = AroundLine(from, to, pen.width);
        if (!Begin(touched, touched)) return;
        const int s = m_fb.Scale();
        DrawThickLine(m_fb.Rows(), POINT{from.x * s, from.y * s}, POINT{to.x * s, to.y * s}, pen.width * s,
                      PixelOf(pen.color));
        m_fb.MarkDirty(touched);
    }

    void StretchBitmap(const RECT& dst, const Bitmap& src, const RECT& srcRect, bool smooth) override {
        if (!Begin(dst, dst)) return;
        const std::vector<uint32_t>& pixels = DecodePixels(src);
        const ConstPixelRows from{pixels.data(), src.width, src.height, src.width};
        const RECT target = Scaled(dst, m_fb.Scale());
        if (smooth) StretchSmooth(m_fb.Rows(), target, from, srcRect);
        else StretchNearest(m_fb.Rows(), target, from, srcRect);
        m_fb.MarkDirty(dst);
    }

    void DrawTextRun(int x, int y, std::string_view text, const FontSpec& font, COLORREF color,
                     const RECT* clip) override {
        TextRenderer& renderer = TheTextRenderer();
        const int cell = renderer.CellHeight(font);
        const int width = renderer.Advance(font, text);
        // Glyphs may overhang their advance a little on either side.
        RECT touched{x - cell / 2, y, x - cell / 2 + width + cell, y + cell};
        if (clip) touched = Intersect(touched, *clip);
        const RECT glyphs = renderer.Ink(font, text);
        RECT ink{glyphs.left + x, glyphs.top + y, glyphs.right + x, glyphs.bottom + y};
        if (clip) ink = Intersect(ink, *clip);
        ink = Intersect(ink, touched);
        const std::string key = std::string(text) + '\x1f' + renderer.FontKey(font) + '\x1f' + std::to_string(color) +
                                '\x1f' + std::to_string(x) + ',' + std::to_string(y) +
                                (clip ? '/' + std::to_string(clip->left) + ',' + std::to_string(clip->top) + ',' +
                                            std::to_string(clip->right) + ',' + std::to_string(clip->bottom)
                                      : std::string());
        if (m_fb.TextAlreadyShown(key, ink)) return;
        if (!Begin(touched, ink)) return;
        renderer.DrawRun(m_fb, x, y, text, font, color, clip);
        m_fb.MarkDirty(touched);
        m_fb.NoteText(key, ink);
    }

private:
    // Whether anything is to be drawn; `covered` bounds the pixels the call really draws over
    // (tighter than `touched` for text), which no longer hold intact text runs.
    bool Begin(const RECT& touched, const RECT& covered) {
        if (m_fb.Empty() || IsEmpty(touched)) return false;
        m_fb.DrawnOver(covered);
        return true;
    }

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

} // namespace

TextRenderer& TheTextRenderer() { return TheHost().Text(); }

std::unique_ptr<DcImpl> MakeFramebufferDcImpl(Framebuffer& framebuffer) {
    return std::make_unique<DcImpl>(std::make_unique<FramebufferSurface>(framebuffer), false);
}

std::unique_ptr<CDC> MakeFramebufferDC(Framebuffer& framebuffer) {
    return std::make_unique<CDC>(MakeFramebufferDcImpl(framebuffer));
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
