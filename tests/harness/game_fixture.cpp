// The headless test fixture; see game_fixture.h.
#include "harness/game_fixture.h"
#include "platform/framebuffer.h"
#include "harness/framebuffer_image.h"
#include "platform/host/desktop/qt_frame_window.h"
#include "platform/host/desktop/qt_view_widget.h"
#include "platform/emulated_screen.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include "platform/window_impl.h"
#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>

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
    if (CWnd* main = m_app ? m_app->m_pMainWnd : nullptr) main->DestroyWindow();
    platform::test::ResetMessages();
    platform::test::AnswerBoxesAtOnce(false);
    platform::SetSoundRecording(false);
    platform::UseDrivenClock(nullptr);
    platform::SetEmulatedScreen(platform::kDefaultScreen);
}

bool GameFixture::Start(CWinApp& app, SIZE client) {
    m_app = &app;
    platform::SetEmulatedScreen(platform::ScreenForClient(client));
    if (!app.InitInstance()) return false;
    // The real window shows the client area one to one, so a press lands on the pixel asked.
    if (auto* frame = dynamic_cast<platform::QtFrameWindow*>(Frame() ? Frame()->Impl()->native.get() : nullptr)) {
        frame->setWindowState(Qt::WindowNoState);
        frame->resize(client.cx, client.cy + frame->menuBar()->sizeHint().height());
        for (int i = 0; i < 10 && platform::ViewWidgetOf(View()) &&
                        platform::ViewWidgetOf(View())->size() != QSize(client.cx, client.cy);
             ++i) {
            QApplication::processEvents();
            const QSize view = platform::ViewWidgetOf(View())->size();
            frame->resize(frame->width() + client.cx - view.width(), frame->height() + client.cy - view.height());
        }
    }
    RunUntilIdle();
    return true;
}

CFrameWnd* GameFixture::Frame() const { return m_app ? dynamic_cast<CFrameWnd*>(m_app->m_pMainWnd) : nullptr; }
CView* GameFixture::View() const { return Frame() ? Frame()->GetActiveView() : nullptr; }

void GameFixture::SendToView(QEvent::Type type, int x, int y) {
    platform::QtViewWidget* widget = platform::ViewWidgetOf(View());
    if (!widget) return;
    const QPointF local = widget->WidgetPointOf(POINT{x, y});
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(widget, new QMouseEvent(type, local, widget->mapToGlobal(local), Qt::LeftButton,
                                                        buttons, Qt::NoModifier));
}

void GameFixture::QueuePress(int x, int y) {
    SendToView(QEvent::MouseButtonPress, x, y);
    SendToView(QEvent::MouseButtonRelease, x, y);
}

void GameFixture::QueueDoubleClick(int x, int y) {
    QueuePress(x, y);
    SendToView(QEvent::MouseButtonDblClick, x, y);
    SendToView(QEvent::MouseButtonRelease, x, y);
}

void GameFixture::Click(int x, int y) {
    QueuePress(x, y);
    RunUntilIdle();
}

void GameFixture::DoubleClick(int x, int y) {
    QueueDoubleClick(x, y);
    RunUntilIdle();
}

bool GameFixture::Tick() {
    const std::optional<int64_t> due = platform::TheMessageLoop().timers.NextDueMs();
    if (!due) return false;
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

QImage GameFixture::Pixels() const {
    const platform::Framebuffer* fb = platform::FramebufferOf(View());
    if (!fb) return QImage();
    QImage image = ImageOf(*fb);
    if (image.devicePixelRatio() != 1.0) image = image.scaled(fb->Width(), fb->Height());
    image.setDevicePixelRatio(1.0);
    return image.convertToFormat(QImage::Format_RGB32);
}

QRgb GameFixture::Pixel(int x, int y) const { return Pixels().pixel(x, y) & 0xFFFFFF; }

const std::vector<platform::PlayedSound>& GameFixture::Sounds() const { return platform::RecordedSounds(); }

std::vector<int> GameFixture::SoundNumbers() const {
    std::vector<int> numbers;
    for (const platform::PlayedSound& s : Sounds()) numbers.push_back(platform::SoundNumberOf(s.image));
    return numbers;
}

const std::vector<platform::test::ShownBox>& GameFixture::Boxes() const { return platform::test::ShownBoxes(); }
