// The fixture's start and presses on the desktop host: the real window shows the client area
// one to one, and a press is Qt's mouse events on the view's widget.
#include "harness/game_fixture.h"
#include "hosts/desktop/qt_frame_window.h"
#include "hosts/desktop/qt_view_widget.h"
#include "platform/emulated_screen.h"
#include "platform/window_impl.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>

namespace {
// Posts rather than sends, so nothing reaches the widget until the event loop next runs, and
// several calls keep their order. Without a widget for the view the event is silently dropped.
void SendToView(CView* view, QEvent::Type type, int x, int y) {
    platform::QtViewWidget* widget = platform::ViewWidgetOf(view);
    if (!widget) return;
    const QPointF local = widget->WidgetPointOf(POINT{x, y});
    // Qt's buttons() is the state after the event: the left button is down after a press or double
    // click, and no button is down after its release.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(widget, new QMouseEvent(type, local, widget->mapToGlobal(local), Qt::LeftButton,
                                                        buttons, Qt::NoModifier));
}
// A key as Qt delivers it to the view, pressed at the driven clock's time.
void SendKeyToView(CView* view, int key, const QString& text, bool repeat) {
    platform::QtViewWidget* widget = platform::ViewWidgetOf(view);
    if (!widget) return;
    // Created only after the widget check, because postEvent takes ownership and deletes the event
    // once delivered.
    auto* event = new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text, repeat);
    event->setTimestamp(ulong(platform::MonotonicMs()));
    QCoreApplication::postEvent(widget, event);
}

// A key outside this table becomes 0, and QueueKey still posts it.
int QtKeyOf(UINT virtualKey) {
    switch (virtualKey) {
    case VK_LEFT: return Qt::Key_Left;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_RETURN: return Qt::Key_Return;
    case VK_SPACE: return Qt::Key_Space;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_TAB: return Qt::Key_Tab;
    case VK_F10: return Qt::Key_F10;
    default: return 0;
    }
}
} // namespace

// Returns false only when InitInstance fails. The emulated screen is chosen first, so it is
// already in place when InitInstance runs.
bool GameFixture::Start(CWinApp& app, SIZE client) {
    m_app = &app;
    platform::SetEmulatedScreen(platform::ScreenForClient(client));
    if (!app.InitInstance()) return false;
    // The real window shows the client area one to one, so a press lands on the pixel asked.
    if (auto* frame = dynamic_cast<platform::QtFrameWindow*>(Frame() ? Frame()->Impl()->native.get() : nullptr)) {
        frame->setWindowState(Qt::WindowNoState);
        // A first guess: the wanted client height plus the menu bar's preferred height. The loop
        // below corrects what it misses.
        frame->resize(client.cx, client.cy + frame->menuBar()->sizeHint().height());
        for (int i = 0; i < 10 && platform::ViewWidgetOf(View()) &&
                        platform::ViewWidgetOf(View())->size() != QSize(client.cx, client.cy);
             ++i) {
            // Lets the last resize take effect before measuring. The frame then changes by the
            // view's error: with 600 wanted and a view 590 high, it grows by 10. At most ten
            // rounds.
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

// Qt's own order for a double click: press, release, double click in place of the second press,
// release.
void GameFixture::QueueDoubleClick(int x, int y) {
    QueuePress(x, y);
    SendToView(View(), QEvent::MouseButtonDblClick, x, y);
    SendToView(View(), QEvent::MouseButtonRelease, x, y);
}

void GameFixture::QueueKey(UINT virtualKey, UINT flags) {
    const int key = QtKeyOf(virtualKey);
    // Return, Space and Escape carry their character as text; the other keys carry none.
    const QString text = virtualKey == VK_RETURN ? QString("\r") : virtualKey == VK_SPACE ? QString(" ")
                                                   : virtualKey == VK_ESCAPE ? QString("\x1b") : QString();
    SendKeyToView(View(), key, text, (flags & KF_REPEAT) != 0);
}

void GameFixture::QueueType(const char* characters) {
    for (const char* c = characters; *c; ++c) {
        const QChar ch = QChar::fromLatin1(*c);
        // Both "a" and "A" give key 65 with no Shift modifier; only the text keeps the case.
        SendKeyToView(View(), ch.toUpper().unicode(), QString(ch), false);   // Qt's keys are ASCII's codes
    }
}
