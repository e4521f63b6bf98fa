// The headless host and the desktop's draw the same board: the same scenes played on both, at
// render scales 1 and 2, give byte-equal pixels everywhere outside the ink of text runs (each
// host rasterises text with its own font engine). With SUMBRIX_SIDE_BY_SIDE_DIR set, each
// scene's two pictures are written there as PNGs, to look at side by side.
#include "app/vespol_app.h"
#include "game/vespol_view.h"
#include "harness/game_fixture.h"
#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/qt_view_widget.h"
#include "hosts/headless/headless_host.h"
#include "platform/crt.h"
#include "platform/emulated_screen.h"
#include "platform/framebuffer.h"
#include "platform/text_renderer.h"
#include <QImage>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace hosts_agree {

// Empty pixels mean that nothing could be captured. Pixels are packed row after row without
// padding, so pixel (x, y) is at y * width + x. Inks need x and y divided by scale before they can
// be compared with pixel positions.
struct Picture {
    int width = 0, height = 0, scale = 1;   // device pixels
    std::vector<uint32_t> pixels;
    std::vector<RECT> inks;                 // logical
};

// Takes a full copy, because the view and its framebuffer are gone by the time the two pictures
// are compared.
Picture Capture(const CWnd* view) {
    Picture p;
    const platform::Framebuffer* fb = platform::FramebufferOf(view);
    if (!fb || fb->Empty()) return p;
    const platform::ConstPixelRows rows = fb->Rows();
    p.width = rows.width;
    p.height = rows.height;
    p.scale = fb->Scale();
    // A row in the framebuffer is stride pixels apart from the next, which may be more than width,
    // so each row is copied on its own and the padding is dropped.
    for (int y = 0; y < rows.height; ++y)
        p.pixels.insert(p.pixels.end(), rows.pixels + size_t(y) * size_t(rows.stride),
                        rows.pixels + size_t(y) * size_t(rows.stride) + size_t(rows.width));
    p.inks = fb->TextInks();
    return p;
}

// A scene: the deal's script, then presses on deck slots, as the player makes them.
struct Scene {
    const char* name;
    int operation;              // the deal's operation (1: TIMES)
    std::vector<int> clicks;    // deck slots clicked in turn
};

// Slots are 16 logical pixels apart, and the point lies 3 pixels into its slot: slot 4 is pressed
// at m_nDeckLeft + 67.
CPoint SlotPoint(const CVespolView& view, int k) { return CPoint(view.m_nDeckLeft + 16 * k + 3, view.m_nDeckTop + 60); }

// The calls scripting 0 must come before the one with the operation. Both hosts get the same
// script, without which their deals could differ and the pictures could not be compared.
void ScriptDeal(int operation) {
    for (int i = 0; i < 40; ++i) platform::ScriptRand({0});
    platform::ScriptRand({operation});
}

// Plays a scene with `press` on the host installed; the fixture's clock drives both.
Picture Play(const Scene& scene, CWinApp& app, GameFixture& fixture, const std::function<void(CView*, CPoint)>& press) {
    // dynamic_cast gives null for a null pointer too, so a missing main window, a frame of another
    // type or a missing view all end in an empty Picture.
    auto* frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
    auto* view = frame ? dynamic_cast<CVespolView*>(frame->GetActiveView()) : nullptr;
    if (!view) return {};
    ScriptDeal(scene.operation);
    for (int k : scene.clicks) {
        press(view, SlotPoint(*view, k));
        // Each press is played out before the next, so both hosts take it from the same settled
        // state.
        fixture.RunUntilIdle();
    }
    // Numbers a scene did not use up must not leak into the next play. The set-up scene, with no
    // clicks, goes straight from scripting to here.
    platform::ClearRandScript();
    return Capture(view);
}

constexpr SIZE kClient{1020, 700};

// Switches the process to the headless host for one scene and puts the desktop host back before
// returning, because OnDesktop and other tests count on finding it installed. The scale is also
// reset to 1.
Picture OnHeadless(const Scene& scene, int scale) {
    platform::headless::Install();
    platform::headless::SetRenderScale(scale);
    CVespolApp app;
    GameFixture fixture;
    // This must stay the same as in OnDesktop, or timed steps of the game could run differently on
    // the two hosts.
    fixture.Clock().advancePerReadMs = 250;
    // The emulated screen has to be set before InitInstance, which creates the window that is
    // sized from it.
    platform::SetEmulatedScreen(platform::ScreenForClient(kClient));
    Picture picture;
    if (app.InitInstance()) {
        fixture.RunUntilIdle();
        picture = Play(scene, app, fixture, [](CView* view, CPoint p) { platform::headless::Press(view, POINT{p.x, p.y}); });
    }
    // The window is destroyed while the host it was made under is still installed. This also
    // covers an InitInstance that failed after creating the window.
    if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
    platform::headless::SetRenderScale(1);
    platform::InstallDesktopHost();
    return picture;
}

Picture OnDesktop(const Scene& scene, int scale) {
    CVespolApp app;   // outlives the fixture, which destroys its windows
    GameFixture fixture;
    fixture.Clock().advancePerReadMs = 250;
    if (!fixture.Start(app, kClient)) return {};
    if (scale != 1) {
        // The window starts at scale 1, so a larger scale needs a new framebuffer size, 2040 by
        // 1400 at scale 2, and a repaint to fill it before the scene begins.
        platform::ViewWidgetOf(fixture.View())->PrepareRenderScale(kClient.cx * scale, kClient.cy * scale);
        fixture.Repaint();
    }
    return Play(scene, app, fixture, [&](CView*, CPoint p) { fixture.QueuePress(p.x, p.y); });
}

