// The windows on the real loop: client size from the emulated screen, presses mapped from the
// real widget, Windows' order after a blocking handler, one tick for an overdue timer, double
// clicks, ticks during a modal box, and WM_PAINT only when the system would send it.
#include "harness/game_fixture.h"
#include "harness/test_windows.h"
#include "platform/framebuffer.h"
#include "hosts/desktop/qt_frame_window.h"
#include "platform/message_pump.h"
#include "hosts/desktop/qt_view_widget.h"
#include "platform/messages.h"
#include "platform/window_impl.h"
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWindow>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace window_test {   // its own names, also where the test files are compiled as one
namespace {
using testwin::Count;
using testwin::Log;
using testwin::TestView;

constexpr QRgb kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        ASSERT_TRUE(game.Start(app));
    }
    TestView* View() { return dynamic_cast<TestView*>(game.View()); }
    platform::QtFrameWindow* Native() {
        return dynamic_cast<platform::QtFrameWindow*>(game.Frame()->Impl()->native.get());
    }
    // Makes the real view widget w x h device pixels (dpr 1 here), as a resized window would.
    void ResizeRealView(int w, int h) {
        platform::QtViewWidget* widget = platform::ViewWidgetOf(View());
        for (int i = 0; i < 10 && widget->size() != QSize(w, h); ++i) {
            Native()->resize(Native()->width() + w - widget->width(), Native()->height() + h - widget->height());
            QApplication::processEvents();
        }
        ASSERT_EQ(widget->size(), QSize(w, h));
        game.RunUntilIdle();
    }
    // Paints the whole client red through a client DC, as a game operation would draw.
    void PaintRed() {
        CClientDC dc(View());
        CBrush red(RGB(255, 0, 0));
        RECT all;
        View()->GetClientRect(&all);
        dc.FillRect(&all, &red);
    }
    std::vector<std::string> Entries(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& e : Log()) {
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        }
        return out;
    }

    testwin::TestApp app;
    GameFixture game;
};

TEST(WindowClientSize, FollowsTheEmulatedScreen) {
    for (const SIZE client : {SIZE{1020, 700}, SIZE{796, 532}, SIZE{1276, 956}, SIZE{636, 412}}) {
        testwin::TestApp app;
        GameFixture game;
        ASSERT_TRUE(game.Start(app, client));
        RECT rc;
        game.View()->GetClientRect(&rc);
        EXPECT_EQ(rc, (RECT{0, 0, client.cx, client.cy}));
        const platform::Framebuffer* fb = platform::FramebufferOf(game.View());
        ASSERT_NE(fb, nullptr);
        EXPECT_EQ(fb->Width(), client.cx);
        EXPECT_EQ(fb->Height(), client.cy);
    }
}

// The first show paints once, from UpdateWindow, however the window system shows the window.
TEST_F(WindowTest, FirstShowPaintsOnce) {
    EXPECT_EQ(Count("draw"), 1);
    EXPECT_EQ(game.Pixel(15, 15), kBlack);
    EXPECT_EQ(game.Pixel(500, 300), kWhite);
    game.AdvanceMs(5000);
    game.RunUntilIdle();
    EXPECT_EQ(Count("draw"), 1);
    EXPECT_EQ(platform::ViewWidgetOf(View())->size(), QSize(1020, 700));
}

TEST_F(WindowTest, UpdateWindowPaintsAtOnce) {
    View()->Invalidate();
    View()->UpdateWindow();
    EXPECT_EQ(Count("draw"), 2);
    View()->UpdateWindow();   // nothing invalid: no paint
    EXPECT_EQ(Count("draw"), 2);
}

// The invalid area is erased to white before OnDraw; what lies outside it is kept.
TEST_F(WindowTest, PaintErasesOnlyTheInvalidAreaToWhite) {
    PaintRed();
    const RECT part{100, 100, 200, 150};
    View()->InvalidateRect(&part, TRUE);
    game.RunUntilIdle();
    EXPECT_EQ(game.Pixel(150, 120), kWhite);
    EXPECT_EQ(game.Pixel(99, 120), kRed);
    EXPECT_EQ(game.Pixel(150, 150), kRed);
    EXPECT_EQ(game.Pixel(15, 15), kBlack);   // OnDraw itself is not clipped
    View()->Invalidate(FALSE);
    game.RunUntilIdle();
    EXPECT_EQ(game.Pixel(99, 120), kRed);   // no erase asked for
    EXPECT_EQ(Count("draw"), 3);
}

