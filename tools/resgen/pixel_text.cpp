/*
 * Text becomes one path of unit squares, one for each '#' in the glyph rows, filled in a single
 * call. Measuring and drawing share the glyph lookup and the advance of glyph width plus one, so
 * they agree, and a character the font lacks throws from both.
 */
#include "tools/resgen/pixel_text.h"

#include "res/fonts/pixel_font.h"
#include "tools/resgen/shapes.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace art {
namespace {
constexpr int kCapRows = 9;

const res::PixelGlyph& Glyph(char c) {
    for (const auto& g : res::kPixelFont)
        if (g.ch == c) return g;
    throw std::runtime_error(std::string("no pixel glyph for '") + c + "'");
}

int Rows(const res::PixelGlyph& g) {
    // A null row ends a glyph of fewer than nine rows.
    int n = 0;
    while (n < kCapRows && g.rows[n]) ++n;
    return n;
}

int Width(const res::PixelGlyph& g) { return int(std::strlen(g.rows[0])); }
} // namespace

int PixelTextWidth(std::string_view text) {
    int w = 0;
    for (char c : text) w += Width(Glyph(c)) + 1;
    // Drops the blank column after the last letter: widths 5 and 3 give 6 + 4 - 1 = 9.
    return text.empty() ? 0 : w - 1;
}

void DrawPixelText(Painter& p, std::string_view text, int x, int top, Rgb colour) {
    Path ink;
    for (char c : text) {
        const res::PixelGlyph& g = Glyph(c);
        // Seven rows give a drop of 2.
        int rows = Rows(g), drop = kCapRows - rows;   // short glyphs sit on the baseline
        for (int r = 0; r < rows; ++r)
            for (int col = 0; g.rows[r][col]; ++col)
                if (g.rows[r][col] == '#') ink.add(Rect(x + col, top + drop + r, x + col + 1, top + drop + r + 1));
        x += Width(g) + 1;
    }
    p.fill(ink, colour);
}

} // namespace art
