// Stands in for MFC's CWnd, CView, CFrameWnd and CDocument over USER's windows: creation,
// client size, timers, invalidation and WM_PAINT, message delivery and command routing.
// Differs from Windows: the client size is the emulated screen's, whatever the real window's
// size; non-client messages come only from the menu bar (the window manager draws the caption
// and borders); a document has one view.
#include "platform/window.h"
#include "platform/accessibility.h"
#include "platform/app.h"
#include "platform/framebuffer.h"
#include "platform/host.h"
#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/emulated_screen.h"
#include "platform/messages.h"
#include "platform/print.h"
#include "platform/rect_ops.h"
#include "platform/shell_resources.h"
#include "platform/test_api.h"
#include "platform/window_impl.h"
#include <algorithm>

namespace platform {
WindowImpl::WindowImpl() = default;
WindowImpl::~WindowImpl() = default;

Framebuffer* FramebufferOf(const CWnd* wnd) {
    return wnd && wnd->Impl()->native ? wnd->Impl()->native->Pixels() : nullptr;
}

// After every handler, on GdiFlush, before every sound.
void PresentAll() {
    for (NativeWindow* native : NativeWindow::All()) {
        if (Framebuffer* fb = native->Pixels()) fb->Present();
    }
    // What a screen reader knows of the board changes as its picture does.
    RefreshAccessibility();
}

namespace {

int64_t g_messageTime = 0;   // of the message being delivered

RECT ClientRectOf(const CWnd* wnd) {
    RECT rc;
    wnd->GetClientRect(&rc);
    return rc;
}

// Hands a WM_PAINT to its window with the invalid area taken from the queue (BeginPaint).
void PaintWindow(CWnd* wnd) {
    WindowImpl& impl = *wnd->Impl();
    impl.paint = TheMessageLoop().queue.TakePaint(wnd);
    wnd->OnPaint();
    impl.paint.reset();
    ++impl.paintsHandled;
}

void Deliver(const Message& msg) {
    CWnd* wnd = msg.wnd;
    g_messageTime = msg.time;
    const CPoint pt(msg.pt.x, msg.pt.y);
    switch (msg.message) {
    case WM_LBUTTONDOWN: wnd->OnLButtonDown(UINT(msg.wParam), pt); break;
    case WM_LBUTTONDBLCLK: wnd->OnLButtonDblClk(UINT(msg.wParam), pt); break;
    case WM_KEYDOWN: wnd->OnKeyDown(UINT(msg.wParam), 1, msg.flags); break;
    case WM_CHAR: wnd->OnChar(UINT(msg.wParam), 1, msg.flags); break;
    case WM_NCLBUTTONDOWN: wnd->OnNcLButtonDown(UINT(msg.wParam), pt); break;
    case WM_NCRBUTTONDOWN: wnd->OnNcRButtonDown(UINT(msg.wParam), pt); break;
    case WM_NCLBUTTONDBLCLK: wnd->OnNcLButtonDblClk(UINT(msg.wParam), pt); break;
    case WM_NCRBUTTONDBLCLK: wnd->OnNcRButtonDblClk(UINT(msg.wParam), pt); break;
    case WM_TIMER: wnd->OnTimer(msg.wParam); break;
    case WM_PAINT: PaintWindow(wnd); break;
    case WM_COMMAND: wnd->OnCmdMsg(UINT(msg.wParam)); break;
    case WM_CLOSE: wnd->OnClose(); break;
    default: break;
    }
    // What the handler drew reaches the screen when it returns.
    PresentAll();
}

// The window layer delivers the loop's messages; set once, before any window exists.
const bool g_deliverSet = [] {
    TheMessageLoop().SetDeliver(&Deliver);
    return true;
}();

// Paints the window and its children now if they need it (SendMessage(WM_PAINT)).
void PaintNow(CWnd* wnd) {
    MessageLoop& loop = TheMessageLoop();
    if (loop.queue.NeedsPaint(wnd)) loop.RunHandler([&] { Deliver(Message{wnd, WM_PAINT, 0, {}}); });
    const std::vector<CWnd*> children = wnd->Impl()->children;
    for (CWnd* child : children) PaintNow(child);
}

void InvalidateWithChildren(CWnd* wnd) {
    wnd->Invalidate(TRUE);
    for (CWnd* child : wnd->Impl()->children) InvalidateWithChildren(child);
}

CString AppTitle() {
    CWinApp* app = AfxGetApp();
    if (app && !app->m_pszAppName.IsEmpty()) return app->m_pszAppName;
    return CString(LoadShellString(AFX_IDS_APP_TITLE));
}

} // namespace
} // namespace platform

using platform::TheMessageLoop;

BOOL CCmdTarget::OnCmdMsg(UINT) { return FALSE; }

