// The view's construction: every game member at its starting value, the random generator
// seeded once, the pens and brush the board is drawn with, and the instruction text.
#include "game/vespol_view.h"
#include <cstring>

CVespolView::CVespolView() {
    std::memset(m_szText, 0, sizeof m_szText);
    m_rcClient = {};
    m_rcDeckRow = m_rcTopLine = m_rcHintLine = m_rcMessageLine = m_rcPromptLine = m_rcHandArea = {};
    m_rcFirstLabel = m_rcFirstCard = m_rcFirstValue = m_rcWheel = m_rcSpeedUp = m_rcSpeedDown = {};
    m_rcSecondLabel = m_rcSecondCard = m_rcSecondValue = m_rcOperation = {};
    m_rcCountdownPanel = m_rcCountdownText = m_rcCountdownUp = m_rcCountdownDown = {};
    m_rcScorePanel = m_rcScoreText = m_rcEquals = m_rcResult = m_rcWildBand = m_rcWildStrip = {};
    m_nTextUnit = 0;
    m_nSlot = 0;
    m_nShuffleSlot = m_nShuffleRemaining = m_nShuffleEntry = 0;
    m_nOperation = 0;
    m_nPrintLeft = m_nPrintRight = m_nPrintColUnit = m_nPrintX = m_nPrintLineUnit = m_nPrintWidth = 0;
    std::memset(m_nShufflePool, 0, sizeof m_nShufflePool);
    std::memset(m_nDeckOrder, 0, sizeof m_nDeckOrder);
    m_nFirstValue = m_nSecondValue = m_nHandResult = 0;
    m_nDeckTop = m_nDeckLeft = 0;
    m_nWheelFrame = 0;
    m_fScale = 1.0f;
    m_timeSpinStart = m_timeNow = 0;
    m_bSetEnded = 0;

    // The only seeding of the program: the shuffle and the operation draw use rand.
    platform::Srand(unsigned(CTime::GetCurrentTime().GetTime()));

    m_brushBack.CreateSolidBrush(kWhite);
    m_penBar.CreatePen(PS_SOLID, 2, kBlack);
    m_penErase.CreatePen(PS_SOLID, 2, kWhite);

    SetInstructions();

    m_nPhase = kPhaseSetup;
    m_bStarted = 0;
    RefillSlots();
    m_nCountdownStart = 400;
    m_nCountdown = 400;
    m_bBadResolution = 0;
    m_bControlsShown = 0;
    m_bTimerRunning = 0;
    m_bTimeUp = 0;
    m_nHandInSet = 0;
    m_nTotalScore = 0;
    m_nCountdownBoost = 0;
    m_nWheelSpeed = 120;
    m_nCountdownStep = 50;
    m_nCountdownAtPick = 19999;
}

CVespolView::~CVespolView() {
    m_dcMem.DeleteDC();
}

void CVespolView::RefillSlots() {
    for (int k = 0; k < 46; ++k) m_bSlotFull[k] = k < 40 ? 1 : 0;
}

void CVespolView::PrepareDrawing(CDC& dc) {
    dc.SetStretchBltMode(COLORONCOLOR);
    if (m_dcMem.GetSafeHdc()) m_dcMem.DeleteDC();
    m_dcMem.CreateCompatibleDC(&dc);
}
