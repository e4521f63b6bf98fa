// The test fixture, on either host; see game_fixture.h.
#include "harness/game_fixture.h"
#include "platform/emulated_screen.h"
#include "platform/framebuffer.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include "platform/window_impl.h"

// Drives the application through the platform's message loop on a clock that moves when told to.
// Input is queued or posted, RunUntilIdle delivers it, and the outcome is read from the view's
// framebuffer, the recorded sounds and the shown boxes. The clock, the recordings and the box
// switch sit in the platform, not in the object, so the constructor clears what an earlier fixture
// left and two live fixtures would share them.
GameFixture::GameFixture() {
    m_clock.wallMs = 898'000'000'000;   // a day in 1998
    m_clock.monotonicMs = 1'000'000;
    platform::UseDrivenClock(&m_clock);
    platform::SetSoundRecording(true);
    platform::ClearRecordedSounds();
    platform::test::ResetMessages();
    platform::test::AnswerBoxesAtOnce(true);
    platform::test::ClearShownBoxes();
}

GameFixture::~GameFixture() {
    // The windows go first, while the driven clock and the at-once answers still hold. The
    // application must therefore outlive the fixture.
    if (CWnd* main = m_app ? m_app->m_pMainWnd : nullptr) main->DestroyWindow();
    platform::test::ResetMessages();
    platform::test::AnswerBoxesAtOnce(false);
    platform::SetSoundRecording(false);
    // The platform holds a pointer to m_clock, so it has to let go before the member dies.
    platform::UseDrivenClock(nullptr);
    platform::SetEmulatedScreen(platform::kDefaultScreen);
}

CFrameWnd* GameFixture::Frame() const { return m_app ? dynamic_cast<CFrameWnd*>(m_app->m_pMainWnd) : nullptr; }
CView* GameFixture::View() const { return Frame() ? Frame()->GetActiveView() : nullptr; }

void GameFixture::Click(int x, int y) {
    QueuePress(x, y);
    RunUntilIdle();
}

void GameFixture::DoubleClick(int x, int y) {
    QueueDoubleClick(x, y);
    RunUntilIdle();
}

void GameFixture::Key(UINT virtualKey, UINT flags) {
    QueueKey(virtualKey, flags);
    RunUntilIdle();
}

void GameFixture::Type(const char* characters) {
    QueueType(characters);
    RunUntilIdle();
}

bool GameFixture::Tick() {
    const std::optional<int64_t> due = platform::TheMessageLoop().timers.NextDueMs();
    if (!due) return false;
    // A timer due at 1'000'060 moves a clock at 1'000'000 on by 60; one already overdue leaves it
    // alone, so time never runs backwards here.
    if (*due > m_clock.monotonicMs) AdvanceMs(*due - m_clock.monotonicMs);
    RunUntilIdle();
    return true;
}

void GameFixture::AdvanceMs(int64_t ms) {
    m_clock.monotonicMs += ms;
    m_clock.wallMs += ms;
}

void GameFixture::Repaint() {
    if (CView* view = View()) view->Invalidate(TRUE);
    RunUntilIdle();
}

void GameFixture::Command(UINT id) {
    if (CFrameWnd* frame = Frame()) platform::TheMessageLoop().queue.Post(platform::Message{frame, WM_COMMAND, id, {}});
    RunUntilIdle();
}

int GameFixture::RunUntilIdle() { return platform::test::RunUntilIdle(); }

TestImage GameFixture::Pixels() const {
    const platform::Framebuffer* fb = platform::FramebufferOf(View());
    return fb ? TestImage::Of(*fb) : TestImage();
}

TestImage GameFixture::Pixels(const RECT& part) const {
    const platform::Framebuffer* fb = platform::FramebufferOf(View());
    return fb ? TestImage::Of(*fb, part) : TestImage();
}

// Masks off the opaque top byte: 0xFF123456 reads as 0x123456. Each call copies the whole view, so
// for many points take Pixels() once.
TestRgb GameFixture::Pixel(int x, int y) const { return Pixels().pixel(x, y) & 0xFFFFFF; }

const std::vector<platform::PlayedSound>& GameFixture::Sounds() const { return platform::RecordedSounds(); }

std::vector<int> GameFixture::SoundNumbers() const {
    std::vector<int> numbers;
    for (const platform::PlayedSound& s : Sounds()) numbers.push_back(platform::SoundNumberOf(s.image));
    return numbers;
}

const std::vector<platform::test::ShownBox>& GameFixture::Boxes() const { return platform::test::ShownBoxes(); }
