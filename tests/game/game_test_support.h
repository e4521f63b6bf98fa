// What the game's tests share: the program's application started on an emulated client of a
// chosen size, and ways to read the board.
#pragma once
#include "app/vespol_app.h"
#include "game/vespol_view.h"
#include "harness/game_fixture.h"
#include <gtest/gtest.h>

// Starts the game at a client size; spins take twelve reads of the driven clock (3 s).
class GameTest : public ::testing::Test {
protected:
    void StartAt(int width, int height = 700) {
        fixture.Clock().advancePerReadMs = 250;
        ASSERT_TRUE(fixture.Start(app, SIZE{width, height}));
        view = dynamic_cast<CVespolView*>(fixture.View());
        ASSERT_NE(view, nullptr);
    }
    void SetUp() override { StartAt(1020); }
    void TearDown() override { platform::ClearRandScript(); }

    // A point inside deck slot k (0..45), as the player would click it.
    CPoint Slot(int k, int dy = 60) const { return CPoint(view->m_nDeckLeft + 16 * k + 3, view->m_nDeckTop + dy); }
    // A point inside box b (1..18) of the wild value strip.
    CPoint Box(int b) const { return CPoint(view->m_rcWildStrip.left + 38 * (b - 1) + 10, view->m_rcWildStrip.top + 5); }
    void Click(CPoint p) { fixture.Click(p.x, p.y); }
    CPoint Centre(const RECT& r) const { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

    // Pixels of exactly this colour within a rectangle.
    int CountColour(const RECT& r, COLORREF colour) const {
        const TestImage image = fixture.Pixels();
        const TestRgb want = RgbOf(GetRValue(colour), GetGValue(colour), GetBValue(colour));
        int n = 0;
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, image.height()); ++y)
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, image.width()); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) ++n;
        return n;
    }
    bool AllWhite(const RECT& r) const {
        return CountColour(r, kWhite) == (r.right - r.left) * (r.bottom - r.top);
    }
    // Deals a known deck: the shuffle takes the next 40 numbers and the operation one more.
    // With all zeros slot j holds card j; `operation` 1 is TIMES.
    void ScriptDeal(int operation) {
        std::vector<int> zeros(40, 0);
        for (int v : zeros) platform::ScriptRand({v});
        platform::ScriptRand({operation});
    }
    int Count(int sound) const {
        int n = 0;
        for (int s : fixture.SoundNumbers()) n += s == sound;
        return n;
    }

    CVespolApp app;
    GameFixture fixture;
    CVespolView* view = nullptr;
};
