// Picture 150, the game-over card: white with a red rounded border and three lines of large
// blue capitals, "GAME IS OVER.", "TO PLAY AGAIN", "CLICK HERE.", the last word in red.
#include "res/artwork.h"
#include "res/pictures/colours.h"
#include "tools/resgen/shapes.h"
#include "tools/resgen/stroke_text.h"

namespace res {
using namespace art;
using namespace colour;

void DrawGameOver(Painter& p, int) {
    const double w = p.width(), h = p.height();
    p.fill(Ring(RoundRect(0, 0, w, h, 16), RoundRect(5, 5, w - 5, h - 5, 11)), kRed);
    p.fill(Ring(RoundRect(9, 9, w - 9, h - 9, 8), RoundRect(10.5, 10.5, w - 10.5, h - 10.5, 6.5)), kRed);

    TextStyle blue{20, 4.5, kBlue, 1.3};
    const double lineGap = 48, firstLine = h / 2 - lineGap;
    DrawTextCentred(p, "GAME IS OVER.", w / 2, firstLine, blue);
    DrawTextCentred(p, "TO PLAY AGAIN", w / 2, firstLine + lineGap, blue);
    // "CLICK " in blue and "HERE." in red, centred together.
    const double total = TextWidth("CLICK HERE.", blue), x = (w - total) / 2;
    const double top = firstLine + 2 * lineGap - (blue.size + blue.weight) / 2;
    DrawText(p, "CLICK", x, top, blue);
    TextStyle red = blue;
    red.colour = kRed;
    DrawText(p, "HERE.", x + total - TextWidth("HERE.", red), top, red);
}

} // namespace res
