// The deck of 40 cards, its shuffle, and the first pick of a hand.
#include "game/operation_dc.h"

// Two cards of each value -9..-1 and 1..9, and four wild cards (indices 4, 10, 29 and 35).
// The order matters: with the shuffle it fixes which value a stream of random numbers deals.
const int g_nCardValue[40] = {
    -9, -8, -7, -6, 0, -5, -4, -3, -2, -1,   //
    0,  1,  2,  3,  4, 5,  6,  7,  8,  9,    //
    -9, -8, -7, -6, -5, -4, -3, -2, -1, 0,   //
    1,  2,  3,  4,  5, 0,  6,  7,  8,  9,    //
};

namespace {
constexpr const char* kWildMessage = "CONGRATULATIONS! YOU GOT A WILD CARD. SELECT A VALUE FROM";
constexpr const char* kWildPrompt = "ONE OF THE BOXES ABOVE BY CLICKING ON IT NOW";
} // namespace

// Deals the 40 card indices to the 40 slots: each slot takes a random entry of the pool of
// indices not yet dealt. Exactly 40 numbers are drawn; the last is taken modulo 1.
void CVespolView::ShuffleDeck() {
    for (int k = 0; k < 40; ++k) m_nShufflePool[k] = k;
    for (m_nShuffleSlot = 0; m_nShuffleSlot < 40; ++m_nShuffleSlot) {
        m_nShuffleRemaining = 40 - m_nShuffleSlot;
        m_nShuffleEntry = platform::Rand() % m_nShuffleRemaining;
        m_nDeckOrder[m_nShuffleSlot] = m_nShufflePool[m_nShuffleEntry];
        for (int k = m_nShuffleEntry; k < m_nShuffleRemaining - 1; ++k) m_nShufflePool[k] = m_nShufflePool[k + 1];
    }
}

void CVespolView::PickFirstCard() {
    OperationDC op(*this);
    ClearSetupControls();

    m_nPhase = kPhaseSecondPick;
    m_nCountdownAtPick = m_nCountdown;
    if (m_nHandInSet == 0) ShuffleDeck();
    m_nOperation = platform::Rand() % 2;
    m_nFirstValue = g_nCardValue[m_nDeckOrder[m_nSlot]];

    DrawCardFace(m_rcFirstCard, m_nFirstValue);
    m_pDC->SelectObject(&m_fontText);
    DrawCentredText("FIRST PICK", m_rcFirstLabel);

    if (m_nFirstValue == 0) {
        m_nPhase = kPhaseFirstWild;
        ShowWildPrompt();
        DrawDeckRow();
        return;
    }
    DrawCardValue(m_rcFirstValue, m_nFirstValue);
    DrawDeckRow();
    SpinWheel();
}

// Removes the set-up screen's prompt, its four plus and minus buttons and its top line.
void CVespolView::ClearSetupControls() {
    ClearRect(m_rcPromptLine);
    ClearRect(m_rcSpeedUp);
    ClearRect(m_rcSpeedDown);
    ClearRect(m_rcCountdownUp);
    ClearRect(m_rcCountdownDown);
    ClearRect(m_rcTopLine);
}

void CVespolView::DrawCardFace(const RECT& rect, int value) {
    m_bmpCard.DeleteObject();
    m_bmpCard.LoadBitmap(value != 0 ? IDB_CARD_FACE : IDB_WILD_CARD);
    BlitAtScale(m_bmpCard, rect.left, rect.top);
}

void CVespolView::DrawCardValue(const RECT& rect, int value) {
    m_pDC->SelectObject(&m_fontDigits);
    if (value < 0) {
        m_pDC->SetTextColor(kRed);
        wsprintf(m_szText, "%2i", value);
    } else {
        m_pDC->SetTextColor(kBlack);
        wsprintf(m_szText, "%1i", value);
    }
    m_pDC->SetBkMode(TRANSPARENT);
    DrawCentredText(m_szText, rect);
    m_pDC->SetTextColor(kBlack);
}

void CVespolView::ShowWildPrompt() {
    m_pDC->SelectObject(&m_fontText);
    m_pDC->SetTextColor(kPurple);
    ClearRect(m_rcMessageLine);
    DrawCentredText(kWildMessage, m_rcMessageLine);
    ClearRect(m_rcPromptLine);
    DrawCentredText(kWildPrompt, m_rcPromptLine);
    m_pDC->SetTextColor(kBlack);
    m_bmpCard.DeleteObject();
    m_bmpCard.LoadBitmap(IDB_WILD_STRIP);
    ClearRect(m_rcWildBand);
    BlitAtScale(m_bmpCard, m_rcWildStrip.left, m_rcWildStrip.top);
}
