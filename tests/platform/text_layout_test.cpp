// DrawText's layout rules with a fixed-pitch measure: 10 px per character.
#include "platform/text_layout.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::LayoutText;
using platform::TextLayout;

namespace {

int TenPerChar(std::string_view s) { return int(s.size()) * 10; }

std::vector<std::string> Texts(const TextLayout& l) {
    std::vector<std::string> out;
    for (const auto& line : l.lines) out.emplace_back(line.text);
    return out;
}

TEST(TextLayout, SingleLineCentresBothWays) {
    // A 20-px cell in a 22-px line centres one pixel down; an odd spare pixel goes right.
    TextLayout l = LayoutText("ABCD", RECT{100, 50, 147, 72}, DT_SINGLELINE | DT_VCENTER | DT_CENTER, 20, TenPerChar);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].x, 103);
    EXPECT_EQ(l.lines[0].y, 51);
    EXPECT_EQ(l.lines[0].width, 40);
    EXPECT_EQ(l.height, 21);   // with DT_VCENTER: the offset of the text's bottom
}

TEST(TextLayout, SingleLineWithoutCentreIsLeftAligned) {
    TextLayout l = LayoutText("-81", RECT{10, 357, 110, 488}, DT_SINGLELINE | DT_VCENTER, 64, TenPerChar);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].x, 10);
    EXPECT_EQ(l.lines[0].y, 357 + (131 - 64) / 2);
}

TEST(TextLayout, SingleLineKeepsBlanksAndLineBreaks) {
    TextLayout l = LayoutText("A\nB  ", RECT{0, 0, 100, 20}, DT_SINGLELINE | DT_CENTER, 20, TenPerChar);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].width, 50);
    EXPECT_EQ(l.lines[0].x, 25);
    EXPECT_EQ(l.lines[0].y, 0);
    EXPECT_EQ(l.height, 20);
}

TEST(TextLayout, WordBreakWrapsAtBlanksFromTheTop) {
    // 100 px holds 10 characters: breaks fall at the last blank that lets a line fit, the
    // blanks at a break are dropped, and each line is centred on its own.
    TextLayout l = LayoutText("THIS GAME WILL NOT RUN AT ALL", RECT{0, 5, 100, 300}, DT_CENTER | DT_WORDBREAK | DT_VCENTER,
                              64, TenPerChar);
    EXPECT_EQ(Texts(l), (std::vector<std::string>{"THIS GAME", "WILL NOT", "RUN AT ALL"}));
    EXPECT_EQ(l.lines[0].x, 5);
    EXPECT_EQ(l.lines[1].x, 10);
    EXPECT_EQ(l.lines[2].x, 0);
    EXPECT_EQ(l.lines[0].y, 5);   // DT_VCENTER does nothing without DT_SINGLELINE
    EXPECT_EQ(l.lines[1].y, 69);
    EXPECT_EQ(l.lines[2].y, 133);
    EXPECT_EQ(l.height, 192);
}

TEST(TextLayout, WordBreakEdgeCases) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOP XY", {"ABCDEFGHIJKLMNOP", "XY"}},   // a word wider than the box keeps its own line
        {"AB   CD", {"AB   CD"}},                             // blanks inside a fitting line stay
        {"ABCDEFGH   IJ", {"ABCDEFGH", "IJ"}},                 // all blanks at a break go
        {"ABCDEFGHIJ ", {"ABCDEFGHIJ"}},                       // a trailing blank does not count
        {"  AB", {"  AB"}},                                    // leading blanks of the text stay
        {"AB\r\nCD\n\nEF", {"AB", "CD", "", "EF"}},            // explicit line ends, blank line kept
        {"ABCDEFGHIJ", {"ABCDEFGHIJ"}},                        // exactly the width fits
    };
    for (const Case& c : cases) {
        TextLayout l = LayoutText(c.text, RECT{0, 0, 100, 100}, DT_WORDBREAK, 10, TenPerChar);
        EXPECT_EQ(Texts(l), c.lines) << c.text;
    }
}

TEST(TextLayout, LineBreaksWithoutWordBreakDoNotWrap) {
    TextLayout l = LayoutText("ABCDEFGHIJKLMNOP\nQ", RECT{0, 0, 50, 100}, DT_RIGHT, 10, TenPerChar);
    EXPECT_EQ(Texts(l), (std::vector<std::string>{"ABCDEFGHIJKLMNOP", "Q"}));
    EXPECT_EQ(l.lines[0].x, 50 - 160);
    EXPECT_EQ(l.lines[1].x, 40);
}

TEST(TextLayout, EmptyTextHasNoLines) {
    TextLayout l = LayoutText("", RECT{0, 0, 100, 100}, DT_WORDBREAK | DT_CENTER, 10, TenPerChar);
    EXPECT_TRUE(l.lines.empty());
    EXPECT_EQ(l.height, 0);
}

} // namespace