TEST_F(WindowTest, RestoreFromMinimisedRepaints) {
    PaintRed();
    Native()->setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    Native()->setWindowState(Qt::WindowNoState);
    game.RunUntilIdle();
    EXPECT_EQ(Count("draw"), 2);
    EXPECT_EQ(game.Pixel(500, 300), kWhite);
}

// Once the window has settled, a part of it uncovered by another window is erased and
// repainted; the whole window exposed (a resize) is not, and neither is where a menu was.
TEST_F(WindowTest, UncoveredPartRepaints) {
    PaintRed();
    QThread::msleep(600);   // past the mapping and resizing of the start
    const auto expose = [&](const QRect& windowRect) {
        QPaintEvent event{QRegion(windowRect)};
        QCoreApplication::sendEvent(Native()->windowHandle(), &event);
        game.RunUntilIdle();
    };
    expose(Native()->rect());
    EXPECT_EQ(Count("draw"), 1);
    const int top = platform::ViewWidgetOf(View())->mapTo(Native(), QPoint(0, 0)).y();
    expose(QRect(100, top + 100, 50, 40));
    EXPECT_EQ(Count("draw"), 2);
    EXPECT_EQ(game.Pixel(120, 120), kWhite);
    EXPECT_EQ(game.Pixel(99, 120), kRed);
    EXPECT_EQ(game.Pixel(120, 140), kRed);

    QMenu* file = Native()->menuBar()->actions().value(0)->menu();
    file->popup(Native()->mapToGlobal(QPoint(0, top)));
    game.RunUntilIdle();
    const QRect under(Native()->mapFromGlobal(file->geometry().topLeft()), file->geometry().size());
    file->close();
    expose(under);
    EXPECT_EQ(Count("draw"), 2);
}

// A paint asked for by a handler comes after it, before a due tick.
TEST_F(WindowTest, PaintGoesBetweenInputAndTick) {
    View()->SetTimer(1, 60, nullptr);
    View()->onClick = [&](CPoint) {
        View()->Invalidate();
        game.AdvanceMs(100);
    };
    game.QueuePress(300, 300);
    game.QueuePress(301, 300);
    game.RunUntilIdle();
    EXPECT_EQ(std::vector<std::string>(Log().begin() + 1, Log().end()),
              (std::vector<std::string>{"down 300,300", "down 301,300", "draw", "tick 1"}));
}

// The wheel spin case: the handler blocks for 3 s while the player clicks twice; Qt hands the
// presses over during the handler (here: processEvents called inside it). They wait, and run
// after the handler in order, then one tick.
TEST_F(WindowTest, ClicksDuringABlockingHandlerGoBeforeOneOverdueTick) {
    View()->SetTimer(1, 60, nullptr);
    View()->onClick = [&](CPoint p) {
        if (p.x != 100) return;
        game.QueuePress(200, 110);
        QApplication::processEvents();
        game.QueuePress(300, 120);
        game.AdvanceMs(3000);
        QApplication::processEvents();
        Log().push_back("handler returns");
    };
    game.Click(100, 100);
    EXPECT_EQ(std::vector<std::string>(Log().begin() + 1, Log().end()),
              (std::vector<std::string>{"down 100,100", "handler returns", "down 200,110", "down 300,120", "tick 1"}));
    game.AdvanceMs(59);
    game.RunUntilIdle();
    EXPECT_EQ(Count("tick 1"), 1);
    game.AdvanceMs(1);
    game.RunUntilIdle();
    EXPECT_EQ(Count("tick 1"), 2);
}

