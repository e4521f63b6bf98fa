// Keyboard play. The keys move a cursor over the controls the current phase can take (the cards
// still in the row, the set-up screen's plus and minus buttons, the boxes of the value strip)
// and press the one under it: a press is a click at that control's point, handed to
// OnLButtonDown, so the click-rate guard, the phases, the countdown and the set end treat it
// as the click it stands for. A second press within the double-click time, with the cursor not
// moved in between, on the same control, is the second click of a double click: nothing, as
// with the mouse.
//
//   Left, Right, Home, End   the previous, next, first or last control of the row or strip
//   Up, Down                 between the set-up screen's rows of controls
//   Enter, Space             press the control under the cursor
//   + and -                  the Count Down's plus and minus (set-up screen)
//   1 to 9, - then 1 to 9    the value strip's box of that value
//   C, T                     say the count down, the total score
#include "game/vespol_view.h"

#include <algorithm>
#include <cstdlib>

namespace {
bool IsCard(const std::string& id) { return id.rfind("card-", 0) == 0; }
int CardSlot(const std::string& id) { return std::atoi(id.c_str() + 5); }
CPoint Centre(const RECT& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
} // namespace

std::vector<CVespolView::KeyTarget> CVespolView::KeyTargets() const {
    std::vector<KeyTarget> targets;
    if (m_bBadResolution == 1 || m_rcClient.right <= m_rcClient.left) return targets;
    const double s = m_fScale;
    const auto addButton = [&](const char* id, const RECT& r, int group) {
        targets.push_back(KeyTarget{id, r, Centre(r), group});
    };
    // A card is pressed in the middle of its own 16-px strip, which picks it while it is there;
    // the cursor outlines what is seen of it, up to the next card still in the row.
    const auto addCards = [&](int group) {
        for (int slot = 0; slot < 40; ++slot) {
            if (m_bSlotFull[slot] != 1) continue;
            const int left = m_nDeckLeft + static_cast<int>(16 * slot * s);
            int right = left + static_cast<int>(98 * s);
            for (int next = slot + 1; next < 40; ++next) {
                if (m_bSlotFull[next] == 1) {
                    right = m_nDeckLeft + static_cast<int>(16 * next * s);
                    break;
                }
            }
            const RECT r{left, m_nDeckTop, right, m_nDeckTop + static_cast<int>(135 * s)};
            targets.push_back(KeyTarget{"card-" + std::to_string(slot), r,
                                        CPoint(left + static_cast<int>(8 * s), m_nDeckTop + static_cast<int>(67 * s)), group});
        }
    };
    switch (m_nPhase) {
    case kPhaseSetup:
        if (m_bControlsShown == 0) {
            addButton("board", m_rcClient, 0);
            break;
        }
        // The controls in the order they stand on the board: left to right, top to bottom.
        addButton("countdown-down", m_rcCountdownDown, 0);
        addButton("countdown-up", m_rcCountdownUp, 0);
        addCards(1);
        addButton("wheel-slower", m_rcSpeedDown, 2);
        addButton("wheel-faster", m_rcSpeedUp, 2);
        break;
    case kPhaseFirstPick:
    case kPhaseSecondPick:
    case kPhaseHandComplete: addCards(0); break;
    case kPhaseFirstWild:
    case kPhaseSecondWild:
        for (int box = 1; box <= 18; ++box) {
            const int left = m_rcWildStrip.left + static_cast<int>(38 * (box - 1) * s);
            const RECT r{left, m_rcWildStrip.top, left + static_cast<int>(38 * s), m_rcWildStrip.bottom + 1};
            targets.push_back(KeyTarget{"box-" + std::to_string(box), r,
                                        CPoint(left + static_cast<int>(19 * s), Centre(m_rcWildStrip).y), 0});
        }
        break;
    case kPhaseGameOver: addButton("board", m_rcClient, 0); break;
    default: break;
    }
    return targets;
}

int CVespolView::KeyFocusIndex(const std::vector<KeyTarget>& targets) const {
    if (targets.empty()) return -1;
    const auto at = [&](const std::string& id) {
        const auto it = std::find_if(targets.begin(), targets.end(), [&](const KeyTarget& t) { return t.id == id; });
        return it == targets.end() ? -1 : static_cast<int>(it - targets.begin());
    };
    if (const int i = at(m_strKeyFocus); i >= 0) return i;
    // A card taken from under the cursor: the next card to its right, else to its left, while
    // the cards are the phase's targets (at the game over picture they are not, and the board is).
    if (IsCard(m_strKeyFocus)) {
        const int slot = CardSlot(m_strKeyFocus);
        for (int d = 1; d < 40; ++d) {
            for (const int near : {slot + d, slot - d}) {
                if (near < 0 || near >= 40 || m_bSlotFull[near] != 1) continue;
                if (const int i = at("card-" + std::to_string(near)); i >= 0) return i;
            }
        }
    }
    // Otherwise the phase's main control: the first card of the row, or the first box.
    const auto card = std::find_if(targets.begin(), targets.end(), [](const KeyTarget& t) { return IsCard(t.id); });
    return card != targets.end() ? static_cast<int>(card - targets.begin()) : 0;
}

// step -1 or +1 within the group (or across groups); a larger step goes to the group's end.
void CVespolView::MoveKeyFocus(int step, bool acrossGroups) {
    const std::vector<KeyTarget> targets = KeyTargets();
    const int from = KeyFocusIndex(targets);
    if (from < 0) return;
    const KeyTarget& here = targets[from];
    int to = from;
    if (acrossGroups) {
        // The control of the neighbouring group nearest to this one across the board.
        const int group = here.group + (step < 0 ? -1 : 1);
        int best = -1;
        for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
            if (targets[i].group != group) continue;
            if (best < 0 || std::abs(targets[i].point.x - here.point.x) < std::abs(targets[best].point.x - here.point.x)) {
                best = i;
            }
        }
        if (best >= 0) to = best;
    } else {
        const int dir = step < 0 ? -1 : 1;
        for (int i = from + dir, moved = 0; i >= 0 && i < static_cast<int>(targets.size()); i += dir) {
            if (targets[i].group != here.group) break;
            to = i;
            if (++moved == std::abs(step)) break;
        }
    }
    m_strKeyFocus = targets[to].id;
    m_bKeysUsed = 1;
    m_bKeyPressArmed = 0;
}