// ---- CWnd

CWnd::CWnd() : m_impl(std::make_unique<platform::WindowImpl>()) {}
CWnd::~CWnd() { DestroyWindow(); }

void CWnd::GetClientRect(LPRECT lpRect) const { *lpRect = RECT{0, 0, m_impl->client.cx, m_impl->client.cy}; }

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*) {
    if (!IsWindow()) return 0;
    return TheMessageLoop().timers.Set(this, nIDEvent, nElapse, platform::MonotonicMs());
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return TheMessageLoop().timers.Kill(this, nIDEvent) ? TRUE : FALSE; }

void CWnd::Invalidate(BOOL bErase) { InvalidateRect(nullptr, bErase); }

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    if (!IsWindow()) return;
    const RECT client = platform::ClientRectOf(this);
    const RECT rc = lpRect ? platform::Intersect(*lpRect, client) : client;
    TheMessageLoop().queue.Invalidate(this, rc, bErase != FALSE);
}

void CWnd::UpdateWindow() {
    if (IsWindow()) platform::PaintNow(this);
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    if (!IsWindow()) return FALSE;
    const bool wasVisible = m_impl->native && m_impl->native->IsVisible();
    // A window created with WS_MAXIMIZE opens maximised when it is first shown.
    if (!m_impl->shown && nCmdShow == SW_SHOW && (m_impl->style & WS_MAXIMIZE)) nCmdShow = SW_SHOWMAXIMIZED;
    if (m_impl->native) m_impl->native->Show(nCmdShow);
    if (!m_impl->shown) {
        // The first show paints the window and everything in it.
        m_impl->shown = true;
        platform::InvalidateWithChildren(this);
    }
    return wasVisible ? TRUE : FALSE;
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    const std::string text = lpszText ? lpszText : "";
    const std::string caption = lpszCaption ? lpszCaption : platform::AppTitle().str();
    if (platform::test::AnswersBoxesAtOnce()) {
        platform::test::RecordShownBox({text, caption, nType, 0});
        return IDOK;
    }
    return platform::TheHost().MessageBox(this, text, caption, nType);
}

void CWnd::SetWindowText(LPCSTR lpszString) {
    m_impl->text = lpszString ? lpszString : "";
    if (m_impl->native) m_impl->native->SetCaption(m_impl->text.str());
}

CString CWnd::GetWindowText() const { return m_impl->text; }

BOOL CWnd::DestroyWindow() {
    if (!m_impl->created) return FALSE;
    const std::vector<CWnd*> children = m_impl->children;
    for (CWnd* child : children) child->DestroyWindow();
    platform::MessageLoop& loop = TheMessageLoop();
    loop.queue.Forget(this);
    platform::ForgetAccessibility(this);
    loop.timers.KillAll(this);
    m_impl->native.reset();
    m_impl->created = false;
    if (CWnd* parent = m_impl->parent) {
        std::erase(parent->m_impl->children, this);
        m_impl->parent = nullptr;
    }
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    }
    return TRUE;
}

bool CWnd::IsWindow() const { return m_impl->created; }
CWnd* CWnd::GetParent() const { return m_impl->parent; }

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }
void CWnd::OnLButtonDown(UINT, CPoint) {}
void CWnd::OnLButtonDblClk(UINT, CPoint) {}
void CWnd::OnKeyDown(UINT, UINT, UINT) {}
void CWnd::OnChar(UINT, UINT, UINT) {}
bool CWnd::DescribeForAccessibility(platform::AccessibleDescription&) const { return false; }

LONG GetMessageTime() { return static_cast<LONG>(platform::g_messageTime); }
UINT GetDoubleClickTime() { return 500; }
void CWnd::OnTimer(UINT_PTR) {}
void CWnd::OnPaint() {}   // the paint was taken from the queue: the window is valid again
void CWnd::OnClose() { DestroyWindow(); }
// Default processing of non-client presses. A left press on the menu bar opens its menu; the
// caption and borders belong to the window manager, so nothing else is left to do here.
void CWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) { platform::TheHost().OpenMenuAt(this, nHitTest, point); }
void CWnd::OnNcRButtonDown(UINT, CPoint) {}
void CWnd::OnNcLButtonDblClk(UINT, CPoint) {}
void CWnd::OnNcRButtonDblClk(UINT, CPoint) {}

// ---- CDocument

BOOL CDocument::OnNewDocument() { return TRUE; }

BOOL CDocument::OnOpenDocument(LPCSTR) {
    CArchive ar(false);
    Serialize(ar);
    return TRUE;
}

void CDocument::Serialize(CArchive&) {}

