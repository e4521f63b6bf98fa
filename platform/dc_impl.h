// The state and drawing rules of a GDI device context, in plain C++ over a Surface: selected
// objects and the stock objects a fresh DC holds, colours and modes, the current position,
// LineTo's excluded end point, the opaque text cell and DrawText's layout.
#pragma once
#include "platform/draw_surface.h"
#include "platform/gdi_objects.h"
#include <memory>
#include <string_view>

class CWnd;

namespace platform {

class DcImpl {
public:
    // A memory DC holds pictures to blit from; it draws nothing itself.
    DcImpl(std::unique_ptr<Surface> surface, bool memory);
    ~DcImpl();
    DcImpl(const DcImpl&) = delete;
    DcImpl& operator=(const DcImpl&) = delete;

    bool IsMemory() const { return m_memory; }
    bool IsPrinting() const { return m_surface->IsPrinting(); }
    int SetStretchBltMode(int mode);

    CBitmap* SelectObject(CBitmap* bitmap);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    const Bitmap* SelectedBitmap() const { return m_bitmap; }
    const FontSpec& SelectedFont() const { return m_font; }

    bool StretchBlt(const RECT& dst, const DcImpl& src, const RECT& srcRect, DWORD rop);
    void FillRect(const RECT& rect, const BrushSpec& brush);
    POINT MoveTo(int x, int y);
    bool LineTo(int x, int y);

    COLORREF SetTextColor(COLORREF color);
    COLORREF TextColor() const { return m_textColor; }
    int SetBkMode(int mode);
    int BkMode() const { return m_bkMode; }
    COLORREF SetBkColor(COLORREF color);

    int DrawText(std::string_view text, const RECT& rect, UINT format);
    bool TextOut(int x, int y, std::string_view text);
    SIZE TextExtent(std::string_view text);

private:
    // One run of text: in OPAQUE mode its cell is first filled with the background colour.
    void DrawRun(int x, int y, std::string_view text, int width, const RECT* clip);
    void Deselect();

    std::unique_ptr<Surface> m_surface;
    bool m_memory;
    int m_stretchMode = BLACKONWHITE;
    COLORREF m_textColor = RGB(0, 0, 0), m_bkColor = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
    POINT m_pos{};

    // The stock objects of a fresh DC, handed back by the first SelectObject of each kind.
    CBitmap m_stockBitmap;
    CPen m_stockPen;
    CBrush m_stockBrush;
    CFont m_stockFont;

    CBitmap* m_bitmapHolder = &m_stockBitmap;
    Bitmap* m_bitmap = nullptr;
    CPen* m_penHolder = &m_stockPen;
    PenSpec m_pen;
    CBrush* m_brushHolder = &m_stockBrush;
    BrushSpec m_brush;
    CFont* m_fontHolder = &m_stockFont;
    FontSpec m_font;
};

// Backend entry points (hosts/desktop/qt_dc.cpp).
// A DC on a window's client area; it draws nothing when the window has no framebuffer.
std::unique_ptr<DcImpl> OpenWindowDc(const CWnd* wnd);
// The paint DC of WM_PAINT: while one is open, what client DCs draw is presented when the
// paint's handler returns, in one present rather than one per DC.
std::unique_ptr<DcImpl> OpenPaintDc(const CWnd* wnd);
// A memory DC: measures text like the screen, draws nothing.
std::unique_ptr<DcImpl> OpenMemoryDc();
// Puts on the screen what window DCs have drawn so far (during a paint: when it ends).
void PresentWindows();

} // namespace platform