void CVespolView::PressKeyTarget(const std::string& id) {
    const std::vector<KeyTarget> targets = KeyTargets();
    const auto it = std::find_if(targets.begin(), targets.end(), [&](const KeyTarget& t) { return t.id == id; });
    if (it == targets.end()) return;
    // Only a press of the same control can be the second of a double click, as a mouse's second
    // click must come at the same place: the card the cursor falls to when the one under it is
    // taken, or a value's box typed at once after the Enter that picked a wild card, is pressed.
    const bool sameControl = m_strKeyFocus == id;
    m_strKeyFocus = id;
    m_bKeysUsed = 1;
    const LONG now = GetMessageTime();
    if (m_bKeyPressArmed == 1 && sameControl &&
        static_cast<LONG>(now - m_timeKeyPress) < static_cast<LONG>(GetDoubleClickTime())) {
        m_bKeyPressArmed = 0;
        OnLButtonDblClk(MK_LBUTTON, it->point);
        return;
    }
    m_bKeyPressArmed = 1;
    m_timeKeyPress = now;
    OnLButtonDown(MK_LBUTTON, it->point);
}

void CVespolView::OnKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT nFlags) {
    const std::vector<KeyTarget> targets = KeyTargets();
    const int at = KeyFocusIndex(targets);
    if (at < 0) return;
    switch (nChar) {
    case VK_LEFT: return MoveKeyFocus(-1, false);
    case VK_RIGHT: return MoveKeyFocus(1, false);
    case VK_HOME: return MoveKeyFocus(-100, false);
    case VK_END: return MoveKeyFocus(100, false);
    case VK_UP: return MoveKeyFocus(-1, true);
    case VK_DOWN: return MoveKeyFocus(1, true);
    case VK_RETURN:
    case VK_SPACE:
        // A key held down presses once.
        if (nFlags & KF_REPEAT) return;
        return PressKeyTarget(targets[at].id);
    case VK_ESCAPE: m_bWildMinus = 0; return;
    default: return;
    }
}

void CVespolView::OnChar(UINT nChar, UINT /*nRepCnt*/, UINT nFlags) {
    if (nFlags & KF_REPEAT) return;
    const bool onStrip = m_nPhase == kPhaseFirstWild || m_nPhase == kPhaseSecondWild;
    if (nChar == 'c' || nChar == 'C') return platform::Announce(this, SpokenPart("countdown"));
    if (nChar == 't' || nChar == 'T') return platform::Announce(this, SpokenPart("score"));
    if (onStrip && nChar == '-') {
        m_bWildMinus = 1;
        return platform::Announce(this, "minus");
    }
    if (onStrip && nChar >= '1' && nChar <= '9') {
        const int digit = static_cast<int>(nChar - '0');
        const int box = m_bWildMinus == 1 ? 9 + digit : digit;
        m_bWildMinus = 0;
        return PressKeyTarget("box-" + std::to_string(box));
    }
    if (m_nPhase == kPhaseSetup && nChar == '+') return PressKeyTarget("countdown-up");
    if (m_nPhase == kPhaseSetup && nChar == '-') return PressKeyTarget("countdown-down");
}
