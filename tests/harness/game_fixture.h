// The test fixture: starts an application the way the program's main does, on an emulated
// screen of a chosen client size, and drives it only through what the platform calls (presses
// on the view's real window, menu commands, ticks of a driven clock, repaints). It reads the
// view's pixels, the sounds asked for and the message boxes shown. Plain C++, no GoogleTest, so
// benchmarks can use it too. Two builds of it: on the headless host (game_fixture_headless.cpp)
// and on the desktop's, whose presses are Qt's mouse events (desktop/game_fixture_desktop.cpp).
#pragma once
#include "platform/afx.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "platform/test_api.h"
#include "harness/test_image.h"
#include <vector>

class GameFixture {
public:
    GameFixture();    // driven clock, sound recording, boxes answered at once, empty queue
    ~GameFixture();   // destroys the windows and puts the switches back
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    // Runs app.InitInstance() on an emulated screen whose client is `client`, then shows the
    // client area one to one in the real window and runs until idle. False if it failed.
    bool Start(CWinApp& app, SIZE client = SIZE{1020, 700});

    CFrameWnd* Frame() const;
    CView* View() const;

    // Presses as the player does, at client pixel (x, y), and runs until idle.
    void Click(int x, int y);
    // The second press of a fast double click: press, release, double click, release.
    void DoubleClick(int x, int y);
    // Only queues the real window's events of a press at (x, y); nothing runs.
    void QueuePress(int x, int y);
    void QueueDoubleClick(int x, int y);

    // Keys as the player presses them on the view: a virtual key down (KF_REPEAT for a key held
    // down) or characters typed, and runs until idle; the Queue forms only queue them.
    void Key(UINT virtualKey, UINT flags = 0);
    void Type(const char* characters);
    void QueueKey(UINT virtualKey, UINT flags = 0);
    void QueueType(const char* characters);

    // Moves the driven clock on to when the next timer is due and runs until idle; false when
    // no timer is set.
    bool Tick();
    void AdvanceMs(int64_t ms);
    // Asks for a WM_PAINT of the whole view, as an exposure would, and runs until idle.
    void Repaint();
    // A menu or key command to the frame, and runs until idle.
    void Command(UINT id);
    int RunUntilIdle();

    // The view's client area as drawn, one image pixel per client pixel.
    TestImage Pixels() const;
    TestImage Pixels(const RECT& part) const;   // a client rectangle of it
    TestRgb Pixel(int x, int y) const;   // 0xRRGGBB
    const std::vector<platform::PlayedSound>& Sounds() const;
    std::vector<int> SoundNumbers() const;   // the resource numbers of the sounds, in order
    platform::DrivenClock& Clock() { return m_clock; }
    const std::vector<platform::test::ShownBox>& Boxes() const;

private:
    platform::DrivenClock m_clock;
    CWinApp* m_app = nullptr;
};