TEST_F(WindowTest, AnOverdueTimerTicksOnce) {
    View()->SetTimer(1, 60, nullptr);
    View()->SetTimer(2, 1000, nullptr);
    game.AdvanceMs(10'000);
    game.RunUntilIdle();
    EXPECT_EQ(Entries("tick"), (std::vector<std::string>{"tick 1", "tick 2"}));
    EXPECT_TRUE(View()->KillTimer(2));
    EXPECT_FALSE(View()->KillTimer(2));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(game.Tick());
    EXPECT_EQ(Count("tick 1"), 4);
    EXPECT_EQ(Count("tick 2"), 1);
}

TEST_F(WindowTest, SetTimerFailsOnTheTestSwitch) {
    platform::test::SetTimersFailing(true);
    EXPECT_EQ(View()->SetTimer(1, 60, nullptr), 0u);
    platform::test::SetTimersFailing(false);
    EXPECT_EQ(View()->SetTimer(1, 60, nullptr), 1u);
    CWnd notAWindow;
    EXPECT_EQ(notAWindow.SetTimer(1, 60, nullptr), 0u);
}

// A fast second press comes as a double click of its own, which the view does not take for a press.
TEST_F(WindowTest, DoubleClickIsAMessageOfItsOwn) {
    game.DoubleClick(50, 60);
    EXPECT_EQ(Entries("d"), (std::vector<std::string>{"draw", "down 50,60", "dblclk 50,60"}));
}

// Presses land on the client pixel shown under them, at whole and uneven scales.
TEST_F(WindowTest, PressesMapToTheClientPixelShownThere) {
    const struct {
        int w, h, renderScale;
    } sizes[] = {{1020, 700, 1}, {2040, 1400, 2}, {1600, 1000, 1}, {1573, 1080, 2}, {3100, 2100, 3}};
    const POINT points[] = {{0, 0}, {1019, 699}, {510, 350}, {123, 456}, {1018, 1}};
    for (const auto& s : sizes) {
        ResizeRealView(s.w, s.h);
        EXPECT_EQ(platform::FramebufferOf(View())->Scale(), s.renderScale) << s.w;
        const platform::Presentation p = platform::Presentation::Fit(SIZE{1020, 700}, s.w, s.h);
        for (const POINT pt : points) {
            Log().clear();
            const RECT d = p.ToDevice(RECT{pt.x, pt.y, pt.x + 1, pt.y + 1});
            // The last device pixel of the client pixel's rectangle, its farthest edge.
            const QPointF at(d.right - 0.5, d.bottom - 0.5);
            QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(platform::ViewWidgetOf(View()), &press);
            game.RunUntilIdle();
            EXPECT_EQ(Log(), (std::vector<std::string>{testwin::At("down", CPoint(pt.x, pt.y))})) << s.w << "x" << s.h;
        }
    }
}

TEST_F(WindowTest, PressesInTheMarginsAreNotTheView) {
    ResizeRealView(1600, 800);   // 1166 px shown, 217 px margins each side
    for (const double x : {10.0, 216.0, 1384.0, 1590.0}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 400), QPointF(x, 400), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(platform::ViewWidgetOf(View()), &press);
    }
    game.RunUntilIdle();
    EXPECT_EQ(Entries("down"), std::vector<std::string>{});
}

// Ticks go on while a handler waits in a modal message box; the area the box covered is
// repainted when it closes. The box is the game's one warning.
TEST_F(WindowTest, TicksGoOnWhileAMessageBoxIsOpen) {
    platform::test::AnswerBoxesAtOnce(false);
    View()->SetTimer(1, 60, nullptr);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] {
        game.AdvanceMs(60);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && Count("tick 1") >= 3) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->accept();
        }
    });
    View()->onClick = [&](CPoint) {
        Log().push_back("box opens");
        clock.start(2);
        const int answer = View()->MessageBox("No timer available", "SDI:SUMBRIX", MB_ICONEXCLAMATION | MB_OK);
        clock.stop();
        Log().push_back("box closed " + std::to_string(answer));
    };
    game.Click(400, 400);
    const auto opens = std::find(Log().begin(), Log().end(), "box opens");
    const auto closed = std::find(Log().begin(), Log().end(), "box closed 1");
    ASSERT_NE(closed, Log().end());
    EXPECT_GE(std::count(opens, closed, "tick 1"), 3);
    EXPECT_NE(std::find(closed, Log().end(), "draw"), Log().end());   // repainted after it
    EXPECT_EQ(title, "SDI:SUMBRIX");
    EXPECT_EQ(text, "No timer available");
    EXPECT_EQ(icon, QMessageBox::Warning);
}

