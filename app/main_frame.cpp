#include "app/main_frame.h"

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style = WS_MAXIMIZE | WS_CAPTION | FWS_ADDTOTITLE;
    return CFrameWnd::PreCreateWindow(cs);
}

// Only presses on the menu bar reach the default processing: the caption cannot be dragged.
void CMainFrame::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    if (nHitTest == HTMENU) CFrameWnd::OnNcLButtonDown(nHitTest, point);
}
void CMainFrame::OnNcRButtonDown(UINT, CPoint) {}
void CMainFrame::OnNcLButtonDblClk(UINT, CPoint) {}
void CMainFrame::OnNcRButtonDblClk(UINT, CPoint) {}
