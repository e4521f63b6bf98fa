// Picture 150, the game-over card: white with a red rounded border and three lines of large
// blue capitals, "GAME IS OVER.", "TO PLAY AGAIN", "CLICK HERE.", the last word in red.
#include "res/artwork.h"
#include "res/pictures/colours.h"
#include "tools/resgen/shapes.h"
#include "tools/resgen/stroke_text.h"

namespace res {
using namespace art;
using namespace colour;

namespace {
constexpr Rgb kShadow = rgb(200, 204, 228);
} // namespace

void DrawGameOver(Painter& p, int) {
    const double w = p.width(), h = p.height();
    p.fill(Ring(RoundRect(0, 0, w, h, 16), RoundRect(5, 5, w - 5, h - 5, 11)), kRed);
    p.fill(Ring(RoundRect(9, 9, w - 9, h - 9, 8), RoundRect(10.5, 10.5, w - 10.5, h - 10.5, 6.5)), kRed);

    // Each line twice: a soft shadow down and to the right, then the letters.
    const double lineGap = 46, firstLine = h / 2 - lineGap;
    for (int pass = 0; pass < 2; ++pass) {
        const double d = pass == 0 ? 2 : 0;
        TextStyle blue{18, 5, pass == 0 ? kShadow : kBlue, 1.2};
        DrawTextCentred(p, "GAME IS OVER.", w / 2 + d, firstLine + d, blue);
        DrawTextCentred(p, "TO PLAY AGAIN", w / 2 + d, firstLine + lineGap + d, blue);
        // "CLICK " in blue and "HERE." in red, centred together.
        const double total = TextWidth("CLICK HERE.", blue), x = (w - total) / 2 + d;
        const double top = firstLine + 2 * lineGap - (blue.size + blue.weight) / 2 + d;
        DrawText(p, "CLICK", x, top, blue);
        TextStyle red = blue;
        red.colour = pass == 0 ? kShadow : kRed;
        DrawText(p, "HERE.", x + total - TextWidth("HERE.", red), top, red);
    }
}

} // namespace res
