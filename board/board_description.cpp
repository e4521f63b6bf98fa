// What a screen reader is told of the board: the state of the game in a sentence, the parts in
// reading order, each with the words the board shows there (read off the picture, so that it
// says what is seen and nothing sooner), the cards and controls a key can reach, and the prompt
// line, what to do next, last. The live parts are said when they change: the game's state, the
// picks, the wheel, the result, the score, the prompt; the count down only when it starts and
// runs out.
#include "game/vespol_view.h"

#include <algorithm>
#include <cstdlib>

namespace {
using platform::AccessiblePart;
using platform::AccessibleRole;

const char* const kSmallNumbers[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

// A number as it is said: -9 to 9 in words ("minus six"), others in digits ("minus 12", "400").
std::string Spoken(int n) {
    const int magnitude = std::abs(n);
    const std::string digits = magnitude <= 9 ? kSmallNumbers[magnitude] : std::to_string(magnitude);
    return n < 0 ? "minus " + digits : digits;
}

// The board's digits ("0400", "-6") as they are said; other text as it stands.
std::string SpokenText(const std::string& shown) {
    if (shown.empty()) return shown;
    char* end = nullptr;
    const long n = std::strtol(shown.c_str(), &end, 10);
    return *end == '\0' ? Spoken(static_cast<int>(n)) : shown;
}

std::string ButtonName(const std::string& id) {
    if (id == "countdown-down") return "Count Down minus";
    if (id == "countdown-up") return "Count Down plus";
    if (id == "wheel-slower") return "Wheel speed minus";
    if (id == "wheel-faster") return "Wheel speed plus";
    return id;
}
} // namespace

// A part's words for a key that asks for it: "Count Down: 321".
std::string CVespolView::SpokenPart(const char* id) const {
    if (std::string(id) == "countdown") return "Count Down: " + SpokenText(platform::TextShownIn(this, m_rcCountdownText));
    return "Total Score: " + SpokenText(platform::TextShownIn(this, m_rcScoreText));
}

bool CVespolView::DescribeForAccessibility(platform::AccessibleDescription& out) const {
    out.name = "Sumbrix";
    const auto shown = [&](const RECT& r) { return platform::TextShownIn(this, r); };
    const auto add = [&](const char* id, AccessibleRole role, const char* name, std::string value, const RECT& r,
                         bool live) {
        out.parts.push_back(AccessiblePart{id, role, name, std::move(value), r, live, false});
    };
    if (m_bBadResolution == 1) {
        add("game", AccessibleRole::Status, "", shown(m_rcClient), m_rcClient, true);
        return true;
    }
    const std::vector<KeyTarget> targets = KeyTargets();
    const int focus = KeyFocusIndex(targets);
    const auto addTargets = [&](auto wanted) {
        int cards = 0, card = 0;
        for (const KeyTarget& t : targets) cards += t.id.rfind("card-", 0) == 0;
        for (const KeyTarget& t : targets) {
            if (!wanted(t)) continue;
            AccessiblePart part{t.id, AccessibleRole::Button, ButtonName(t.id), "", t.rect, false, true};
            if (t.id.rfind("card-", 0) == 0) {
                part.role = AccessibleRole::Card;
                part.name = "Card " + std::to_string(++card) + " of " + std::to_string(cards);
                part.value = "face down";
            } else if (t.id.rfind("box-", 0) == 0) {
                const int box = std::atoi(t.id.c_str() + 4);
                part.name = Spoken(box <= 9 ? box : 9 - box);
            }
            out.parts.push_back(std::move(part));
        }
    };
    const auto isCard = [](const KeyTarget& t) { return t.id.rfind("card-", 0) == 0; };
    const bool setup = m_nPhase == kPhaseSetup;

    // The state of the game, said whenever it changes.
    std::string state;
    const bool fullRow = std::count(m_bSlotFull, m_bSlotFull + 40, 1) == 40;
    if (m_nPhase == kPhaseGameOver) {
        state = "Game over. Total score " + Spoken(m_nTotalScore) + ". Press Enter for a new game.";
    } else if (m_nPhase == kPhaseHandComplete && (m_bSetEnded == 1 || (m_nHandInSet == 6 && fullRow))) {
        state = "Set complete: the row is full again.";
    } else if (!setup) {
        state = "Hand " + std::to_string(m_nHandInSet + 1) + " of 7.";
    }

    // The game's state first; the prompt, what to do next, last.
    add("game", AccessibleRole::Status, "", state, m_rcClient, true);
    if (m_nPhase == kPhaseGameOver || (setup && m_bControlsShown == 0)) out.parts.back().pressable = true;

    // The panels above the row.
    std::string countdown = SpokenText(shown(m_rcCountdownText));
    add("countdown", AccessibleRole::Text, "Count Down", countdown, m_rcCountdownText, setup);
    addTargets([](const KeyTarget& t) { return t.id.rfind("countdown-", 0) == 0; });
    std::string clock;
    if (m_bTimeUp == 1) clock = "run out";
    else if (m_bTimerRunning == 1) clock = "started from " + Spoken(m_nCountdownStart);
    add("countdown-state", AccessibleRole::Status, "Count Down", clock, m_rcCountdownPanel, true);
    add("score", AccessibleRole::Text, "Total Score", SpokenText(shown(m_rcScoreText)), m_rcScoreText, true);
    add("top-line", AccessibleRole::Text, "", shown(m_rcTopLine), m_rcTopLine, false);

    // The row, its value strip, and the lines under it.
    addTargets(isCard);
    addTargets([](const KeyTarget& t) { return t.id.rfind("box-", 0) == 0; });
    // A wild card's message takes the second hint's line and runs on into the prompt's.
    const bool wild = m_nPhase == kPhaseFirstWild || m_nPhase == kPhaseSecondWild;
    const RECT hints{m_rcHintLine.left, m_rcHintLine.top, m_rcHintLine.right,
                     wild ? m_rcHintLine.bottom : m_rcMessageLine.bottom};
    add("hints", AccessibleRole::Text, "", shown(hints), hints, false);

    // The hand: the picks, the wheel and its operation, the result.
    const bool firstShown = shown(m_rcFirstLabel) == "FIRST PICK";
    const bool secondShown = shown(m_rcSecondLabel) == "SECOND PICK";
    const std::string firstValue = shown(m_rcFirstValue), secondValue = shown(m_rcSecondValue);
    add("first-card", AccessibleRole::Picture, "First card",
        firstShown ? (firstValue.empty() ? "wild card, choose its value" : SpokenText(firstValue)) : "",
        m_rcFirstCard, true);
    std::string wheel;
    const std::string operation = shown(m_rcOperation);
    if (setup) wheel = "speed " + std::to_string((330 - m_nWheelSpeed) / 10) + " of 32";
    else if (m_nPhase == kPhaseSecondPick && operation.empty()) wheel = "turning";
    else wheel = operation;
    add("wheel", AccessibleRole::Picture, "Wheel", wheel, m_rcWheel, true);
    addTargets([](const KeyTarget& t) { return t.id.rfind("wheel-", 0) == 0; });
    add("second-card", AccessibleRole::Picture, "Second card",
        secondShown ? (secondValue.empty() ? "wild card, choose its value" : SpokenText(secondValue)) : "",
        m_rcSecondCard, true);
    add("result", AccessibleRole::Text, "Result", SpokenText(shown(m_rcResult)), m_rcResult, true);

    const RECT prompt{m_rcPromptLine.left, wild ? m_rcMessageLine.top : m_rcPromptLine.top, m_rcPromptLine.right,
                      m_rcPromptLine.bottom};
    add("prompt", AccessibleRole::Text, "", shown(prompt), prompt, true);

    if (focus >= 0) out.focus = targets[focus].id == "board" ? "game" : targets[focus].id;
    out.showFocus = m_bKeysUsed == 1;
    return true;
}
