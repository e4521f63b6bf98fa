// DrawText's layout rules in plain C++; the DC draws the lines this computes.
#include "platform/text_layout.h"

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimTrailingBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

int AlignX(const RECT& rect, UINT format, int width) {
    if (format & DT_CENTER) return rect.left + (rect.right - rect.left - width) / 2;
    if (format & DT_RIGHT) return rect.right - width;
    return rect.left;
}

// Splits one paragraph (no '\n') into lines that fit `maxWidth`, breaking at blanks; the
// blanks at a break are dropped, leading blanks of the paragraph are kept.
std::vector<std::string_view> WrapParagraph(std::string_view para, int maxWidth, const MeasureText& measure) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t fitEnd = std::string_view::npos;   // end of the longest run of words that fits
        size_t pos = start;
        while (pos < para.size() && IsBlank(para[pos])) ++pos;   // leading blanks of this line
        while (pos < para.size()) {
            size_t wordEnd = pos;
            while (wordEnd < para.size() && !IsBlank(para[wordEnd])) ++wordEnd;
            if (fitEnd != std::string_view::npos && measure(para.substr(start, wordEnd - start)) > maxWidth) break;
            fitEnd = wordEnd;
            pos = wordEnd;
            while (pos < para.size() && IsBlank(para[pos])) ++pos;
        }
        if (fitEnd == std::string_view::npos) fitEnd = para.size();   // nothing but blanks
        out.push_back(para.substr(start, fitEnd - start));
        if (pos >= para.size()) break;
        start = pos;
    }
    return out;
}

std::vector<std::string_view> SplitLines(std::string_view text, const RECT& rect, UINT format,
                                         const MeasureText& measure) {
    if (format & DT_SINGLELINE) return {text};
    std::vector<std::string_view> lines;
    while (true) {
        size_t nl = text.find('\n');
        std::string_view para = text.substr(0, nl);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (format & DT_WORDBREAK) {
            for (std::string_view l : WrapParagraph(para, rect.right - rect.left, measure)) lines.push_back(l);
        } else {
            lines.push_back(para);
        }
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

} // namespace

TextLayout LayoutText(std::string_view text, const RECT& rect, UINT format, int lineHeight,
                      const MeasureText& measure) {
    TextLayout layout;
    if (text.empty()) return layout;
    int y = rect.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = rect.top + (rect.bottom - rect.top - lineHeight) / 2;
        else if (format & DT_BOTTOM) y = rect.bottom - lineHeight;
    }
    bool wrapped = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    for (std::string_view line : SplitLines(text, rect, format, measure)) {
        if (wrapped) line = TrimTrailingBlanks(line);   // a wrapped line ends at its last word
        int width = measure(line);
        layout.lines.push_back({line, AlignX(rect, format, width), y, width});
        y += lineHeight;
    }
    // The text's height; with DT_VCENTER or DT_BOTTOM, the offset of its bottom from the top.
    layout.height = y - rect.top;
    return layout;
}

} // namespace platform
