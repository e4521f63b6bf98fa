// The one view of the game. It holds and draws the whole game: every game number, the board
// rectangles, the pictures, pens, brush and fonts it draws with, and the instruction text.
// Its entry points are OnDraw (paints), OnLButtonDown (every action of the player) and
// OnTimer (countdown ticks); everything else is an operation on its own members.
#pragma once
#include "board/sound_player.h"
#include "platform/accessibility.h"
#include "platform/afx.h"
#include "res/resource_ids.h"
#include <cstdint>
#include <string>
#include <vector>

// Phases of play. 1, 7 and 8 are never used.
enum : int {
    kPhaseSetup = 0,          // set-up: controls shown, countdown not running
    kPhaseFirstPick = 2,      // waiting for the first pick of a hand
    kPhaseFirstWild = 3,      // the first card is wild; waiting for its value
    kPhaseSecondPick = 4,     // waiting for the second pick; the operation is shown
    kPhaseSecondWild = 5,     // the second card is wild; waiting for its value
    kPhaseHandComplete = 6,   // result shown and added to the score
    kPhaseGameOver = 9,       // the game-over picture is shown
};

// Colours of the board.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(192, 0, 0);
constexpr COLORREF kDarkBlue = RGB(0, 0, 192);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kPurple = RGB(142, 0, 142);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Card values by card index; 0 is a wild card.
extern const int g_nCardValue[40];

class CVespolView : public CView {
public:
    CVespolView();
    ~CVespolView() override;

    // Entry points.
    void OnDraw(CDC* pDC) override;
    void Repaint();
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;

    // Printing.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // Slots.
    void RefillSlots();
    // The slot a click on the deck row means, or -1 when it means none.
    int ChooseSlot(CPoint point) const;
    bool HitsDeckRowWide(CPoint point) const;
    bool HitsDeckRow(CPoint point) const;
    bool HitsWildStrip(CPoint point) const;
    void EraseSpeedBars();
    void FirstPickClick(CPoint point);
    void EndSet();
    void NewGame();

    // Deck and first pick.
    void ShuffleDeck();
    void PickFirstCard();
    void ClearSetupControls();
    void DrawCardFace(const RECT& rect, int value);
    void DrawCardValue(const RECT& rect, int value);
    void ShowWildPrompt();

    // The wheel.
    void SpinWheel();
    void ShowOperation();
    void DemoSpin();
    void DemoComeToRest();
    static int RestingFrame(int counter, int operation);
    void WheelFrameDelay(int n);

    // Wild values, second pick and scoring.
    int WildStripValue(CPoint point) const;
    void ChooseFirstWildValue();
    void PickSecondCard();
    void ChooseSecondWildValue();
    void ShowHandResult();
    void ShowPickPromptAndScore();
    void RestoreHintLines();
    void DrawFirstPick();
    void DrawSecondPick();

    // The four set-up buttons.
    void WheelFaster();
    void WheelSlower();
    void CountdownStartUp();
    void CountdownStartDown();
    void DrawCountdownDigits();

    // Layout.
    BOOL CheckClientWidth(CDC* pDC);
    void ComputeLayout();

    // Drawing primitives and panels.
    void BlitAtScale(CBitmap& bitmap, int x, int y);
    void ClearRect(const RECT& rect);
    void DrawCentredText(const char* text, const RECT& rect);
    void DrawDeckRow();
    void DrawControlsPanel();
    void DrawSpeedBars(CDC& dc);
    void DrawScorePanel();
    void DrawGameOverPanel();
    void DrawCountdownPanel();

