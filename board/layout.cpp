// The board is laid out once, at the first paint, from the client width: it has one size in
// pixels (scale 1, text unit 10), is centred horizontally and anchored to the top. Widths
// outside 641..1280 are refused with a message.
#include "game/vespol_view.h"

namespace {
// Truncation toward zero of a floating-point expression.
int T(double x) { return static_cast<int>(x); }

constexpr const char* kLowMessage =
    "THIS GAME WILL NOT RUN AT RESOLUTIONS BELOW 800x600. PLEASE QUIT NOW BY PRESSING THE Alt and F4 KEYS.";
constexpr const char* kHighMessage =
    "THIS GAME WILL NOT RUN AT RESOLUTIONS OVER 1280x1024. PLEASE QUIT NOW BY PRESSING THE Alt and F4 KEYS.";
} // namespace

// Needs m_rcClient filled and m_fontDigits already created, because a refusal draws with that
// font. Success sets the scale and text unit that ComputeLayout and the text font rely on; a
// refusal leaves the text unit alone, as OnDraw then returns before using it.
BOOL CVespolView::CheckClientWidth(CDC* pDC) {
    const int width = m_rcClient.right;
    if (width >= 641 && width <= 1280) {
        // Every supported width class plays at the same size.
        m_fScale = 1.0f;
        m_nTextUnit = 10;
        return TRUE;
    }
    m_fScale = 1.0f;
    pDC->SelectObject(&m_fontDigits);
    pDC->SetTextColor(kBlue);
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(width < 641 ? kLowMessage : kHighMessage, -1, &m_rcClient, DT_CENTER | DT_WORDBREAK);
    // While this is 1, OnDraw and OnLButtonDown return at once, so the board is neither painted
    // nor playable.
    m_bBadResolution = 1;
    return FALSE;
}

