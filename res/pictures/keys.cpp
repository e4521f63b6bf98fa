// Pictures 152 and 153, the plus and minus keys: a grey raised key in the style of the
// period's push buttons, with a green plus or a red minus.
#include "res/artwork.h"
#include "res/pictures/colours.h"
#include "tools/resgen/shapes.h"

namespace res {
using namespace art;
using namespace colour;

namespace {
constexpr int kSize = 31;
constexpr double kMid = 15.5;   // centre of the face, which spans pixels 2..28

void DrawKey(Painter& p) {
    FillRect(p, 0, 0, kSize, kSize, kBlack);
    FillRect(p, 0, 0, kSize - 1, kSize - 1, kWhite);
    FillRect(p, 1, 1, kSize - 1, kSize - 1, kShade);
    FillRect(p, 1, 1, kSize - 2, kSize - 2, kLight);
    FillRect(p, 2, 2, kSize - 2, kSize - 2, kFace);
}

// A bar centred on the face, drawn with a darker rim one pixel wide.
void Bar(Painter& p, double halfLength, double halfThickness, bool vertical, Rgb rim, Rgb fill, double grow) {
    double hx = (vertical ? halfThickness : halfLength) + grow, hy = (vertical ? halfLength : halfThickness) + grow;
    FillRect(p, kMid - hx, kMid - hy, kMid + hx, kMid + hy, grow > 0 ? rim : fill);
}

void Sign(Painter& p, bool plus, Rgb rim, Rgb fill, Rgb shine) {
    for (double grow : {1.0, 0.0}) {
        Bar(p, 7.5, 2.5, false, rim, fill, grow);
        if (plus) Bar(p, 7.5, 2.5, true, rim, fill, grow);
    }
    // A light line along the top of the horizontal bar, the only highlight on the key face.
    FillRect(p, kMid - 6.5, kMid - 2.5, kMid + (plus ? -2.5 : 6.5), kMid - 1.5, shine);
    if (plus) {
        FillRect(p, kMid + 2.5, kMid - 2.5, kMid + 6.5, kMid - 1.5, shine);
        FillRect(p, kMid - 2.5, kMid - 7.5, kMid + 2.5, kMid - 6.5, shine);
    }
}
} // namespace

void DrawPlusKey(Painter& p, int) {
    DrawKey(p);
    Sign(p, true, rgb(0, 72, 0), rgb(0, 168, 0), rgb(96, 224, 96));
}

void DrawMinusKey(Painter& p, int) {
    DrawKey(p);
    Sign(p, false, rgb(96, 0, 0), kRed, rgb(248, 96, 96));
}

} // namespace res
