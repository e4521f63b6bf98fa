// Stands in for MFC's CWnd, CView, CFrameWnd and CDocument: the windows of a single-document
// program, their message handlers as virtual functions, timers and message boxes.
#pragma once
#include "platform/cstring.h"
#include "platform/win_types.h"
#include <memory>

class CDC;
class CDocument;
class CFrameWnd;
class CView;
struct CPrintInfo;
class CArchive;

namespace platform {
class WindowImpl;
struct AccessibleDescription;
}

struct CREATESTRUCT {
    DWORD style = 0;
    DWORD dwExStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    // Command routing: returns TRUE when this target handled the command.
    virtual BOOL OnCmdMsg(UINT nID);
};

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;

    void GetClientRect(LPRECT lpRect) const;
    // SetTimer returns nIDEvent, or 0 when no timer is available.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);
    // Asks for a WM_PAINT: the area is erased to white and OnDraw runs when the loop gets to it.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    // Dispatches a pending WM_PAINT now.
    void UpdateWindow();
    BOOL ShowWindow(int nCmdShow);
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);
    void SetWindowText(LPCSTR lpszString);
    CString GetWindowText() const;
    BOOL DestroyWindow();
    bool IsWindow() const;
    CWnd* GetParent() const;

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    // Keys of the focused window: WM_KEYDOWN for the virtual keys, WM_CHAR for characters.
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    // What a screen reader is told of the window (WM_GETOBJECT): false when the window
    // describes nothing of its own.
    virtual bool DescribeForAccessibility(platform::AccessibleDescription& out) const;
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual void OnPaint();
    virtual void OnClose();   // WM_CLOSE: destroys the window
    // Non-client mouse messages; the default processing of each.
    virtual void OnNcLButtonDown(UINT nHitTest, CPoint point);
    virtual void OnNcRButtonDown(UINT nHitTest, CPoint point);
    virtual void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    virtual void OnNcRButtonDblClk(UINT nHitTest, CPoint point);

    platform::WindowImpl* Impl() const { return m_impl.get(); }

protected:
    std::unique_ptr<platform::WindowImpl> m_impl;
};

class CDocument : public CCmdTarget {
public:
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    virtual void Serialize(CArchive& ar);
    virtual void SetTitle(LPCSTR lpszTitle);
    const CString& GetTitle() const { return m_strTitle; }
    CView* GetFirstView() const { return m_pView; }
    void AttachView(CView* pView) { m_pView = pView; }
    CFrameWnd* GetFrame() const;

private:
    CString m_strTitle;
    CView* m_pView = nullptr;
};

class CView : public CWnd {
public:
    // Creates the view's window as the client of a frame, at the emulated client size.
    BOOL Create(CWnd* pParentWnd);
    CDocument* GetDocument() const { return m_pDocument; }
    void AttachDocument(CDocument* pDoc) { m_pDocument = pDoc; }

    BOOL OnCmdMsg(UINT nID) override;
    void OnPaint() override;   // erases the invalid area to white, then OnDraw

    virtual void OnDraw(CDC* pDC) = 0;
    // The print path: the framework calls these in this order.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    BOOL DoPreparePrinting(CPrintInfo* pInfo);

    void OnFilePrint();          // ID_FILE_PRINT and ID_FILE_PRINT_DIRECT
    void OnFilePrintPreview();   // ID_FILE_PRINT_PREVIEW

private:
    CDocument* m_pDocument = nullptr;
};

class CFrameWnd : public CWnd {
public:
    // Creates the frame's window with menu, accelerators and title of resource nIDResource.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID) override;
    CView* GetActiveView() const { return m_pView; }
    void SetActiveView(CView* pView) { m_pView = pView; }
    CDocument* GetActiveDocument() const;
    // Rebuilds the caption from the document title: "title - app title".
    void OnUpdateFrameTitle();

    CString m_strTitle;   // the window title: field 0 of string nIDResource

private:
    CView* m_pView = nullptr;
};

// Stands in for CArchive; the game's document reads and writes nothing.
class CArchive {
public:
    explicit CArchive(bool storing) : m_storing(storing) {}
    BOOL IsStoring() const { return m_storing; }

private:
    bool m_storing;
};

// Stands in for CPrintInfo.
struct CPrintInfo {
    RECT m_rectDraw{};         // the printable area in device units, left and top 0
    UINT m_nCurPage = 1;
    BOOL m_bPreview = FALSE;
    BOOL m_bDirect = FALSE;
    UINT m_nMinPage = 1, m_nMaxPage = 0xFFFF;
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
};

// The time the message being handled happened, in milliseconds of the host's event clock, and
// the longest pause between two presses that make a double click.
LONG GetMessageTime();
UINT GetDoubleClickTime();

int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK);
// The main window's destruction posts it; the message loop ends with its exit code.
void AfxPostQuitMessage(int nExitCode);
CWnd* AfxGetMainWnd();
