// The countdown: 60-ms ticks of timer 1 that run from the first card click of a game, and the
// four set-up buttons that set its start value and the wheel's speed.
#include "game/operation_dc.h"

namespace {
constexpr UINT_PTR kCountdownTimer = 1;
} // namespace

void CVespolView::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kCountdownTimer) return;
    --m_nCountdown;
    if (m_nCountdown < 0) {
        // Run out: the digits keep the 0000 of the tick before.
        m_nCountdown = 0;
        KillTimer(kCountdownTimer);
        PlaySoundResource(IDW_TIME_UP);
        m_bTimerRunning = 0;
        m_bTimeUp = 1;
        return;
    }
    OperationDC op(*this);
    // Cleared first, so the change from five digits to four leaves no stale digit.
    ClearRect(m_rcCountdownText);
    DrawCountdownDigits();
}

void CVespolView::DrawCountdownDigits() {
    m_pDC->SelectObject(&m_fontText);
    wsprintf(m_szText, "%04.4i", m_nCountdown);
    DrawCentredText(m_szText, m_rcCountdownText);
}

// Each plus click adds 50 more than the one before: 400 + 50 k (k + 1) / 2, up to 13050.
void CVespolView::CountdownStartUp() {
    if (m_nCountdown > 12000) return;
    m_nCountdownBoost += m_nCountdownStep;
    m_nCountdown += m_nCountdownBoost;
    m_nCountdownStart = m_nCountdown;
    ClearRect(m_rcCountdownText);
    DrawCountdownDigits();
}

// Each minus click takes back the last increase, down to 400.
void CVespolView::CountdownStartDown() {
    if (m_nCountdown < 450) return;
    m_nCountdown -= m_nCountdownBoost;
    m_nCountdownStart = m_nCountdown;
    m_nCountdownBoost -= m_nCountdownStep;
    ClearRect(m_rcCountdownText);
    DrawCountdownDigits();
}

// A click on a wheel-speed button always shows the bars and a demonstration, also at a bound.
void CVespolView::WheelFaster() {
    if (m_nWheelSpeed > 10) m_nWheelSpeed -= 10;
    DrawSpeedBars(*m_pDC);
    DemoSpin();
}

void CVespolView::WheelSlower() {
    if (m_nWheelSpeed < 320) m_nWheelSpeed += 10;
    DrawSpeedBars(*m_pDC);
    DemoSpin();
}