// A menu pulled down is no modal loop of its own here: the program's loop goes on ticking.
TEST_F(WindowTest, TicksGoOnWhileAMenuIsOpen) {
    View()->SetTimer(1, 60, nullptr);
    QAction* file = Native()->menuBar()->actions().value(0);
    ASSERT_NE(file, nullptr);
    Native()->menuBar()->setActiveAction(file);
    game.RunUntilIdle();
    ASSERT_TRUE(file->menu()->isVisible());
    EXPECT_TRUE(game.Tick());
    EXPECT_TRUE(game.Tick());
    EXPECT_EQ(Count("tick 1"), 2);
    EXPECT_TRUE(file->menu()->isVisible());
    file->menu()->close();
}

// A press on the menu bar is the frame's WM_NCLBUTTONDOWN with HTMENU, handled in order; the
// menu opens only through default processing, so a frame can refuse it.
TEST_F(WindowTest, MenuBarPressesAreNonClientMessages) {
    QMenuBar* bar = Native()->menuBar();
    QAction* file = bar->actions().value(0);
    ASSERT_NE(file, nullptr);
    const QPoint at = bar->actionGeometry(file).center();
    const auto press = [&](Qt::MouseButton button) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), QPointF(bar->mapToGlobal(at)), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };
    press(Qt::LeftButton);
    EXPECT_FALSE(file->menu()->isVisible());   // waits for the loop
    game.RunUntilIdle();
    EXPECT_EQ(Log().back(), "nc down 5");
    EXPECT_TRUE(file->menu()->isVisible());
    file->menu()->close();
    game.RunUntilIdle();
    EXPECT_EQ(Count("draw"), 1);   // a menu puts back what it covered: no WM_PAINT

    testwin::TestFrame::passMenuPresses = false;
    press(Qt::LeftButton);
    press(Qt::RightButton);
    game.RunUntilIdle();
    testwin::TestFrame::passMenuPresses = true;
    EXPECT_EQ(std::vector<std::string>(Log().end() - 2, Log().end()),
              (std::vector<std::string>{"nc down 5", "nc rdown 5"}));
    EXPECT_FALSE(file->menu()->isVisible());
}

TEST_F(WindowTest, WindowManagerCloseEndsTheProgram) {
    CFrameWnd* frame = game.Frame();
    TestView* view = View();
    view->SetTimer(1, 60, nullptr);
    Native()->close();
    EXPECT_TRUE(frame->IsWindow());   // handled in order, by the loop
    game.RunUntilIdle();
    EXPECT_FALSE(frame->IsWindow());
    EXPECT_FALSE(view->IsWindow());
    EXPECT_EQ(platform::TheMessageLoop().queue.QuitCode(), 0);
    EXPECT_FALSE(platform::TheMessageLoop().timers.Has(view, 1));
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

} // namespace
} // namespace window_test

namespace window_test {
namespace {
// The program's own loop sleeps between ticks: it wakes about once per tick, not in a busy
// poll. Runs on the real clock for a few 20-ms periods.
TEST(MessageLoop, SleepsUntilTheNextTickIsDue) {
    testwin::TestApp app;
    GameFixture game;
    ASSERT_TRUE(game.Start(app));
    platform::UseDrivenClock(nullptr);
    game.View()->SetTimer(1, 20, nullptr);
    Log().clear();
    // The view's ticks are counted from the log; the fifth ends the loop.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (Count("tick 1") >= 5) AfxPostQuitMessage(0);
    });
    watch.start(20);
    const long before = platform::test::IdleWaits();
    EXPECT_EQ(platform::RunMessageLoop(), 0);
    const long waits = platform::test::IdleWaits() - before;
    EXPECT_GE(Count("tick 1"), 5);
    EXPECT_LE(waits, 4 * Count("tick 1") + 10);   // a tick's wake, the watch's, a few of Qt's
    platform::TheMessageLoop().queue.ClearQuit();
}
} // namespace
} // namespace window_test
