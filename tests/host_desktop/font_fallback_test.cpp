// A machine without the faces the board is drawn with: fontconfig sees only DejaVu. Every fixed
// text must still fit its rectangle at its cell height, in a font of about the right size.
#include "platform/afx.h"
#include "platform/font_roles.h"
#include <QFontDatabase>
#include <QStringList>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// This one directory is both the only font source named in the configuration below and the place
// the first test looks for the bold file.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu";

// Before main: the tests' main starts Qt, which reads fontconfig's configuration once.
const bool g_onlyDejaVu = [] {
    // The process id keeps test processes that run at the same time from overwriting each other's
    // configuration and cache.
    const std::string dir = std::filesystem::temp_directory_path() / ("sumbrix-fonts-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string conf = dir + "/fonts.conf";
    if (FILE* f = std::fopen(conf.c_str(), "w")) {
        // The configuration names one font directory and includes no other file, so the system's
        // own directories and aliases stay out of matching.
        std::fprintf(f,
                     "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                     "  <dir>%s</dir>\n  <cachedir>%s/cache</cachedir>\n</fontconfig>\n",
                     kDejaVu, dir.c_str());
        std::fclose(f);
    }
    // The final 1 replaces a value already in the environment. setenv copies the string, so conf
    // may go out of scope afterwards.
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    return true;
}();

TEST(FontFallback, OnlyDejaVuIsThere) {
    ASSERT_TRUE(g_onlyDejaVu);
    // Without this file the later checks would fail for want of any font at all, so the message
    // names the package to install.
    ASSERT_TRUE(std::filesystem::exists(std::string(kDejaVu) + "/DejaVuSans-Bold.ttf")) << "fonts-dejavu-core";
    const QStringList families = QFontDatabase::families();
    EXPECT_FALSE(families.contains("Open Sans")) << families.join(", ").toStdString();
    EXPECT_FALSE(families.contains("Nimbus Mono PS")) << families.join(", ").toStdString();
    EXPECT_TRUE(families.contains("DejaVu Sans")) << families.join(", ").toStdString();
}

TEST(FontFallback, FixedTextsStillFitTheirRectangles) {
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
        {"13050", 20, "Arial Black", 74},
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
        // A positive height asks for the whole cell, not the em, and a width of 0 leaves the glyph
        // proportions to the font.
        font.CreateFont(c.height, 0, 0, 0, FW_MEDIUM, 0, 0, 0, ANSI_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS,
                        PROOF_QUALITY, 0, c.face);
        CFont* old = dc.SelectObject(&font);
        const CSize ext = dc.GetTextExtent(c.text, -1);
        EXPECT_LE(ext.cx, c.width) << c.text;
        // The division is on integers: for a width of 98 the bound is 32, so the text must measure
        // from 33 to 98 pixels.
        EXPECT_GT(ext.cx, c.width / 3) << c.text;   // a font of about the asked size, not a tiny one
        // A substitute face may come out shorter than the cell but not taller. The test with the
        // proper fonts installed demands equality instead.
        EXPECT_LE(ext.cy, c.height) << c.text;
        // The font is destroyed at the end of each pass, so it must be out of the DC by then.
        dc.SelectObject(old);
    }
}

} // namespace
