// The face roles of the board and the print-out, and how a CreateFont height becomes pixels.
#include "platform/font_roles.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Arial Black's heavy sans: Open Sans ExtraBold's cell is 1.36 em, giving the 15-px em the
// board's 20-px text cells were drawn with. DejaVu Sans Condensed is the last resort: the plain
// DejaVu Sans Bold is too wide for "SECOND PICK" in its 108 px.
const FontRole kHeavySans{
    "Arial Black", {{"Open Sans", 800}, {"Roboto", 900}, {"DejaVu Sans Condensed", 700}}, 2048.0 / 2789.0, false};
// Courier New Bold: a 64-px cell holds a 55-px em, so "-81" (three 0.6-em advances) fits the
// 100-px result field.
const FontRole kMonoBold{
    "Courier New Bold", {{"Nimbus Mono PS", 700}, {"Liberation Mono", 700}, {"DejaVu Sans Mono", 700}}, 0.855, false};
// A fresh DC's font and any face the game never asks for: a plain sans.
const FontRole kDefault{"default", {{"Liberation Sans", 400}, {"DejaVu Sans", 400}}, 2048.0 / 2288.0, true};

constexpr int kDefaultCell = 16;

} // namespace

const FontRole& FontRoleForFace(std::string_view face) {
    if (SameName(face, "Arial Black")) return kHeavySans;
    if (SameName(face, "Courier New Bold")) return kMonoBold;
    return kDefault;
}

int CellHeightFor(int requestedHeight, const FontRole& role) {
    if (requestedHeight > 0) return requestedHeight;
    if (requestedHeight < 0) return int(std::lround(-requestedHeight / role.emPerCell));
    return kDefaultCell;
}

int EmPixelsFor(int requestedHeight, const FontRole& role) {
    if (requestedHeight < 0) return -requestedHeight;
    return std::max(1, int(std::lround(CellHeightFor(requestedHeight, role) * role.emPerCell)));
}

} // namespace platform