    // --- The game state, in declaration order. ---
    CBitmap m_bmpPanel;           // panels, keys, card backs, game-over card
    CBitmap m_bmpCard;            // card faces and the wild value strip
    CBitmap m_bmpWheel[21];       // wheel frame k in element k + 1
    CDC m_dcMem;                  // the memory DC every picture is drawn through
    char m_szText[64];            // numbers formatted for drawing
    int m_nCountdownBoost;        // 0 to 1100 in steps of 50
    int m_nCountdownStep;         // 50
    RECT m_rcClient;
    RECT m_rcDeckRow, m_rcTopLine, m_rcHintLine, m_rcMessageLine, m_rcPromptLine, m_rcHandArea;
    RECT m_rcFirstLabel, m_rcFirstCard, m_rcFirstValue, m_rcWheel, m_rcSpeedUp, m_rcSpeedDown;
    RECT m_rcSecondLabel, m_rcSecondCard, m_rcSecondValue, m_rcOperation;
    RECT m_rcCountdownPanel, m_rcCountdownText, m_rcCountdownUp, m_rcCountdownDown;
    RECT m_rcScorePanel, m_rcScoreText, m_rcEquals, m_rcResult, m_rcWildBand, m_rcWildStrip;
    CPen m_penErase;              // white, solid, 2 px
    CPen m_penBar;                // black, solid, 2 px
    CBrush m_brushBack;           // white: every erase
    CFont m_fontText;             // "Arial Black", 20
    CFont m_fontDigits;           // "Courier New Bold", 64
    CFont m_fontPrint;            // "Arial Black", scaled to the page
    int m_nTextUnit;
    int m_nSlot;                  // slot 0 to 45 of the card being picked
    int m_nShuffleSlot;           // shuffle loop counters
    int m_nShuffleRemaining;
    int m_nShuffleEntry;
    int m_bTimeUp;
    int m_nOperation;             // 0 PLUS, 1 TIMES
    int m_nPrintLeft, m_nPrintRight, m_nPrintColUnit, m_nPrintX, m_nPrintLineUnit, m_nPrintWidth;
    int m_nShufflePool[40];
    int m_nDeckOrder[40];         // card index lying in each slot
    int m_bTimerRunning;
    int m_nCountdown;             // ticks of 60 ms
    int m_nCountdownStart;
    int m_nTotalScore;
    int m_bControlsShown;
    int m_nFirstValue;
    int m_nSecondValue;
    int m_nHandResult;
    int m_nHandInSet;             // 0 to 6
    int m_nPhase;
    int m_bSlotFull[46];          // 40 to 45 always 0
    int m_nDeckTop, m_nDeckLeft;
    int m_bBadResolution;
    int m_nCountdownAtPick;       // 19999: no pick since construction or the last game over
    int m_nWheelSpeed;            // 10 to 320; smaller is faster
    int m_nWheelFrame;
    int m_bStarted;
    float m_fScale;
    int32_t m_timeSpinStart;
    int32_t m_timeNow;
    CString m_strInstructions[50];
    CString m_strTitle;
    // 1 between a set end and the click that starts hand 0 of the new set: both that state
    // and the end of hand 0 have phase 6 and hand number 0.
    int m_bSetEnded;

    // --- Keyboard play and what a screen reader is told: the 1998 game had neither. Every key
    // that acts hands the point of a control to OnLButtonDown, so a key obeys the rules a click
    // does. ---
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    bool DescribeForAccessibility(platform::AccessibleDescription& out) const override;
    // A control a key can reach: a card of the row, a set-up button, a box of the value strip,
    // or the whole board where any click will do.
    struct KeyTarget {
        std::string id;   // "card-7", "countdown-up", "box-12", "board"
        RECT rect;        // what the cursor outlines
        CPoint point;     // where the key clicks
        int group;        // Up and Down move between groups, Left and Right within one
    };
    std::vector<KeyTarget> KeyTargets() const;
    // The target under the cursor: the one last moved to while it is still there, else the
    // nearest card to it, else the first of the phase's targets; -1 when there are none.
    int KeyFocusIndex(const std::vector<KeyTarget>& targets) const;
    void MoveKeyFocus(int step, bool acrossGroups);
    void PressKeyTarget(const std::string& id);
    std::string SpokenPart(const char* id) const;
    std::string m_strKeyFocus;     // the target the cursor was last put on
    int m_bKeysUsed = 0;           // a key has been used: the cursor is shown
    int m_bWildMinus = 0;          // '-' typed on the value strip: the next digit is negative
    int m_bKeyPressArmed = 0;      // the last key pressed a target and the cursor has not moved since
    LONG m_timeKeyPress = 0;       // when it did (the message's time)

private:
    // The client DC of the operation in progress; routines that draw within an operation
    // draw on it, so its text colour and background mode carry through the operation.
    friend class OperationDC;
    CDC* m_pDC = nullptr;
    void PrepareDrawing(CDC& dc);
    void SetInstructions();
};
