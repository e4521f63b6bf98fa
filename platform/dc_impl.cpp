// GDI's device-context rules on a Surface. Knowingly differs: only SRCCOPY is blitted; only
// solid pens; pens draw with flat ends (no round caps); a memory DC draws nothing into its bitmap.
#include "platform/dc_impl.h"

#include "platform/rect_ops.h"
#include "platform/text_layout.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// The pixels a pen of `width` covers along an axis-parallel line from `from` to `to`, the end
// point excluded: a vertical line at x covers columns x - width/2 .. x - width/2 + width - 1
// (x-1 and x for the 2-px pen of the speed bars), and likewise rows for a horizontal line.
RECT AxisStroke(POINT from, POINT to, int width) {
    int lo = -(width / 2), hi = lo + width;
    if (from.x == to.x) {
        LONG top = from.y < to.y ? from.y : to.y + 1;
        LONG bottom = from.y < to.y ? to.y : from.y + 1;
        return RECT{from.x + lo, top, from.x + hi, bottom};
    }
    LONG left = from.x < to.x ? from.x : to.x + 1;
    LONG right = from.x < to.x ? to.x : from.x + 1;
    return RECT{left, from.y + lo, right, from.y + hi};
}

} // namespace

DcImpl::DcImpl(std::unique_ptr<Surface> surface, bool memory) : m_surface(std::move(surface)), m_memory(memory) {
    m_brush.color = RGB(255, 255, 255);   // WHITE_BRUSH
    m_font.weight = FW_BOLD;              // the system font is a bold sans
}

DcImpl::~DcImpl() { Deselect(); }

void DcImpl::Deselect() {
    if (m_bitmap) ReleaseBitmapSelection(m_bitmap);
    m_bitmap = nullptr;
    m_bitmapHolder = &m_stockBitmap;
}

int DcImpl::SetStretchBltMode(int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return std::exchange(m_stretchMode, mode);
}

CBitmap* DcImpl::SelectObject(CBitmap* bitmap) {
    if (!m_memory || !bitmap) return nullptr;   // only memory DCs take pictures
    CBitmap* previous = m_bitmapHolder;
    if (bitmap == &m_stockBitmap) {
        Deselect();
        return previous;
    }
    Bitmap* b = bitmap->GetSafeHandle();
    if (!b) return nullptr;
    ++b->selections;
    Deselect();
    m_bitmap = b;
    m_bitmapHolder = bitmap;
    return previous;
}

CPen* DcImpl::SelectObject(CPen* pen) {
    if (!pen || (pen->IsNull() && pen != &m_stockPen)) return nullptr;
    m_pen = pen->Description();
    return std::exchange(m_penHolder, pen);
}

CBrush* DcImpl::SelectObject(CBrush* brush) {
    if (!brush || (brush->IsNull() && brush != &m_stockBrush)) return nullptr;
    m_brush = brush == &m_stockBrush ? BrushSpec{RGB(255, 255, 255)} : brush->Description();
    return std::exchange(m_brushHolder, brush);
}

CFont* DcImpl::SelectObject(CFont* font) {
    if (!font || (font->IsNull() && font != &m_stockFont)) return nullptr;
    if (font == &m_stockFont) {
        m_font = FontSpec{};
        m_font.weight = FW_BOLD;
    } else {
        m_font = font->Description();
    }
    return std::exchange(m_fontHolder, font);
}

bool DcImpl::StretchBlt(const RECT& dst, const DcImpl& src, const RECT& srcRect, DWORD rop) {
    const Bitmap* picture = src.SelectedBitmap();
    if (rop != SRCCOPY || !picture || IsEmpty(dst) || IsEmpty(srcRect)) return false;
    if (srcRect.left < 0 || srcRect.top < 0 || srcRect.right > picture->width || srcRect.bottom > picture->height)
        return false;
    if (!m_memory) m_surface->StretchBitmap(dst, *picture, srcRect, m_stretchMode == HALFTONE);
    return true;
}

void DcImpl::FillRect(const RECT& rect, const BrushSpec& brush) {
    if (!m_memory && !IsEmpty(rect)) m_surface->FillRect(rect, brush.color);
}

POINT DcImpl::MoveTo(int x, int y) { return std::exchange(m_pos, POINT{x, y}); }

bool DcImpl::LineTo(int x, int y) {
    POINT from = m_pos, to{x, y};
    m_pos = to;
    if (m_memory || from == to) return true;
    int width = std::max(1, m_pen.width);   // width 0 is a one-pixel cosmetic pen
    if (from.x == to.x || from.y == to.y) m_surface->FillRect(AxisStroke(from, to, width), m_pen.color);
    else m_surface->DrawLine(from, to, PenSpec{m_pen.style, width, m_pen.color});
    return true;
}

COLORREF DcImpl::SetTextColor(COLORREF color) { return std::exchange(m_textColor, color); }

int DcImpl::SetBkMode(int mode) {
    if (mode != OPAQUE && mode != TRANSPARENT) return 0;
    return std::exchange(m_bkMode, mode);
}

COLORREF DcImpl::SetBkColor(COLORREF color) { return std::exchange(m_bkColor, color); }

void DcImpl::DrawRun(int x, int y, std::string_view text, int width, const RECT* clip) {
    if (m_memory || text.empty()) return;
    if (m_bkMode == OPAQUE) {
        RECT cell{x, y, x + width, y + m_surface->CellHeight(m_font)};
        if (clip) cell = Intersect(cell, *clip);
        if (!IsEmpty(cell)) m_surface->FillRect(cell, m_bkColor);
    }
    m_surface->DrawTextRun(x, y, text, m_font, m_textColor, clip);
}

int DcImpl::DrawText(std::string_view text, const RECT& rect, UINT format) {
    auto measure = [this](std::string_view run) { return m_surface->Advance(m_font, run); };
    TextLayout layout = LayoutText(text, rect, format, m_surface->CellHeight(m_font), measure);
    for (const TextLine& line : layout.lines) DrawRun(line.x, line.y, line.text, line.width, &rect);
    return layout.height;
}

bool DcImpl::TextOut(int x, int y, std::string_view text) {
    DrawRun(x, y, text, m_surface->Advance(m_font, text), nullptr);
    return true;
}

SIZE DcImpl::TextExtent(std::string_view text) {
    return SIZE{m_surface->Advance(m_font, text), m_surface->CellHeight(m_font)};
}

} // namespace platform
