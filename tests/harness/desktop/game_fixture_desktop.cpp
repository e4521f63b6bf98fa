// The fixture's start and presses on the desktop host: the real window shows the client area
// one to one, and a press is Qt's mouse events on the view's widget.
#include "harness/game_fixture.h"
#include "hosts/desktop/qt_frame_window.h"
#include "hosts/desktop/qt_view_widget.h"
#include "platform/emulated_screen.h"
#include "platform/window_impl.h"
#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>

namespace {
void SendToView(CView* view, QEvent::Type type, int x, int y) {
    platform::QtViewWidget* widget = platform::ViewWidgetOf(view);
    if (!widget) return;
    const QPointF local = widget->WidgetPointOf(POINT{x, y});
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(widget, new QMouseEvent(type, local, widget->mapToGlobal(local), Qt::LeftButton,
                                                        buttons, Qt::NoModifier));
}
} // namespace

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

void GameFixture::QueuePress(int x, int y) {
    SendToView(View(), QEvent::MouseButtonPress, x, y);
    SendToView(View(), QEvent::MouseButtonRelease, x, y);
}

void GameFixture::QueueDoubleClick(int x, int y) {
    QueuePress(x, y);
    SendToView(View(), QEvent::MouseButtonDblClick, x, y);
    SendToView(View(), QEvent::MouseButtonRelease, x, y);
}
