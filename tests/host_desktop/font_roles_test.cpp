// Face names resolve to the installed fonts of their role, at the size the board was drawn with,
// and every fixed text of the board fits its rectangle.
#include "hosts/desktop/qt_dc_fonts.h"
#include "platform/dc.h"
#include "platform/font_roles.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using platform::FontSpec;
using platform::ResolveFont;

namespace {

// Fields not set here keep FontSpec's defaults. The default weight is the one the fixed texts pass
// to CreateFont.
FontSpec FontRequest(int height, const char* face, int weight = FW_MEDIUM) {
    FontSpec s;
    s.height = height;
    s.weight = weight;
    s.face = face;
    return s;
}

TEST(FontRoles, CellHeightToEm) {
    const platform::FontRole& heavy = platform::FontRoleForFace("Arial Black");
    const platform::FontRole& mono = platform::FontRoleForFace("Courier New Bold");
    // Cell to em is rounded, not cut off: one factor near 0.73 turns 20 into 14.6, so 15, and 108
    // into about 79. Cutting off would need at least 0.75 to reach 15, and that would make 108
    // into 81.
    EXPECT_EQ(platform::EmPixelsFor(20, heavy), 15);
    EXPECT_EQ(platform::CellHeightFor(20, heavy), 20);
    EXPECT_EQ(platform::EmPixelsFor(64, mono), 55);
    EXPECT_EQ(platform::EmPixelsFor(-30, mono), 30);   // a negative height is the em itself
    // This is the way back from the 64 to 55 conversion above: an em of 55 needs a cell of 64.
    EXPECT_EQ(platform::CellHeightFor(-55, mono), 64);
    // Height 0 asks for a default size, here a cell of 16.
    EXPECT_EQ(platform::CellHeightFor(0, heavy), 16);
    // The print-out's cell, e.g. 9/5 of a 60-px column unit, scales the same way.
    EXPECT_EQ(platform::EmPixelsFor(108, heavy), 79);
}

TEST(FontRoles, FacesResolveToTheirRoleNotToFontconfigAliases) {
    struct Case {
        FontSpec request;
        const char* family;
        const char* style;
        int pixelSize;
    };
    // The heavy and mono faces get their role's own style although the request says FW_MEDIUM, and
    // the face name matches in either case. For the last two rows the requested weight decides
    // between Regular and Bold, and an empty face name lands in the same family as MS Sans Serif.
    const Case cases[] = {
        {FontRequest(20, "Arial Black"), "Open Sans", "Extrabold", 15},
        {FontRequest(20, "ARIAL BLACK"), "Open Sans", "Extrabold", 15},
        {FontRequest(64, "Courier New Bold"), "Nimbus Mono PS", "Bold", 55},
        {FontRequest(16, "MS Sans Serif", FW_NORMAL), "Liberation Sans", "Regular", 14},
        {FontRequest(16, "", FW_BOLD), "Liberation Sans", "Bold", 14},
    };
    for (const Case& c : cases) {
        const platform::ResolvedFont& f = ResolveFont(c.request);
        // QFontInfo reports the font Qt actually matched, while QFont would only repeat the family
        // asked for and hide a substitution.
        QFontInfo info(f.font);
        // Qt names a family that several foundries ship "Family [foundry]".
        EXPECT_EQ(info.family().section(" [", 0, 0).toStdString(), c.family) << c.request.face;
        EXPECT_EQ(info.styleName().toStdString(), c.style) << c.request.face;
        EXPECT_EQ(f.font.pixelSize(), c.pixelSize) << c.request.face;
        EXPECT_EQ(f.cellHeight, c.request.height) << c.request.face;
        // The baseline lies strictly in the lower half of the cell: for a height of 20, from 11 to
        // 19.
        EXPECT_GT(f.baseline, c.request.height / 2);
        EXPECT_LT(f.baseline, c.request.height);
    }
}

TEST(FontRoles, FirstInstalledCandidateWins) {
    // The first family is not installed, so the second must be taken together with its own weight:
    // 900 shows up as the style Black, whatever weight the request carries.
    platform::FontRole role{"test", {{"No Such Family Anywhere", 800}, {"Roboto", 900}}, 0.75, false};
    platform::ResolvedFont f = platform::ResolveFontOfRole(role, FontRequest(20, "whatever"));
    EXPECT_EQ(f.family.toStdString(), "Roboto");
    EXPECT_EQ(QFontInfo(f.font).styleName().toStdString(), "Black");
}

TEST(FontRoles, FixedTextsFitTheirRectangles) {
    struct Case {
        const char* text;
        int height;
        const char* face;
        int width;
    };
    const Case cases[] = {
        {"FIRST PICK", 20, "Arial Black", 98},
        {"SECOND PICK", 20, "Arial Black", 108},
        {"0000", 20, "Arial Black", 74},
        {"SET COUNTDOWN VALUE.   TO PRINT INSTRUCTIONS, PRESS CTL + P", 20, "Arial Black", 723},
        {"ADJUST WHEEL SPEED OR PICK A CARD BY CLICKING ON IT", 20, "Arial Black", 723},
        {"CONGRATULATIONS! YOU GOT A WILD CARD. SELECT A VALUE FROM", 20, "Arial Black", 723},
        {"ONE OF THE BOXES ABOVE BY CLICKING ON IT NOW", 20, "Arial Black", 723},
        {"PICK A SECOND CARD BY CLICKING ON IT", 20, "Arial Black", 723},
        {"CARDS WITH BLACK NUMBERS ARE POSITIVE", 20, "Arial Black", 723},
        {"-81", 64, "Courier New Bold", 100},
        {"-18", 64, "Courier New Bold", 100},
        {"-9", 64, "Courier New Bold", 69},
        {"TIMES", 64, "Courier New Bold", 217},
    };
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    for (const Case& c : cases) {
        CFont font;
        font.CreateFont(c.height, 0, 0, 0, FW_MEDIUM, 0, 0, 0, ANSI_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS,
                        PROOF_QUALITY, 0, c.face);
        CFont* old = dc.SelectObject(&font);
        CSize ext = dc.GetTextExtent(c.text, -1);
        EXPECT_LE(ext.cx, c.width) << c.text;
        EXPECT_GT(ext.cx, c.width / 3) << c.text;   // and is measured in the big font, not a fallback
        // With the intended fonts the line must fill the cell exactly, since a mere fit would let
        // a wrong em size through.
        EXPECT_EQ(ext.cy, c.height) << c.text;
        // The old font goes back before this pass's CFont is destroyed.
        dc.SelectObject(old);
    }
}

} // namespace
