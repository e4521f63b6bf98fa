// The main frame: maximised, with a caption and a menu, and no way to move, resize, minimise
// or close it with the mouse.
#pragma once
#include "platform/afx.h"

class CMainFrame : public CFrameWnd {
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnNcLButtonDown(UINT nHitTest, CPoint point) override;
    void OnNcRButtonDown(UINT nHitTest, CPoint point) override;
    void OnNcLButtonDblClk(UINT nHitTest, CPoint point) override;
    void OnNcRButtonDblClk(UINT nHitTest, CPoint point) override;
};
