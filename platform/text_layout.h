// Where DrawText puts each line of its text in the rectangle: single-line alignment and
// word-break wrapping, measured through a callback so the rules stay free of any toolkit.
#pragma once
#include "platform/win_types.h"
#include <functional>
#include <string_view>
#include <vector>

namespace platform {

// The advance width of a run of text in the selected font, in pixels.
using MeasureText = std::function<int(std::string_view)>;

struct TextLine {
    std::string_view text;   // a view into the laid-out string
    int x = 0, y = 0;        // top-left of the line's cell
    int width = 0;           // advance width of `text`
};

struct TextLayout {
    std::vector<TextLine> lines;
    int height = 0;          // what DrawText returns
};

// lineHeight is the font's cell height. DT_VCENTER and DT_BOTTOM apply to DT_SINGLELINE only;
// without DT_SINGLELINE the lines start at the top and break at '\n', and with DT_WORDBREAK also
// at blanks so that each line fits the rectangle's width. A word wider than the rectangle keeps
// a line of its own.
TextLayout LayoutText(std::string_view text, const RECT& rect, UINT format, int lineHeight,
                      const MeasureText& measure);

} // namespace platform