// Each rectangle builds on ones set before it, so statements cannot be reordered freely. The
// figures below assume a client width of 1024: cx is 512, the scale 1 and the text unit 10.
void CVespolView::ComputeLayout() {
    // LoadBitmap attaches a new handle to the CBitmap, so one still held has to be released first.
    for (CBitmap& frame : m_bmpWheel) frame.DeleteObject();
    // Pictures go to indices 1 to 14; index 0 gets none, and DrawControlsPanel shows index 1.
    for (int k = 0; k < 14; ++k) m_bmpWheel[k + 1].LoadBitmap(kWheelFramePictures[k]);

    const double s = m_fScale;
    const int u = m_nTextUnit;
    const int cx = m_rcClient.right / 2;
    m_nDeckLeft = T(cx - 361 * s);
    m_nDeckTop = T(94 * s);

    RECT& deck = m_rcDeckRow;
    deck.left = m_nDeckLeft;
    deck.top = m_nDeckTop;
    // The last slot starts 39 * 16 = 624 px in and a 98-px card there ends at 722, so 723 covers
    // the whole overlapping row: 151 to 874.
    deck.right = T(deck.left + 723 * s);
    deck.bottom = T(deck.top + 134 * s);

    m_rcTopLine.left = deck.left;
    m_rcTopLine.right = deck.right;
    m_rcTopLine.bottom = T(m_nDeckTop - 2 * s);
    m_rcTopLine.top = m_rcTopLine.bottom - 2 * u;

    // Three text lines are stacked without a gap: 248 to 270, 270 to 292 and 292 to 314. FillRect
    // leaves out the bottom edge, so clearing one line does not touch the next.
    m_rcHintLine = {deck.left, deck.bottom + 2 * u, deck.right, 0};
    m_rcHintLine.bottom = m_rcHintLine.top + 2 * u + 2;
    m_rcMessageLine = {deck.left, m_rcHintLine.bottom, deck.right, 0};
    m_rcMessageLine.bottom = m_rcMessageLine.top + 2 * u + 2;
    m_rcPromptLine = {deck.left, m_rcMessageLine.bottom, deck.right, 0};
    m_rcPromptLine.bottom = m_rcPromptLine.top + 2 * u + 2;

    // Spans the full client width so that one fill between hands removes labels, cards and result
    // together: 324 to 498, while the cards end at 490.
    m_rcHandArea = {m_rcClient.left, m_rcPromptLine.bottom + u, m_rcClient.right, 0};
    m_rcHandArea.bottom = T(m_rcHandArea.top + 4 * u + 134 * s);

    m_rcFirstLabel = {m_nDeckLeft, m_rcPromptLine.bottom + u, 0, 0};
    m_rcFirstLabel.right = T(m_rcFirstLabel.left + 98 * s);
    m_rcFirstLabel.bottom = m_rcFirstLabel.top + 2 * u + 2;

    m_rcFirstCard = {m_nDeckLeft, m_rcFirstLabel.bottom + u, 0, 0};
    m_rcFirstCard.right = T(m_rcFirstCard.left + 98 * s);
    m_rcFirstCard.bottom = T(m_rcFirstCard.top + 134 * s);

    m_rcFirstValue.left = T(m_rcFirstCard.left + 14 * s);
    m_rcFirstValue.top = T(m_rcFirstCard.top + 36 * s);
    m_rcFirstValue.right = T(m_rcFirstValue.left + 69 * s);
    m_rcFirstValue.bottom = T(m_rcFirstValue.top + 61 * s);

    // The wheel shares its place with the second card, 457 to 567 against 472 to 570, so one has
    // to be cleared before the other is shown.
    m_rcWheel.left = T(cx - 55 * s);
    m_rcWheel.top = T((m_rcFirstCard.top + m_rcFirstCard.bottom) / 2 - 66 * s);
    m_rcWheel.right = T(m_rcWheel.left + 110 * s);
    m_rcWheel.bottom = T(m_rcWheel.top + 131 * s);

    m_rcSpeedUp.left = T(m_rcWheel.right + 4 * s);
    m_rcSpeedUp.top = T((m_rcWheel.top + m_rcWheel.bottom) / 2 - 15 * s);
    m_rcSpeedUp.right = T(m_rcSpeedUp.left + 31 * s);
    m_rcSpeedUp.bottom = T(m_rcSpeedUp.top + 31 * s);

    // 35 is the 31-px button plus the 4-px gap that the other side also has: 422 to 453, with the
    // wheel at 457. The speed bars are drawn inside these gaps.
    m_rcSpeedDown.left = T(m_rcWheel.left - 35 * s);
    m_rcSpeedDown.top = m_rcSpeedUp.top;
    m_rcSpeedDown.right = T(m_rcSpeedDown.left + 31 * s);
    m_rcSpeedDown.bottom = m_rcSpeedUp.bottom;

    // One text unit wider than the card and starting half a unit earlier, so the label is centred
    // over it: 467 to 575 above 472 to 570.
    m_rcSecondLabel.left = T(cx - 40 * s - u / 2);
    m_rcSecondLabel.top = m_rcFirstLabel.top;
    m_rcSecondLabel.right = T(m_rcSecondLabel.left + u + 98 * s);
    m_rcSecondLabel.bottom = m_rcFirstLabel.bottom;

    m_rcSecondCard.left = T(cx - 40 * s);
    m_rcSecondCard.top = m_rcFirstCard.top;
    m_rcSecondCard.right = T(m_rcSecondCard.left + 98 * s);
    m_rcSecondCard.bottom = m_rcFirstCard.bottom;

    m_rcSecondValue.left = T(m_rcSecondCard.left + 14 * s);
    m_rcSecondValue.top = m_rcFirstValue.top;
    m_rcSecondValue.right = T(m_rcSecondValue.left + 69 * s);
    m_rcSecondValue.bottom = m_rcFirstValue.bottom;

    // Fills the space between the two cards, less 3 px at each side: 252 to 469.
    m_rcOperation.left = T(m_rcFirstCard.right + 3 * s);
    m_rcOperation.top = m_rcWheel.top;
    m_rcOperation.right = T(m_rcSecondCard.left - 3 * s);
    m_rcOperation.bottom = m_rcWheel.bottom;

    RECT& panel = m_rcCountdownPanel;
    panel.left = deck.left;
    panel.bottom = deck.top - 3 * u;
    panel.top = T(panel.bottom - 58 * s);
    panel.right = T(panel.left + 108 * s);

    m_rcCountdownText.left = T(panel.left + 17 * s);
    m_rcCountdownText.top = T(panel.top + 16 * s);
    m_rcCountdownText.right = T(panel.right - 17 * s);
    m_rcCountdownText.bottom = T(panel.bottom - 17 * s);

    m_rcCountdownUp.left = T(panel.right + 4 * s);
    m_rcCountdownUp.top = T((panel.top + panel.bottom) / 2 - 15 * s);
    m_rcCountdownUp.right = T(m_rcCountdownUp.left + 31 * s);
    m_rcCountdownUp.bottom = T(m_rcCountdownUp.top + 31 * s);

    m_rcCountdownDown.right = T(panel.left - 4 * s);
    m_rcCountdownDown.left = T(m_rcCountdownDown.right - 31 * s);
    m_rcCountdownDown.top = m_rcCountdownUp.top;
    m_rcCountdownDown.bottom = m_rcCountdownUp.bottom;

    m_rcScorePanel.right = deck.right;
    m_rcScorePanel.left = T(m_rcScorePanel.right - 108 * s);
    m_rcScorePanel.top = panel.top;
    m_rcScorePanel.bottom = panel.bottom;

    m_rcScoreText.left = T(m_rcScorePanel.left + 17 * s);
    m_rcScoreText.top = m_rcCountdownText.top;
    m_rcScoreText.right = T(m_rcScorePanel.right - 17 * s);
    m_rcScoreText.bottom = m_rcCountdownText.bottom;

    m_rcEquals = {m_rcSecondCard.right + 2 * u, m_rcWheel.top, m_rcSecondCard.right + 4 * u, m_rcWheel.bottom};
    m_rcResult = {m_rcSecondCard.right + 6 * u, m_rcWheel.top, m_rcSecondCard.right + 16 * u, m_rcWheel.bottom};
    // Overlaps the hint line, 238 to 270 against 248 to 270, because the hint and the wild strip
    // take turns here; clearing the band removes either.
    m_rcWildBand = {deck.left, deck.bottom + u, deck.right, m_rcHintLine.bottom};

    // Both the picture's position and the click test in HitsWildStrip come from this rectangle, so
    // they move together.
    m_rcWildStrip.left = T(cx - 342 * s);
    m_rcWildStrip.top = deck.bottom + u;
    m_rcWildStrip.right = T(m_rcWildStrip.left + 683 * s);
    m_rcWildStrip.bottom = m_rcHintLine.bottom;
}
