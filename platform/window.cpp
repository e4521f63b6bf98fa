// Stands in for MFC's CWnd, CView, CFrameWnd and CDocument (first version: the windows exist
// as objects; the message loop and the real window follow).
#include "platform/window.h"
#include "platform/app.h"
#include "platform/window_impl.h"
#include "platform/backend/native_window.h"

namespace platform {
WindowImpl::WindowImpl() = default;
WindowImpl::~WindowImpl() = default;
} // namespace platform

BOOL CCmdTarget::OnCmdMsg(UINT) { return FALSE; }

CWnd::CWnd() : m_impl(std::make_unique<platform::WindowImpl>()) {}
CWnd::~CWnd() = default;

void CWnd::GetClientRect(LPRECT lpRect) const {
    *lpRect = RECT{0, 0, m_impl->client.cx, m_impl->client.cy};
}
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT, void*) { return nIDEvent; }
BOOL CWnd::KillTimer(UINT_PTR) { return TRUE; }
void CWnd::Invalidate(BOOL) {}
void CWnd::InvalidateRect(LPCRECT, BOOL) {}
void CWnd::UpdateWindow() {}
BOOL CWnd::ShowWindow(int) { return FALSE; }
int CWnd::MessageBox(LPCSTR, LPCSTR, UINT) { return IDOK; }
void CWnd::SetWindowText(LPCSTR lpszString) { m_impl->text = lpszString; }
CString CWnd::GetWindowText() const { return m_impl->text; }
BOOL CWnd::DestroyWindow() {
    m_impl->created = false;
    return TRUE;
}
bool CWnd::IsWindow() const { return m_impl->created; }
BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }
void CWnd::OnLButtonDown(UINT, CPoint) {}
void CWnd::OnLButtonDblClk(UINT, CPoint) {}
void CWnd::OnTimer(UINT_PTR) {}
void CWnd::OnPaint() {}
void CWnd::OnNcLButtonDown(UINT, CPoint) {}
void CWnd::OnNcRButtonDown(UINT, CPoint) {}
void CWnd::OnNcLButtonDblClk(UINT, CPoint) {}
void CWnd::OnNcRButtonDblClk(UINT, CPoint) {}

BOOL CDocument::OnNewDocument() { return TRUE; }
BOOL CDocument::OnOpenDocument(LPCSTR) { return TRUE; }
void CDocument::Serialize(CArchive&) {}
void CDocument::SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle; }
CFrameWnd* CDocument::GetFrame() const { return nullptr; }

BOOL CView::OnCmdMsg(UINT nID) { return m_pDocument ? m_pDocument->OnCmdMsg(nID) : FALSE; }
void CView::OnPaint() {}
BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}
BOOL CView::DoPreparePrinting(CPrintInfo*) { return FALSE; }
void CView::OnFilePrint() {}
void CView::OnFilePrintPreview() {}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}
BOOL CFrameWnd::OnCmdMsg(UINT nID) {
    if (m_pView && m_pView->OnCmdMsg(nID)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app ? app->OnCmdMsg(nID) : FALSE;
}
CDocument* CFrameWnd::GetActiveDocument() const { return m_pView ? m_pView->GetDocument() : nullptr; }
void CFrameWnd::OnUpdateFrameTitle() {}

int AfxMessageBox(LPCSTR, UINT) { return IDOK; }
