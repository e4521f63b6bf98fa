// The paint entry. The first paint greets the player, titles the document, checks the client
// width and lays out the board; every later paint redraws the board from the game state.
#include "game/vespol_view.h"

namespace {
// The head of the title line: the maker's notice.
constexpr const char* kMakersNotice = "Sumbrix, an arithmetic card game, (C) 1998 -- ";
constexpr const char* kVersion = " -- Version D509";

void CreateBoardFont(CFont& font, int height, const char* face) {
    font.DeleteObject();
    font.CreateFont(height, 0, 0, 0, FW_MEDIUM, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEVICE_PRECIS,
                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, face);
}
} // namespace

void CVespolView::OnDraw(CDC* pDC) {
    if (m_bBadResolution == 1) return;
    if (m_bStarted == 1) {
        Repaint();
        return;
    }
    m_bStarted = 1;
    PlaySoundResource(IDW_STARTUP);

    m_strTitle = CString(kMakersNotice) + CTime::GetCurrentTime().Format("%c") + kVersion + " of";
    GetDocument()->SetTitle(m_strTitle);

    GetClientRect(&m_rcClient);
    m_fScale = 1.0f;
    CreateBoardFont(m_fontDigits, static_cast<int>(64 * m_fScale), "Courier New Bold");
    if (!CheckClientWidth(pDC)) return;
    CreateBoardFont(m_fontText, 2 * m_nTextUnit, "Arial Black");
    ComputeLayout();

    DrawDeckRow();
    DrawCountdownPanel();
    DrawScorePanel();
    DrawControlsPanel();
}

// Redraws the board by phase; never adds to the score or changes the phase.
void CVespolView::Repaint() {
    switch (m_nPhase) {
    case kPhaseSetup:
        DrawDeckRow();
        DrawCountdownPanel();
        DrawScorePanel();
        DrawControlsPanel();
        break;
    case kPhaseFirstPick:
        DrawDeckRow();
        DrawCountdownPanel();
        DrawScorePanel();
        break;
    case kPhaseFirstWild:
    case kPhaseSecondPick:
        DrawCountdownPanel();
        DrawScorePanel();
        DrawFirstPick();
        DrawDeckRow();
        break;
    case kPhaseSecondWild:
    case kPhaseHandComplete:
        if (m_nPhase == kPhaseHandComplete && m_bTimeUp == 1) {
            DrawGameOverPanel();
            DrawScorePanel();
            break;
        }
        DrawCountdownPanel();
        DrawScorePanel();
        DrawFirstPick();
        DrawSecondPick();
        DrawDeckRow();
        break;
    case kPhaseGameOver:
        if (m_bTimeUp == 1) {
            DrawGameOverPanel();
            DrawScorePanel();
        }
        break;
    default:
        break;
    }
}
