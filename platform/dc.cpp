// Stands in for MFC's CDC, CClientDC and CPaintDC and for GdiFlush. Knowingly differs: the
// client and paint DCs both draw into the view's framebuffer, which is never clipped to the
// paint cycle's invalid area; a CDC without a device context ignores every call.
#include "platform/dc.h"

#include "platform/dc_impl.h"

#include <cstring>

using platform::DcImpl;

namespace {
// Forwards drawing calls to the DcImpl that the DC owns, turning MFC's pointers and sizes into the
// rectangles and string views it takes. m_impl is empty in a default-constructed DC until
// CreateCompatibleDC fills it, and again after DeleteDC, so the forwarding methods test it first
// and otherwise return zero, null or an empty value. Window drawing is put on the screen by
// PresentWindows, called when a client DC is destroyed and from GdiFlush.
std::string_view Counted(LPCSTR s, int n) {
    if (!s) return {};
    // A count of zero or more is used as given, so the buffer must hold that many characters.
    return std::string_view(s, n < 0 ? std::strlen(s) : size_t(n));
}
} // namespace

CDC::CDC() = default;
CDC::CDC(std::unique_ptr<DcImpl> impl) : m_impl(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete DcImpl type from dc_impl.h.
CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC*) {
    // Replaces any context already held; the DC passed in is not used.
    m_impl = platform::OpenMemoryDc();
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (!m_impl) return FALSE;
    // Destroying the DcImpl also releases its hold on the selected bitmap.
    m_impl.reset();
    return TRUE;
}

bool CDC::GetSafeHdc() const { return m_impl != nullptr; }
BOOL CDC::IsPrinting() const { return m_impl && m_impl->IsPrinting(); }
int CDC::SetStretchBltMode(int nStretchMode) { return m_impl ? m_impl->SetStretchBltMode(nStretchMode) : 0; }

CBitmap* CDC::SelectObject(CBitmap* pBitmap) { return m_impl ? m_impl->SelectObject(pBitmap) : nullptr; }
CPen* CDC::SelectObject(CPen* pPen) { return m_impl ? m_impl->SelectObject(pPen) : nullptr; }
CBrush* CDC::SelectObject(CBrush* pBrush) { return m_impl ? m_impl->SelectObject(pBrush) : nullptr; }
CFont* CDC::SelectObject(CFont* pFont) { return m_impl ? m_impl->SelectObject(pFont) : nullptr; }

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
    if (!m_impl || !pSrcDC || !pSrcDC->m_impl) return FALSE;
    // Sizes become edges, with right and bottom excluded: x 10 and width 50 give 10 to 60.
    RECT dst{x, y, x + nWidth, y + nHeight}, src{xSrc, ySrc, xSrc + nSrcWidth, ySrc + nSrcHeight};
    return m_impl->StretchBlt(dst, *pSrcDC->m_impl, src, dwRop);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
    if (m_impl && lpRect && pBrush && !pBrush->IsNull()) m_impl->FillRect(*lpRect, pBrush->Description());
}

CPoint CDC::MoveTo(int x, int y) {
    if (!m_impl) return CPoint();
    POINT old = m_impl->MoveTo(x, y);
    return CPoint(old.x, old.y);
}

BOOL CDC::LineTo(int x, int y) { return m_impl && m_impl->LineTo(x, y); }

COLORREF CDC::SetTextColor(COLORREF crColor) { return m_impl ? m_impl->SetTextColor(crColor) : 0; }
COLORREF CDC::GetTextColor() const { return m_impl ? m_impl->TextColor() : 0; }
int CDC::SetBkMode(int nBkMode) { return m_impl ? m_impl->SetBkMode(nBkMode) : 0; }
int CDC::GetBkMode() const { return m_impl ? m_impl->BkMode() : 0; }
COLORREF CDC::SetBkColor(COLORREF crColor) { return m_impl ? m_impl->SetBkColor(crColor) : 0; }

int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    if (!m_impl || !lpRect) return 0;
    return m_impl->DrawText(Counted(lpszString, nCount), *lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return DrawText(str, str.GetLength(), lpRect, nFormat);
}

BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) {
    return m_impl && m_impl->TextOut(x, y, Counted(lpszString, nCount));
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const {
    if (!m_impl) return CSize();
    SIZE s = m_impl->TextExtent(Counted(lpszString, nCount));
    return CSize(s.cx, s.cy);
}

CClientDC::CClientDC(CWnd* pWnd) { m_impl = platform::OpenWindowDc(pWnd); }

// Releasing a client DC puts what it drew on the screen at once, even inside a long handler.
CClientDC::~CClientDC() {
    // Reset by hand, since the base class would destroy the context only after this body, and so
    // after the present.
    m_impl.reset();
    platform::PresentWindows();
}

CPaintDC::CPaintDC(CWnd* pWnd) { m_impl = platform::OpenPaintDc(pWnd); }
// Unlike CClientDC, calls no present of its own.
CPaintDC::~CPaintDC() = default;

BOOL GdiFlush() {
    platform::PresentWindows();
    return TRUE;
}
