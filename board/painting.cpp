// Painting the board's panels. Each panel routine draws through a client DC of its own, so a
// call redraws its panel completely wherever it comes from; pictures are loaded from the
// resources into their holder just before they are drawn.
#include "board/prompts.h"
#include "game/operation_dc.h"

namespace {
int T(double x) { return static_cast<int>(x); }

// Empties the holder, then loads the picture into it.
void LoadPicture(CBitmap& holder, UINT nPicture) {
    holder.DeleteObject();
    holder.LoadBitmap(nPicture);
}

constexpr const char* kTopLine = "SET COUNTDOWN VALUE.   TO PRINT INSTRUCTIONS, PRESS CTL + P";
// These two hints have to agree with DrawCardValue, which picks red for values below zero and
// black otherwise.
constexpr const char* kPositiveHint = "CARDS WITH BLACK NUMBERS ARE POSITIVE";
constexpr const char* kNegativeHint = "CARDS WITH RED NUMBERS ARE NEGATIVE";
} // namespace

// The drawn size comes from the picture, not from a layout rectangle, so a picture of another size
// would no longer match its rectangle.
void CVespolView::BlitAtScale(CBitmap& bitmap, int x, int y) {
    BITMAP info;
    bitmap.GetBitmap(&info);
    CBitmap* previous = m_dcMem.SelectObject(&bitmap);
    m_pDC->StretchBlt(x, y, T(info.bmWidth * m_fScale), T(info.bmHeight * m_fScale), &m_dcMem, 0, 0, info.bmWidth,
                      info.bmHeight, SRCCOPY);
    // Puts the old bitmap back so that the holder is free again: a bitmap must not be deleted
    // while selected into a DC, and LoadPicture deletes it before the next load.
    m_dcMem.SelectObject(previous);
}

void CVespolView::ClearRect(const RECT& rect) { m_pDC->FillRect(&rect, &m_brushBack); }

