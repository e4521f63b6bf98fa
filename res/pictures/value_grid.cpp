// Picture 148, the grid of every value a hand can produce (the sums and products of two
// values from -9..-1 and 1..9): 0 and the positive values in black on the upper two rows,
// the negative values in red on the lower two. The game keeps it but never shows it.
#include "res/artwork.h"
#include "res/pictures/colours.h"
#include "tools/resgen/shapes.h"
#include "tools/resgen/stroke_text.h"

#include <set>
#include <string>
#include <vector>

namespace res {
using namespace art;
using namespace colour;

namespace {
// 0 and the positive values rising, or the negative values falling from -1.
std::vector<int> HandValues(bool negative) {
    std::set<int> all;
    for (int a = -9; a <= 9; ++a)
        for (int b = -9; b <= 9; ++b)
            if (a != 0 && b != 0) { all.insert(a + b); all.insert(a * b); }
    std::vector<int> out;
    if (negative) {
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (*it < 0) out.push_back(*it);
    } else {
        for (int v : all)
            if (v >= 0) out.push_back(v);
    }
    return out;
}
} // namespace

void DrawValueGrid(Painter& p, int) {
    constexpr int kCols = 20, kRows = 4, kPitchX = 34, kPitchY = 33, kLine = 2;
    const int left = (p.width() - (kCols * kPitchX + kLine)) / 2, top = 0;
    FillRect(p, left, top, left + kCols * kPitchX + kLine, top + kRows * kPitchY + kLine, kGreen);
    std::vector<int> positive = HandValues(false), negative = HandValues(true);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            double x0 = left + c * kPitchX + kLine, y0 = top + r * kPitchY + kLine;
            double x1 = x0 + kPitchX - kLine, y1 = y0 + kPitchY - kLine;
            const std::vector<int>& row = r < 2 ? positive : negative;
            size_t i = size_t((r % 2) * kCols + c);
            FillRect(p, x0, y0, x1, y1, i < row.size() ? kWhite : kPink);
            if (i >= row.size()) continue;
            TextStyle style{9, 2, row[i] < 0 ? kRed : kBlack, 1.6, true};
            DrawTextCentred(p, std::to_string(row[i]), (x0 + x1) / 2.0, (y0 + y1) / 2.0, style);
        }
    }
}

} // namespace res
