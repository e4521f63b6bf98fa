// Printing the instruction page: allowed only on the set-up screen, one page, laid out in
// printer device units with the "Arial Black" font scaled to the page.
#include "game/vespol_view.h"
#include <algorithm>

BOOL CVespolView::OnPreparePrinting(CPrintInfo* pInfo) {
    if (m_bBadResolution == 1 || m_nPhase != kPhaseSetup) return FALSE;
    pInfo->SetMaxPage(1);
    return DoPreparePrinting(pInfo);
}

void CVespolView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CVespolView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CVespolView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (m_bBadResolution == 1) return;
    const RECT& page = pInfo->m_rectDraw;
    m_nPrintWidth = page.right - page.left;
    m_nPrintLineUnit = std::min(page.right, page.bottom) / 86;
    m_nPrintColUnit = m_nPrintWidth / 79;
    // The block is 90 line units and one text cell tall. On a page that is not tall enough
    // for it (any landscape page) it would run off the bottom, so there the block is laid
    // out as on a portrait column narrow enough to fit, centred across the page.
    if (90 * m_nPrintLineUnit + (m_nPrintColUnit * 9) / 5 > page.bottom) {
        const int column = page.bottom * 86 / 94;
        m_nPrintLineUnit = column / 86;
        m_nPrintColUnit = column / 79;
    }

    m_fontPrint.DeleteObject();
    m_fontPrint.CreateFont((m_nPrintColUnit * 9) / 5, 0, 0, 0, FW_MEDIUM, FALSE, FALSE, FALSE, ANSI_CHARSET,
                           OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, "Arial Black");
    pDC->SelectObject(&m_fontPrint);

    m_nPrintLeft = (page.right - 79 * m_nPrintColUnit) / 2;
    m_nPrintRight = m_nPrintLeft + 79 * m_nPrintColUnit;

    const CString& docTitle = GetDocument()->GetTitle();
    const CString title = docTitle.GetLength() < 3 ? CString() : docTitle.Left(docTitle.GetLength() - 3);
    const CSize titleSize = pDC->GetTextExtent(title, title.GetLength());
    m_nPrintX = (m_nPrintRight - titleSize.cx + m_nPrintLeft) / 2;
    pDC->TextOut(m_nPrintX, 2 * m_nPrintLineUnit, title, title.GetLength());

    const CSize line0 = pDC->GetTextExtent(m_strInstructions[0], m_strInstructions[0].GetLength());
    m_nPrintX = (page.right - line0.cx) / 2;
    for (int i = 0; i < 42; ++i) {
        pDC->TextOut(m_nPrintX, 2 * m_nPrintLineUnit * (i + 4), m_strInstructions[i], m_strInstructions[i].GetLength());
    }
}
