// Stands in for MFC's CBitmap, CPen, CBrush and CFont and for LoadBitmapA/DeleteObject.
// Knowingly differs: pens, brushes and fonts are plain descriptions resolved by the DC that
// draws with them; a holder that is asked to create over an existing object replaces it;
// bitmaps load by number only (no named bitmaps) from the one module.
#include "platform/gdi_objects.h"

#include "platform/bitmap.h"
#include "platform/bmp_decode.h"
#include "platform/resources.h"

#include <utility>

namespace platform {

bool DeleteBitmap(Bitmap* bitmap) {
    if (!bitmap) return false;
    if (bitmap->selections > 0) {
        bitmap->deletePending = true;
        return false;
    }
    delete bitmap;
    return true;
}

void ReleaseBitmapSelection(Bitmap* bitmap) {
    if (--bitmap->selections == 0 && bitmap->deletePending) delete bitmap;
}

} // namespace platform

HBITMAP LoadBitmapA(HINSTANCE, LPCSTR name) {
    if (!name || !IS_INTRESOURCE(name)) return nullptr;
    auto id = unsigned(reinterpret_cast<uintptr_t>(name));
    const platform::ResourceEntry* entry = platform::FindResourceEntry("BITMAP", id);
    if (!entry) return nullptr;
    return platform::ReadBmpHeaders(entry->data, entry->size).release();
}

BOOL DeleteObject(HBITMAP hBitmap) { return platform::DeleteBitmap(hBitmap); }

CBitmap::~CBitmap() { DeleteObject(); }

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    return Attach(LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource)));
}

BOOL CBitmap::Attach(HBITMAP hBitmap) {
    if (!hBitmap) return FALSE;
    DeleteObject();
    m_hBitmap = hBitmap;
    return TRUE;
}

HBITMAP CBitmap::Detach() { return std::exchange(m_hBitmap, nullptr); }

BOOL CBitmap::DeleteObject() {
    if (!m_hBitmap) return FALSE;
    return ::DeleteObject(Detach());
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const {
    if (!m_hBitmap || !pBitMap) return 0;
    pBitMap->bmWidth = m_hBitmap->width;
    pBitMap->bmHeight = m_hBitmap->height;
    return int(sizeof(BITMAP));
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    m_spec = platform::PenSpec{nPenStyle, nWidth, crColor};
    m_created = true;
    return TRUE;
}

BOOL CPen::DeleteObject() { return std::exchange(m_created, false); }

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    m_spec = platform::BrushSpec{crColor};
    m_created = true;
    return TRUE;
}

BOOL CBrush::DeleteObject() { return std::exchange(m_created, false); }

BOOL CFont::CreateFont(int nHeight, int, int, int, int nWeight, BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE,
                       BYTE, BYTE, BYTE, BYTE, LPCSTR lpszFacename) {
    m_spec = platform::FontSpec{nHeight, nWeight ? nWeight : FW_NORMAL, bItalic != 0, bUnderline != 0,
                                cStrikeOut != 0, lpszFacename ? lpszFacename : ""};
    m_created = true;
    return TRUE;
}

BOOL CFont::DeleteObject() { return std::exchange(m_created, false); }
