// The operation wheel: 14 frames that turn for about three seconds of wall-clock time,
// slowing down, and come to rest on PLUS (frame 0) or TIMES (frame 7).
#include "board/prompts.h"
#include "game/operation_dc.h"
#include "platform/emulated_processor.h"

namespace {
int32_t Now() { return static_cast<int32_t>(CTime::GetCurrentTime().GetTime()); }
} // namespace

void CVespolView::SpinWheel() {
    m_nPhase = kPhaseSecondPick;
    m_nWheelFrame = -1;
    m_timeSpinStart = Now();
    for (;;) {
        ++m_nWheelFrame;
        BlitAtScale(m_bmpWheel[m_nWheelFrame % 14 + 1], m_rcWheel.left, m_rcWheel.top);
        m_timeNow = Now();
        if (m_timeNow - 3 >= m_timeSpinStart) break;
        WheelFrameDelay(m_nWheelSpeed + 2 * m_nWheelFrame);
    }
    m_nWheelFrame = RestingFrame(m_nWheelFrame, m_nOperation);
    ShowOperation();
}

// The spin comes to rest on the drawn face at once, nothing drawn in between: the first counter
// from `counter` on that shows frame 7 for TIMES or frame 0 for PLUS.
int CVespolView::RestingFrame(int counter, int operation) {
    const int face = operation == 1 ? 7 : 0;
    while (counter % 14 != face) ++counter;
    return counter;
}

void CVespolView::ShowOperation() {
    BlitAtScale(m_bmpWheel[m_nWheelFrame % 14 + 1], m_rcWheel.left, m_rcWheel.top);
    m_pDC->SelectObject(&m_fontDigits);
    DrawCentredText(m_nOperation == 0 ? "PLUS" : "TIMES", m_rcOperation);
    ClearRect(m_rcPromptLine);
    m_pDC->SelectObject(&m_fontText);
    m_pDC->SetTextColor(kGreen);
    DrawCentredText(kSecondPickPrompt, m_rcPromptLine);
    m_pDC->SetTextColor(kBlack);
}

// The set-up screen's demonstration: the same turning at the current speed, then frame by
// frame to whichever face comes first.
void CVespolView::DemoSpin() {
    m_nWheelFrame = -1;
    m_timeSpinStart = Now();
    while (Now() - 3 < m_timeSpinStart) {
        ++m_nWheelFrame;
        BlitAtScale(m_bmpWheel[m_nWheelFrame % 14 + 1], m_rcWheel.left, m_rcWheel.top);
        WheelFrameDelay(m_nWheelSpeed + 2 * m_nWheelFrame);
    }
    DemoComeToRest();
}

// Frame by frame, each with its pause, to whichever face comes first.
void CVespolView::DemoComeToRest() {
    while (m_nWheelFrame % 14 != 0 && m_nWheelFrame % 14 != 7) {
        ++m_nWheelFrame;
        BlitAtScale(m_bmpWheel[m_nWheelFrame % 14 + 1], m_rcWheel.left, m_rcWheel.top);
        WheelFrameDelay(m_nWheelSpeed + 2 * m_nWheelFrame);
    }
}

// The pause after a frame: a click sound, then n * n * n empty iterations, as long as they
// took on a processor of the period. Nothing else happens meanwhile.
void CVespolView::WheelFrameDelay(int n) {
    PlaySoundResource(IDW_WHEEL_CLICK);
    if (n <= 0) return;
    platform::RunEmptyIterations(int64_t(n) * n * n);
}
