// The instruction text: 42 lines, read only on paper (Ctrl+P on the set-up screen). The lines
// that speak of PASS and DOUBLE describe buttons the game no longer has; they are kept as
// written. Lines 37 to 41 are the maker's notice.
#include "game/vespol_view.h"

namespace {
// OnPrint puts entry i at 2 * (i + 4) line units from the top, so entry 0 stands at 8 and entry 41
// at 90, the height it tests the page against. Entry 0 is also measured to centre the block, and
// all the lines start at its left edge: changing its length shifts the whole text sideways.
// TextOut does not wrap, so each entry has to fit the page width by itself. An entry of one space
// keeps a blank line's place between paragraphs.
constexpr const char* kInstructions[42] = {
    "Sumbrix is a game of sums and products, played with a deck of numbered cards.",
    "Your aim is to build the highest score you can before the time is up. The deck",
    "has 40 cards. There are two cards of each value. The values go from -9 to -1",
    "and from 1 to 9. There are also four wild cards. A hand entails picking two",
    "cards which are added or multiplied. The result is added to your total score.",
    "Seven hands make a set. At the end of each set, the deck is reshuffled. A",
    "timer stops the game at the end of the hand being played. The faster you act,",
    "the more hands you play and the higher your score can climb. Watch out for the",
    "red cards, though: their values are negative, and a negative result is taken",
    "off your total score. The whole game is played with the left mouse button.",
    " ",
    "You pick a card by clicking on it -- this is your 'First Pick'. If this is",
    "a wild card, you can give it any value between -9 and +9 and you do this by",
    "clicking on one of the 18 boxes directly under the card deck. As soon as",
    "your first pick is displayed, a wheel with + (plus) and x (times) symbols",
    "starts to spin. When it stops you will see the operation (plus or times) that",
    "will be performed on your cards. While the wheel is spinning, the timer stops.",
    " ",
    "After the wheel stops you must pick your second card. If this is a wild card,",
    "you get to choose its value as explained before. Once the second card is",
    "displayed, the operation (plus or times) is performed and the result is added",
    "to your total score which appears near the top right corner of your screen.",
    "At this point you can play the next hand.",
    " ",
    "There are two more buttons on the screen, PASS and DOUBLE, and each works only",
    "once per set. If you click on PASS, the current hand is discarded and is not",
    "counted. If you click on DOUBLE, the result from the hand is added twice to",
    "your total score. These buttons are operational immediately after you pick",
    "your second card, until you start the next hand. Use PASS to throw away a hand",
    "with a bad result and DOUBLE to make the most of a good one. Once used, a",
    "button stays out of play until the deck is reshuffled for the next set.",
    " ",
    "You can adjust the speed of the wheel as well as the initial countdown value",
    "by clicking on their respective + and - buttons when they are visible. The",
    "countdown value determines the game duration. When a game ends, you can start",
    "the next one immediately.",
    " ",
    "Sumbrix was written in 1998. We hope you enjoy playing it as much as we",
    "enjoyed making it. You may give copies of this game to your friends, as long",
    "as you give the whole game, unchanged, and charge nothing for it. This game is",
    "provided as it is, without a warranty of any kind.",
    "Sumbrix  Version D509. Good luck, and have fun!",
};
} // namespace

// Fills the view's own strings, which OnPrint measures and writes out, so it has to run before the
// page is printed. It reads nothing but the table: a second call leaves the same text.
void CVespolView::SetInstructions() {
    // The 42 here is also the table's bound and the count of OnPrint's loop, so the three change
    // together. A 43rd line would print at 2 * (42 + 4) = 92 units, beyond the 90 that OnPrint
    // allows for; a table with fewer texts than its bound would end in null pointers.
    for (int i = 0; i < 42; ++i) m_strInstructions[i] = kInstructions[i];
}
