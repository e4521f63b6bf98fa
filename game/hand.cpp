// Completing a hand: wild values from the strip, the second pick, the result and the score,
// and the repaint of a hand in progress.
#include "board/prompts.h"
#include "game/operation_dc.h"

namespace {
// The result's format and colour: each format is exactly as wide as the numbers of its range.
struct ResultStyle { const char* format; COLORREF colour; };
ResultStyle StyleOf(int result) {
    if (result < -9) return {"%3i", kRed};
    if (result < 0) return {"%2i", kRed};
    if (result <= 9) return {"%1i", kBlack};
    return {"%2i", kBlack};
}
} // namespace

// The 18 boxes of the strip are 38 px wide: 1 to 9, then -1 to -9.
int CVespolView::WildStripValue(CPoint point) const {
    const int box = static_cast<int>((point.x - m_rcWildStrip.left) / (38 * double(m_fScale)) + 1);
    return box <= 9 ? box : 9 - box;
}

void CVespolView::RestoreHintLines() {
    ClearRect(m_rcWildBand);
    m_pDC->SelectObject(&m_fontText);
    DrawCentredText("CARDS WITH BLACK NUMBERS ARE POSITIVE", m_rcHintLine);
    ClearRect(m_rcMessageLine);
    DrawCentredText("CARDS WITH RED NUMBERS ARE NEGATIVE", m_rcMessageLine);
}

void CVespolView::ShowHandResult() {
    ClearRect(m_rcEquals);
    m_pDC->SelectObject(&m_fontDigits);
    m_pDC->SetTextColor(kBlack);
    DrawCentredText("=", m_rcEquals);
    ClearRect(m_rcResult);
    m_nHandResult = m_nOperation == 0 ? m_nFirstValue + m_nSecondValue : m_nFirstValue * m_nSecondValue;
    const ResultStyle style = StyleOf(m_nHandResult);
    wsprintf(m_szText, style.format, m_nHandResult);
    m_pDC->SetTextColor(style.colour);
    m_pDC->SelectObject(&m_fontDigits);
    RECT r = m_rcResult;
    m_pDC->DrawText(m_szText, -1, &r, DT_SINGLELINE | DT_VCENTER);
}

void CVespolView::ChooseFirstWildValue() {
    OperationDC op(*this);
    ClearSetupControls();
    DrawCardFace(m_rcFirstCard, m_nFirstValue);
    m_pDC->SelectObject(&m_fontText);
    DrawCentredText("FIRST PICK", m_rcFirstLabel);
    DrawCardValue(m_rcFirstValue, m_nFirstValue);
    RestoreHintLines();
    m_nCountdownAtPick = m_nCountdown;
    m_nPhase = kPhaseSecondPick;
    SpinWheel();
}

void CVespolView::PickSecondCard() {
    m_nPhase = kPhaseHandComplete;
    OperationDC op(*this);
    ClearRect(m_rcWheel);
    m_nSecondValue = g_nCardValue[m_nDeckOrder[m_nSlot]];
    DrawCardFace(m_rcSecondCard, m_nSecondValue);
    m_pDC->SelectObject(&m_fontText);
    DrawCentredText("SECOND PICK", m_rcSecondLabel);
    if (m_nSecondValue == 0) {
        // The row is not redrawn here. In hands 0 to 5 the click handler redraws it without the
        // taken card at once; in hand 6, the seventh, it does not, and the card stays in the row
        // until its value is chosen.
        m_nPhase = kPhaseSecondWild;
        ShowWildPrompt();
        return;
    }
    DrawCardValue(m_rcSecondValue, m_nSecondValue);
    ShowHandResult();
    DrawDeckRow();
    ShowPickPromptAndScore();
}

void CVespolView::ChooseSecondWildValue() {
    OperationDC op(*this);
    ClearRect(m_rcPromptLine);
    DrawCardFace(m_rcSecondCard, m_nSecondValue);
    m_pDC->SelectObject(&m_fontText);
    DrawCentredText("SECOND PICK", m_rcSecondLabel);
    DrawCardValue(m_rcSecondValue, m_nSecondValue);
    RestoreHintLines();
    ShowHandResult();
    m_nPhase = kPhaseHandComplete;
    DrawDeckRow();
    ShowPickPromptAndScore();
}

// The end of every scored hand: the red prompt for the next card, then the score.
void CVespolView::ShowPickPromptAndScore() {
    ClearRect(m_rcPromptLine);
    m_pDC->SelectObject(&m_fontText);
    m_pDC->SetTextColor(kRed);
    DrawCentredText(kPickPrompt, m_rcPromptLine);
    m_pDC->SetTextColor(kBlack);
    m_nTotalScore += m_nHandResult;
    DrawScorePanel();
}

void CVespolView::DrawFirstPick() {
    OperationDC op(*this);
    ClearSetupControls();
    m_pDC->SetTextColor(kBlack);
    m_pDC->SelectObject(&m_fontText);
    DrawCentredText("FIRST PICK", m_rcFirstLabel);
    if (m_nFirstValue == 0 && m_nPhase == kPhaseFirstWild) {
        DrawCardFace(m_rcFirstCard, 0);
        ShowWildPrompt();
        return;
    }
    DrawCardFace(m_rcFirstCard, m_nFirstValue);
    DrawCardValue(m_rcFirstValue, m_nFirstValue);
    ShowOperation();
}

void CVespolView::DrawSecondPick() {
    OperationDC op(*this);
    ClearRect(m_rcWheel);
    DrawCardFace(m_rcSecondCard, m_nSecondValue);
    m_pDC->SelectObject(&m_fontText);
    DrawCentredText("SECOND PICK", m_rcSecondLabel);
    if (m_nSecondValue != 0) {
        DrawCardValue(m_rcSecondValue, m_nSecondValue);
        ShowHandResult();
        ClearRect(m_rcPromptLine);
        m_pDC->SelectObject(&m_fontText);
        m_pDC->SetTextColor(kRed);
        DrawCentredText(kPickPrompt, m_rcPromptLine);
        m_pDC->SetTextColor(kBlack);
        return;
    }
    ShowWildPrompt();
}