// Integer division maps device pixels to logical ones: at scale 2, columns 40 and 41 are both
// logical 20. Ink of either picture counts, since one engine's glyphs may reach where the other's
// do not. The scale of a serves for both, which the caller has checked to be equal.
bool InText(const Picture& a, const Picture& b, int x, int y) {
    const int lx = x / a.scale, ly = y / a.scale;
    for (const Picture* p : {&a, &b})
        for (const RECT& r : p->inks)
            if (lx >= r.left && lx < r.right && ly >= r.top && ly < r.bottom) return true;
    return false;
}

// QImage uses the pixels in place without copying them, so p must outlive the save. Packed rows
// make the line length width * 4 bytes.
void Save(const Picture& p, const std::string& file) {
    QImage(reinterpret_cast<const uchar*>(p.pixels.data()), p.width, p.height, p.width * 4, QImage::Format_RGB32)
        .save(QString::fromStdString(file));
}

class HostsAgree : public ::testing::TestWithParam<std::tuple<Scene, int>> {};

TEST_P(HostsAgree, OutsideTextTheBoardsAreByteEqual) {
    const auto& [scene, scale] = GetParam();
    // The order matters: OnHeadless leaves the desktop host installed for OnDesktop.
    const Picture headless = OnHeadless(scene, scale);
    const Picture desktop = OnDesktop(scene, scale);
    ASSERT_FALSE(headless.pixels.empty());
    // Equal sizes are asserted before the loop because one index, computed from the headless
    // width, reads both pixel arrays.
    ASSERT_EQ(headless.width, desktop.width);
    ASSERT_EQ(headless.height, desktop.height);
    ASSERT_EQ(headless.scale, scale);
    ASSERT_EQ(desktop.scale, scale);
    EXPECT_FALSE(headless.inks.empty()) << "the board shows text";
    int outside = 0, inside = 0;
    std::string first;
    for (int y = 0; y < headless.height; ++y) {
        for (int x = 0; x < headless.width; ++x) {
            const size_t i = size_t(y) * size_t(headless.width) + size_t(x);
            if (headless.pixels[i] == desktop.pixels[i]) continue;
            if (InText(headless, desktop, x, y)) {
                // Differences inside text are only counted and printed; they do not fail the test.
                ++inside;
            } else if (outside++ == 0) {
                first = std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    EXPECT_EQ(outside, 0) << "device pixels differing outside text, the first at " << first;
    std::printf("%s at %dx: %d device pixels differ, all inside text runs' ink\n", scene.name, scale, inside);
    if (const char* dir = std::getenv("SUMBRIX_SIDE_BY_SIDE_DIR")) {
        // For wild-strip at scale 2 the files are wild-strip-2x-headless.png and
        // wild-strip-2x-desktop.png. Saving creates no directory, so the one named must exist.
        const std::string stem = std::string(dir) + "/" + scene.name + "-" + std::to_string(scale) + "x-";
        Save(headless, stem + "headless.png");
        Save(desktop, stem + "desktop.png");
    }
}

const Scene kScenes[] = {
    {"set-up", 0, {}},
    {"first-pick", 0, {1}},
    {"hand-complete", 0, {1, 2}},
    {"wild-strip", 1, {4}},
};
INSTANTIATE_TEST_SUITE_P(Scenes, HostsAgree, ::testing::Combine(::testing::ValuesIn(kScenes), ::testing::Values(1, 2)),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param).name) + "_at" +
                                                std::to_string(std::get<1>(info.param)) + "x";
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so first-pick at scale 2 becomes first_pick_at2x.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace hosts_agree

namespace hosts_agree {

// The board is laid out from text measurements (runs centred in their boxes): the headless
// host's font engine measures the board's runs within a pixel of the desktop's.
TEST(HostsMeasure, TheBoardsRunsWithinAPixel) {
    // Both renderers are fetched through TheHost, so each host must be installed when its own is
    // taken. The desktop host comes last and so stays installed for later tests.
    platform::headless::Install();
    platform::TextRenderer& headless = platform::TheHost().Text();
    platform::InstallDesktopHost();
    platform::TextRenderer& desktop = platform::TheHost().Text();
    const char* const runs[] = {"SET COUNTDOWN VALUE.   TO PRINT INSTRUCTIONS, PRESS CTL + P",
                                "CARDS WITH BLACK NUMBERS ARE POSITIVE", "SECOND PICK", "-81", "0400", "WILD"};
    for (const auto& [face, height] : {std::pair{"Arial Black", 20}, {"Arial Black", 31}, {"Courier New Bold", 64},
                                       {"Courier New Bold", 96}, {"", 16}}) {
        platform::FontSpec font;
        font.face = face;
        font.height = height;
        font.weight = FW_MEDIUM;
        // Cell heights must agree exactly, while widths and ink edges may differ by one pixel.
        EXPECT_EQ(headless.CellHeight(font), desktop.CellHeight(font)) << face << " " << height;
        for (const char* run : runs) {
            const int a = headless.Advance(font, run), b = desktop.Advance(font, run);
            EXPECT_NEAR(a, b, 1) << face << " " << height << " \"" << run << "\"";
            // Ink is checked edge by edge because a run with the right advance can still have its
            // drawn box shifted.
            const RECT ia = headless.Ink(font, run), ib = desktop.Ink(font, run);
            EXPECT_NEAR(ia.left, ib.left, 1) << face << " " << height << " \"" << run << "\"";
            EXPECT_NEAR(ia.right, ib.right, 1) << face << " " << height << " \"" << run << "\"";
            EXPECT_NEAR(ia.top, ib.top, 1) << face << " " << height << " \"" << run << "\"";
            EXPECT_NEAR(ia.bottom, ib.bottom, 1) << face << " " << height << " \"" << run << "\"";
        }
    }
}

} // namespace hosts_agree