void CDocument::SetTitle(LPCSTR lpszTitle) {
    m_strTitle = lpszTitle ? lpszTitle : "";
    if (CFrameWnd* frame = GetFrame()) frame->OnUpdateFrameTitle();
}

CFrameWnd* CDocument::GetFrame() const {
    return m_pView ? dynamic_cast<CFrameWnd*>(m_pView->GetParent()) : nullptr;
}

// ---- CView

BOOL CView::Create(CWnd* pParentWnd) {
    if (IsWindow() || !pParentWnd || !pParentWnd->IsWindow()) return FALSE;
    CREATESTRUCT cs;
    cs.style = 0x50800000;   // WS_CHILD | WS_VISIBLE | WS_BORDER
    if (!PreCreateWindow(cs)) return FALSE;
    m_impl->style = cs.style;
    m_impl->exStyle = cs.dwExStyle | WS_EX_CLIENTEDGE;   // the border becomes a sunken edge
    m_impl->client = platform::EmulatedClientSize();
    m_impl->parent = pParentWnd;
    pParentWnd->Impl()->children.push_back(this);
    if (pParentWnd->Impl()->native) {
        m_impl->native = platform::TheHost().CreateView(this, *pParentWnd->Impl()->native, m_impl->client);
    }
    m_impl->created = true;
    platform::DescribeWindow(this);
    if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(pParentWnd); frame && !frame->GetActiveView()) {
        frame->SetActiveView(this);
    }
    return TRUE;
}

BOOL CView::OnCmdMsg(UINT nID) {
    switch (nID) {
    case ID_FILE_PRINT: OnFilePrint(); return TRUE;
    case ID_FILE_PRINT_DIRECT: platform::RunPrintCommand(*this, true); return TRUE;
    case ID_FILE_PRINT_PREVIEW: OnFilePrintPreview(); return TRUE;
    default: return m_pDocument ? m_pDocument->OnCmdMsg(nID) : FALSE;
    }
}

void CView::OnPaint() {
    const platform::PaintRequest request = m_impl->paint.value_or(platform::PaintRequest{});
    // WM_ERASEBKGND: the invalid rectangles in the window background, white.
    if (platform::Framebuffer* fb = request.erase ? platform::FramebufferOf(this) : nullptr) {
        for (const RECT& r : request.invalid) fb->Erase(r);
    }
    CPaintDC dc(this);
    OnDraw(&dc);
}

// ---- CFrameWnd

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd) {
    if (IsWindow()) return FALSE;
    CREATESTRUCT cs;
    cs.style = dwDefaultStyle;
    if (!PreCreateWindow(cs)) return FALSE;
    m_impl->style = cs.style;
    m_impl->exStyle = cs.dwExStyle;
    m_impl->parent = pParentWnd;
    const SIZE view = platform::EmulatedClientSize();
    m_impl->client = SIZE{view.cx + 4, view.cy + 4};   // the view and its sunken edge
    m_strTitle = platform::DocStringField(platform::LoadShellString(nIDResource), platform::DocString::WindowTitle);
    if (m_strTitle.IsEmpty()) m_strTitle = platform::AppTitle();
    m_impl->native = platform::TheHost().CreateFrame(this, platform::FindMenu(nIDResource),
                                                 platform::FindAccelerators(nIDResource));
    platform::TheHost().SetFrameIcon(*m_impl->native, nIDResource);
    m_impl->created = true;
    SetWindowText(m_strTitle);
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // What the framework adds on Windows 4 and later.
    cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

// Commands go to the active view (and its document), then the frame, then the application.
BOOL CFrameWnd::OnCmdMsg(UINT nID) {
    if (m_pView && m_pView->OnCmdMsg(nID)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app ? app->OnCmdMsg(nID) : FALSE;
}

CDocument* CFrameWnd::GetActiveDocument() const { return m_pView ? m_pView->GetDocument() : nullptr; }

void CFrameWnd::OnUpdateFrameTitle() {
    const DWORD style = m_impl->style;
    CDocument* doc = GetActiveDocument();
    if (!(style & FWS_ADDTOTITLE) || !doc) {
        SetWindowText(m_strTitle);
    } else if (style & FWS_PREFIXTITLE) {
        SetWindowText(doc->GetTitle() + " - " + m_strTitle);
    } else {
        SetWindowText(m_strTitle + " - " + doc->GetTitle());
    }
}

// ---- Global helpers

int AfxMessageBox(LPCSTR lpszText, UINT nType) {
    CWnd* owner = AfxGetMainWnd();
    if (owner) return owner->MessageBox(lpszText, platform::AppTitle(), nType);
    CWnd none;
    return none.MessageBox(lpszText, platform::AppTitle(), nType);
}

void AfxPostQuitMessage(int nExitCode) { TheMessageLoop().queue.PostQuit(nExitCode); }

CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}
