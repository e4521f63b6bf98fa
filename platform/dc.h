// Stands in for MFC's CDC, CClientDC and CPaintDC over a GDI device context.
// A client DC draws into the view's persistent framebuffer; what it draws reaches the
// screen when the DC is released, on GdiFlush, and before every sound starts.
#pragma once
#include "platform/gdi_objects.h"
#include "platform/cstring.h"
#include <memory>

class CWnd;

class CDC {
public:
    CDC();
    // A DC over a device context the platform made (a printer page, a framebuffer in tests).
    explicit CDC(std::unique_ptr<platform::DcImpl> impl);
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    // A memory DC: pictures are selected into it and blitted from it.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    bool GetSafeHdc() const;   // true while the DC holds a device context

    BOOL IsPrinting() const;
    int SetStretchBltMode(int nStretchMode);

    CBitmap* SelectObject(CBitmap* pBitmap);
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);

    // COLORONCOLOR copies the nearest source pixel; the source is the bitmap selected into pSrcDC.
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop);
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);   // stops short of (x, y), as GDI does

    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const;
    int SetBkMode(int nBkMode);
    int GetBkMode() const;
    COLORREF SetBkColor(COLORREF crColor);

    // nCount -1 means a zero-terminated string. Returns the height of the text drawn.
    int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount);
    // GetTextExtentPoint: the advance width and cell height of the text in the selected font.
    CSize GetTextExtent(LPCSTR lpszString, int nCount) const;

    platform::DcImpl* Impl() const { return m_impl.get(); }

protected:
    std::unique_ptr<platform::DcImpl> m_impl;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
};

// Presents what client DCs have drawn so far, at once.
BOOL GdiFlush();