void CVespolView::DrawCentredText(const char* text, const RECT& rect) {
    // DrawText takes a non-const rectangle, hence the copy. Font and colour are whatever the
    // caller has selected.
    RECT r = rect;
    m_pDC->DrawText(text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void CVespolView::DrawDeckRow() {
    OperationDC op(*this);
    ClearRect(m_rcDeckRow);
    LoadPicture(m_bmpPanel, IDB_CARD_BACK);
    // Left to right matters: each card covers all but the first 16 px of its left neighbour, and
    // ChooseSlot maps clicks to those strips. An empty slot exposes more of the card before it.
    for (int k = 0; k < 40; ++k) {
        if (m_bSlotFull[k] == 1) BlitAtScale(m_bmpPanel, T(16 * k * m_fScale + m_nDeckLeft), m_nDeckTop);
    }
}

void CVespolView::DrawControlsPanel() {
    OperationDC op(*this);
    BlitAtScale(m_bmpWheel[1], m_rcWheel.left, m_rcWheel.top);
    LoadPicture(m_bmpPanel, IDB_PLUS_KEY);
    BlitAtScale(m_bmpPanel, m_rcSpeedUp.left, m_rcSpeedUp.top);
    BlitAtScale(m_bmpPanel, m_rcCountdownUp.left, m_rcCountdownUp.top);
    LoadPicture(m_bmpPanel, IDB_MINUS_KEY);
    BlitAtScale(m_bmpPanel, m_rcSpeedDown.left, m_rcSpeedDown.top);
    BlitAtScale(m_bmpPanel, m_rcCountdownDown.left, m_rcCountdownDown.top);
    m_pDC->SelectObject(&m_fontText);
    ClearRect(m_rcTopLine);
    m_pDC->SetTextColor(kRed);
    DrawCentredText(kTopLine, m_rcTopLine);
    m_pDC->SetTextColor(kBlack);
    DrawSpeedBars(op.dc());
    // While this is 0, a click in the set-up phase only redraws the controls and does nothing
    // else.
    m_bControlsShown = 1;
}

// Two black bars in the gaps beside the wheel, whitened from the top by 4/10 of the wheel
// speed: a faster wheel shows longer bars, the slowest none.
void CVespolView::DrawSpeedBars(CDC& dc) {
    const double s = m_fScale;
    const int xL = T(m_rcWheel.left - 2 * s);
    const int xR = T(m_rcWheel.right + 2 * s);
    // A smaller m_nWheelSpeed is a faster wheel. The bar is 131 - 3 = 128 px long: speed 320 gives
    // q = 128 and whitens it all, speed 10 gives 4 and leaves 124 px black.
    const int q = (4 * m_nWheelSpeed) / 10;
    dc.SelectObject(&m_penBar);
    dc.MoveTo(xL, m_rcWheel.top);
    dc.LineTo(xL, T(m_rcWheel.bottom - 3 * s));
    dc.MoveTo(xR, m_rcWheel.top);
    dc.LineTo(xR, T(m_rcWheel.bottom - 3 * s));
    // The white part goes over a full black bar, so the result is right whether the speed went up
    // or down.
    dc.SelectObject(&m_penErase);
    dc.MoveTo(xL, m_rcWheel.top);
    dc.LineTo(xL, T(m_rcWheel.top + q * s));
    dc.MoveTo(xR, m_rcWheel.top);
    dc.LineTo(xR, T(m_rcWheel.top + q * s));
}

void CVespolView::DrawScorePanel() {
    OperationDC op(*this);
    LoadPicture(m_bmpPanel, IDB_SCORE_PANEL);
    BlitAtScale(m_bmpPanel, m_rcScorePanel.left, m_rcScorePanel.top);
    m_pDC->SelectObject(&m_fontText);
    // The precision pads with zeros to four digits, so 37 shows as 0037.
    wsprintf(m_szText, "%04.4i", m_nTotalScore);
    DrawCentredText(m_szText, m_rcScoreText);
}

void CVespolView::DrawGameOverPanel() {
    {
        // The inner block ends this DC's life before DrawScorePanel opens its own.
        OperationDC op(*this);
        LoadPicture(m_bmpPanel, IDB_GAME_OVER);
        BlitAtScale(m_bmpPanel, T(m_rcClient.right / 2 - 150 * m_fScale), T(m_rcClient.bottom / 2 - 100 * m_fScale));
    }
    DrawScorePanel();
    // Above any start value the buttons can reach (13050), so the too-soon test in OnLButtonDown
    // passes in the next game. A low value left from the last pick would refuse clicks once the
    // timer runs, if the first click had missed every card.
    m_nCountdownAtPick = 19999;
}

void CVespolView::DrawCountdownPanel() {
    OperationDC op(*this);
    LoadPicture(m_bmpPanel, IDB_COUNTDOWN_PANEL);
    BlitAtScale(m_bmpPanel, m_rcCountdownPanel.left, m_rcCountdownPanel.top);
    // Has to come before the hint is drawn, since the band covers the hint line; it also wipes a
    // wild strip.
    ClearRect(m_rcWildBand);
    m_pDC->SelectObject(&m_fontText);
    DrawCentredText(kPositiveHint, m_rcHintLine);
    ClearRect(m_rcMessageLine);
    DrawCentredText(kNegativeHint, m_rcMessageLine);
    ClearRect(m_rcPromptLine);

    const bool setupWithTime = m_nPhase == kPhaseSetup && m_nCountdown > 0;
    // With the timer running, the next tick draws the digits. Zero is the exception: the tick
    // after it stops the timer without drawing, so 0000 has to be drawn here.
    if (setupWithTime || m_bTimerRunning == 0 || m_nCountdown == 0) DrawCountdownDigits();
    // In phases without a branch here the prompt line stays blank, as it was cleared above.
    if (m_nPhase == kPhaseFirstPick) {
        m_pDC->SetTextColor(kRed);
        DrawCentredText(kPickPrompt, m_rcPromptLine);
        m_pDC->SetTextColor(kBlack);
    } else if (m_nPhase == kPhaseSecondPick) {
        m_pDC->SetTextColor(kDarkBlue);
        DrawCentredText(kSecondPickPrompt, m_rcPromptLine);
        m_pDC->SetTextColor(kBlack);
    } else if (setupWithTime) {
        m_pDC->SetTextColor(kRed);
        DrawCentredText(kSetupPrompt, m_rcPromptLine);
        m_pDC->SetTextColor(kBlack);
    }
}
