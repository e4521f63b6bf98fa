// Stands in for MFC's CView print path: OnFilePrint and OnFilePrintPreview ask the view to
// prepare (OnPreparePrinting, which calls DoPreparePrinting) and then print page by page.
// Not there yet: no printer is offered, so DoPreparePrinting answers as a cancelled print
// dialog does and nothing is printed.
#include "platform/window.h"

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}
BOOL CView::DoPreparePrinting(CPrintInfo*) { return FALSE; }

void CView::OnFilePrint() {
    CPrintInfo info;
    OnPreparePrinting(&info);
}

void CView::OnFilePrintPreview() {
    CPrintInfo info;
    info.m_bPreview = TRUE;
    OnPreparePrinting(&info);
}
