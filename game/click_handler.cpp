// Every action of the player is a left press in the view. The handler refuses clicks that come
// too soon after a pick, dispatches on the phase, and moves the phase machine.
#include "game/operation_dc.h"

namespace {
void Buzz() { PlaySoundResource(IDW_REFUSAL); }

// Inclusive on every edge, widened by the scale: the right and bottom edges count as inside.
bool HitsButton(const RECT& r, CPoint p, double s) {
    return r.left - s < p.x && p.x < r.right + s && r.top - s < p.y && p.y < r.bottom + s;
}
} // namespace

// The deck row as the set-up screen and the hand boundary test it.
bool CVespolView::HitsDeckRowWide(CPoint p) const {
    const double s = m_fScale;
    return m_nDeckTop - s < p.y && p.y < m_nDeckTop + 135 * s && m_nDeckLeft - s < p.x && p.x < m_nDeckLeft + 723 * s;
}

// The deck row as the picks test it.
bool CVespolView::HitsDeckRow(CPoint p) const {
    const double s = m_fScale;
    return m_nDeckTop <= p.y && p.y <= m_nDeckTop + 134 * s && m_nDeckLeft <= p.x && p.x <= m_nDeckLeft + 722 * s;
}

bool CVespolView::HitsWildStrip(CPoint p) const {
    const RECT& r = m_rcWildStrip;
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

// The card visible under the pointer: the card of its own 16-px strip if still there,
// otherwise the nearest remaining card to its left, at most five strips away.
int CVespolView::ChooseSlot(CPoint point) const {
    const int i = static_cast<int>((point.x - m_nDeckLeft) / (16 * double(m_fScale)));
    if (i < 0 || i > 45) return -1;
    if (m_bSlotFull[i] == 1) return i;
    for (int k = 1; k <= 5; ++k) {
        if (i - k < 0) return -1;
        if (m_bSlotFull[i - k] == 1) return i - k;
    }
    return -1;
}

void CVespolView::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
    if (m_bBadResolution == 1) return;
    if (m_nCountdownAtPick - m_nCountdown < 1 && m_bTimerRunning == 1) {
        Buzz();
        return;
    }
    OperationDC op(*this);

    if (m_nPhase == kPhaseSetup) {
        if (m_bControlsShown == 0) {
            DrawControlsPanel();
            return;
        }
        if (HitsButton(m_rcSpeedUp, point, m_fScale)) return WheelFaster();
        if (HitsButton(m_rcSpeedDown, point, m_fScale)) return WheelSlower();
        if (HitsButton(m_rcCountdownUp, point, m_fScale)) return CountdownStartUp();
        if (HitsButton(m_rcCountdownDown, point, m_fScale)) return CountdownStartDown();
        if (!HitsDeckRowWide(point)) return Buzz();
        ClearRect(m_rcSpeedUp);
        ClearRect(m_rcSpeedDown);
        ClearRect(m_rcWheel);
        ClearRect(m_rcCountdownUp);
        ClearRect(m_rcCountdownDown);
        ClearRect(m_rcTopLine);
        m_nPhase = kPhaseFirstPick;
    }

    EraseSpeedBars();

    if (m_bTimeUp == 1 && (m_nPhase == kPhaseHandComplete || m_nPhase == kPhaseFirstPick)) {
        ClearRect(m_rcClient);
        DrawGameOverPanel();
        m_nPhase = kPhaseGameOver;
        m_bControlsShown = 0;
        return;
    }

    switch (m_nPhase) {
    case kPhaseHandComplete:
        if (!HitsDeckRowWide(point)) return Buzz();
        ClearRect(m_rcHandArea);
        if (m_nHandInSet == 6) return EndSet();
        if (m_bSetEnded == 1) {
            m_bSetEnded = 0;
        } else {
            ++m_nHandInSet;
        }
        m_nPhase = kPhaseFirstPick;
        return FirstPickClick(point);
    case kPhaseFirstPick:
        return FirstPickClick(point);
    case kPhaseFirstWild:
        if (!HitsWildStrip(point)) return Buzz();
        m_nFirstValue = WildStripValue(point);
        return ChooseFirstWildValue();
    case kPhaseSecondPick: {
        const int slot = HitsDeckRow(point) ? ChooseSlot(point) : -1;
        if (slot < 0) return Buzz();
        m_nSlot = slot;
        m_bSlotFull[m_nSlot] = 0;
        PickSecondCard();
        if (m_nHandInSet < 6) DrawDeckRow();
        return;
    }
    case kPhaseSecondWild:
        if (!HitsWildStrip(point)) return Buzz();
        m_nSecondValue = WildStripValue(point);
        return ChooseSecondWildValue();
    case kPhaseGameOver:
        return NewGame();
    default:
        return;
    }
}

// Paints over the speed bars beside the wheel, whether they are shown or not.
void CVespolView::EraseSpeedBars() {
    const double s = m_fScale;
    m_pDC->SelectObject(&m_penErase);
    for (const double x : {m_rcWheel.left - 2 * s, m_rcWheel.right + 2 * s}) {
        m_pDC->MoveTo(static_cast<int>(x), m_rcWheel.top);
        m_pDC->LineTo(static_cast<int>(x), static_cast<int>(m_rcWheel.bottom - 3 * s));
    }
}

// A click in phase 2: the countdown starts with the first card click of a game, even when
// the click then misses every card.
void CVespolView::FirstPickClick(CPoint point) {
    if (!HitsDeckRow(point)) return Buzz();
    if (m_bTimerRunning == 0) {
        if (SetTimer(1, 60, nullptr) == 0) {
            MessageBox("No timer available", "SDI:SUMBRIX", MB_ICONEXCLAMATION | MB_OK);
            return;
        }
        m_bTimerRunning = 1;
    }
    const int slot = ChooseSlot(point);
    if (slot < 0) return Buzz();
    m_nSlot = slot;
    m_bSlotFull[m_nSlot] = 0;
    PickFirstCard();
}

// After the seventh hand: the row stands empty while the set-end sound plays, then fills again.
void CVespolView::EndSet() {
    RefillSlots();
    ClearRect(m_rcDeckRow);
    PlaySoundResourceSync(IDW_SET_END);
    DrawDeckRow();
    m_nHandInSet = 0;
    m_bSetEnded = 1;
}

void CVespolView::NewGame() {
    m_nPhase = kPhaseSetup;
    RefillSlots();
    m_nCountdown = m_nCountdownStart;
    m_bTimeUp = 0;
    m_nHandInSet = 0;
    m_nTotalScore = 0;
    m_bSetEnded = 0;
    ClearRect(m_rcClient);
    DrawControlsPanel();
    DrawCountdownPanel();
    DrawScorePanel();
    DrawDeckRow();
}
