// What a DC draws on: the few primitives GDI's rules come down to, in the DC's device units.
// The DC (dc_impl) applies the Windows rules; a backend surface only paints and measures.
#pragma once
#include "platform/bitmap.h"
#include "platform/gdi_objects.h"
#include <string_view>

namespace platform {

class Surface {
public:
    virtual ~Surface() = default;
    virtual bool IsPrinting() const { return false; }

    // A solid, non-empty rectangle, right and bottom excluded; never anti-aliased.
    virtual void FillRect(const RECT& rect, COLORREF color) = 0;
    // A slanted line of the pen's width without its end point (axis-parallel lines come as rectangles).
    virtual void DrawLine(POINT from, POINT to, const PenSpec& pen) = 0;
    // The part srcRect of the picture stretched onto dst; nearest pixel unless smooth.
    virtual void StretchBitmap(const RECT& dst, const Bitmap& src, const RECT& srcRect, bool smooth) = 0;

    // The font's cell height (ascent + descent) and a run's advance width.
    virtual int CellHeight(const FontSpec& font) = 0;
    virtual int Advance(const FontSpec& font, std::string_view text) = 0;
    // A run of text whose cell has its top-left corner at (x, y); clipped to *clip when given.
    virtual void DrawTextRun(int x, int y, std::string_view text, const FontSpec& font, COLORREF color,
                             const RECT* clip) = 0;
};

} // namespace platform
