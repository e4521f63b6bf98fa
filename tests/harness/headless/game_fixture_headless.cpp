// The fixture's start and presses on the headless host: the view's framebuffer is the client
// area one to one, and a press is scripted input on it.
#include "harness/game_fixture.h"
#include "hosts/headless/headless_host.h"
#include "platform/emulated_screen.h"

bool GameFixture::Start(CWinApp& app, SIZE client) {
    m_app = &app;
    platform::headless::Reset();
    platform::SetEmulatedScreen(platform::ScreenForClient(client));
    if (!app.InitInstance()) return false;
    RunUntilIdle();
    return true;
}

void GameFixture::QueuePress(int x, int y) { platform::headless::Press(View(), POINT{x, y}); }

void GameFixture::QueueDoubleClick(int x, int y) {
    QueuePress(x, y);
    platform::headless::DoubleClick(View(), POINT{x, y});
}

void GameFixture::QueueKey(UINT virtualKey, UINT flags) { platform::headless::Key(View(), virtualKey, flags); }

void GameFixture::QueueType(const char* characters) {
    for (const char* c = characters; *c; ++c) platform::headless::Char(View(), *c);
}
