// Stands in for MFC's CGdiObject family (CBitmap, CPen, CBrush, CFont) over GDI objects.
// Each holder owns at most one object; DeleteObject or destruction releases it.
#pragma once
#include "platform/win_types.h"
#include <memory>
#include <string>

namespace platform {
struct PenSpec { int style = PS_SOLID; int width = 1; COLORREF color = 0; };
struct BrushSpec { COLORREF color = 0; };
// What CreateFont was asked for; the font itself is resolved by the DC that selects it.
struct FontSpec {
    int height = 0;      // > 0: cell height in pixels; < 0: em height; 0: a default size
    int weight = FW_NORMAL;
    bool italic = false, underline = false, strikeOut = false;
    std::string face;
};
} // namespace platform

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() = default;
    virtual BOOL DeleteObject() = 0;
};

struct BITMAP { LONG bmWidth = 0; LONG bmHeight = 0; };

// LoadBitmapA(hInstance, MAKEINTRESOURCE(id)): a picture from the program's bitmap resources, or null.
HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR name);
BOOL DeleteObject(HBITMAP hBitmap);

class CBitmap : public CGdiObject {
public:
    ~CBitmap() override;
    BOOL LoadBitmap(UINT nIDResource);   // loads from AfxGetResourceHandle()
    BOOL Attach(HBITMAP hBitmap);        // takes ownership; the holder must be empty
    HBITMAP Detach();
    BOOL DeleteObject() override;
    HBITMAP GetSafeHandle() const { return m_hBitmap; }
    int GetBitmap(BITMAP* pBitMap) const;
    operator HBITMAP() const { return m_hBitmap; }

private:
    HBITMAP m_hBitmap = nullptr;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL DeleteObject() override;
    bool IsNull() const { return !m_created; }
    const platform::PenSpec& Description() const { return m_spec; }

private:
    platform::PenSpec m_spec;
    bool m_created = false;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL DeleteObject() override;
    bool IsNull() const { return !m_created; }
    const platform::BrushSpec& Description() const { return m_spec; }

private:
    platform::BrushSpec m_spec;
    bool m_created = false;
};

class CFont : public CGdiObject {
public:
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename);
    BOOL DeleteObject() override;
    bool IsNull() const { return !m_created; }
    const platform::FontSpec& Description() const { return m_spec; }

private:
    platform::FontSpec m_spec;
    bool m_created = false;
};
