// The frame's real window; see qt_frame_window.h.
#include "hosts/desktop/qt_frame_window.h"
#include "hosts/desktop/fontconfig_warmup.h"
#include "hosts/desktop/qt_view_widget.h"
#include "hosts/desktop/x11_wm_hints.h"
#include "platform/emulated_screen.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/window_impl.h"
#include <QCloseEvent>
#include <QResizeEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <cmath>

namespace platform {
namespace {
// The window manager's caption and borders, before the window is mapped and they are known.
constexpr int kDecorationGuess = 32;
// Exposures this soon after the window was mapped, resized or changed state come from that.
constexpr qint64 kSettleMs = 500;
// How long the window manager has to maximise the frame after it was mapped, moved, resized or
// changed state, and how often in a row the frame takes the work area itself before giving up
// (a window manager that undoes it each time).
constexpr int kFillWaitMs = 300;
constexpr int kFillTries = 3;
// How long the frame waits before its map for the window manager to say how wide a frame it
// will draw: an answer takes a millisecond or two, more under load; a window manager that does
// not answer costs this much of the start.
constexpr std::chrono::milliseconds kExtentsWait{200};

QKeySequence KeyOf(const Accelerator& a) {
    Qt::KeyboardModifiers mods;
    if (a.control) mods |= Qt::ControlModifier;
    if (a.shift) mods |= Qt::ShiftModifier;
    if (a.alt) mods |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(mods, Qt::Key(a.key)));
}

// Separators as Windows draws them: an etched line with room above and below, so the one the
// File menu begins with is seen (Qt's own are 2 px, lost against the popup's border).
class MenuStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type == CT_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Separator) {
            s.setHeight(std::max(s.height(), 9));
        }
        return s;
    }
};

void AddItems(QMenu* menu, const std::vector<MenuItem>& items, QtFrameWindow* frame,
              const std::function<void(UINT)>& post) {
    for (const MenuItem& item : items) {
        if (item.IsSeparator()) {
            menu->addSeparator();
        } else if (item.IsPopup()) {
            AddItems(menu->addMenu(QString::fromStdString(item.text)), item.items, frame, post);
        } else {
            // The text after a tab is the key shown at the right; the key itself is an accelerator.
            QAction* action = menu->addAction(QString::fromStdString(item.text));
            const UINT id = item.id;
            QObject::connect(action, &QAction::triggered, frame, [post, id] { post(id); });
        }
    }
}
} // namespace

QtFrameWindow::QtFrameWindow(CWnd* frame, const MenuResource* menu, const AcceleratorTable* keys)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_frame(frame) {
    setContextMenuPolicy(Qt::NoContextMenu);   // no toolbar menu on a right click of the menu bar
    if (menu) BuildMenu(*menu);
    if (keys) AddKeys(*keys);
    menuBar()->installEventFilter(this);
    // Alt+F4 closes a window that has no system menu too; where a window manager takes the
    // key itself, its close comes as closeEvent.
    auto* close = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this,
            [this] { TheMessageLoop().queue.Post(Message{m_frame, WM_CLOSE, 0, {}}); });
    // F10 goes to the menu bar, as on Windows (Qt's menu bar takes Alt and its letters only).
    // Qt has no menu bar selected without its menu open: the first menu opens.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menuKey->setContext(Qt::WindowShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] {
        if (!menuBar()->actions().isEmpty()) menuBar()->setActiveAction(menuBar()->actions().first());
    });
}

QtFrameWindow::~QtFrameWindow() = default;

void QtFrameWindow::BuildMenu(const MenuResource& menu) {
    auto* style = new MenuStyle;
    style->setParent(this);
    for (const MenuItem& popup : menu.popups) {
        QMenu* qmenu = menuBar()->addMenu(QString::fromStdString(popup.text));
        qmenu->setStyle(style);
        // Menus give back what they covered without a paint, as menus that save the bits under them.
        connect(qmenu, &QMenu::aboutToHide, this, [this, qmenu] {
            m_popupArea = QRect(mapFromGlobal(qmenu->geometry().topLeft()), qmenu->geometry().size());
        });
        // The File menu begins with a separator, and it is shown.
        qmenu->setSeparatorsCollapsible(false);
        AddItems(qmenu, popup.items, this, [this](UINT id) { PostCommand(id); });
    }
}

void QtFrameWindow::AddKeys(const AcceleratorTable& keys) {
    for (const Accelerator& a : keys) {
        auto* shortcut = new QShortcut(KeyOf(a), this);
        shortcut->setContext(Qt::WindowShortcut);
        const UINT id = a.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { PostCommand(id); });
    }
}

void QtFrameWindow::PostCommand(UINT id) { TheMessageLoop().queue.Post(Message{m_frame, WM_COMMAND, id, {}}); }

void QtFrameWindow::SetCaption(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

void QtFrameWindow::SetView(QtViewWidget* view) {
    m_view = view;
    setCentralWidget(view);
    view->setFocus();   // the board has the keys from the moment the window opens
}

int QtFrameWindow::MenuBarHeight() const { return menuBar()->isVisible() || !menuBar()->actions().isEmpty() ? menuBar()->sizeHint().height() : 0; }

// Opens filling the work area where an X window manager says where that is, otherwise at the
// largest whole multiple of the emulated client size that fits; maximised where the window
// manager allows it. The view renders at the scale it will be shown at from its first paint.
void QtFrameWindow::Show(int nCmdShow) {
    AwaitFontconfigWarmup();   // the menu bar's height is the first text measured
    const bool maximise = nCmdShow == SW_SHOWMAXIMIZED;
    // No moving, resizing or minimising with the mouse, as far as the window manager lets a
    // program ask; maximising is allowed until the frame fills the work area.
    m_fill = maximise ? Fill::Wanted : Fill::None;
    QSize viewDevice = ResizeToWholeMultiple(maximise);
    winId();
    QWindow* handle = windowHandle();
    if (handle) {
        AskForFixedFrame(*handle, maximise);
        handle->installEventFilter(this);
    }
    const std::optional<QRect> place = maximise && handle ? WorkAreaPlace(*handle) : std::nullopt;
    if (place) {
        setGeometry(*place);
        const qreal dpr = screen()->devicePixelRatio();
        viewDevice = QSize(int(place->width() * dpr), int((place->height() - MenuBarHeight()) * dpr));
    }
    if (m_view) m_view->PrepareRenderScale(viewDevice.width(), viewDevice.height());
    // The maximised state is asked for before the map, unless the window manager has said it
    // will not take it: openbox refuses it for a window it may not resize, yet then draws around
    // it the borderless frame of a maximised window, a pixel short of the screen's edges.
    if (maximise && !(place && MaximisingRefused(*handle))) showMaximized();
    else show();
}

// The window manager places a window that it does not maximise at once (openbox will not
// maximise one that may be neither moved nor resized), and a window mapped small and grown
// later is drawn twice and seen to jump. So, where the window manager publishes its work area,
// the frame is mapped covering it already: the window less the frame the window manager says
// it will draw around it, or, when it does not say so in time, less a guessed caption.
std::optional<QRect> QtFrameWindow::WorkAreaPlace(QWindow& handle) const {
    const QScreen* scr = screen();
    if (!scr || QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
    if (!WindowManagerRuns() || !WorkAreaPublished()) return std::nullopt;
    const qreal dpr = scr->devicePixelRatio();
    const QMargins guess(0, int(std::ceil(kDecorationGuess * dpr)), 0, 0);
    const QMargins extents = AskFrameExtents(handle, kExtentsWait).value_or(guess);
    return scr->availableGeometry().marginsRemoved(LogicalMargins(extents, dpr));
}

// The window manager's frame, in device pixels, as margins of Qt's device-independent pixels.
// Where a border is not a whole number of them it may lie beyond the work area by the fraction,
// as window managers put borders off the screen; the caption is kept on the screen.
QMargins QtFrameWindow::LogicalMargins(const QMargins& device, qreal dpr) {
    const auto down = [dpr](int px) { return int(std::floor(px / dpr)); };
    return QMargins(down(device.left()), int(std::ceil(device.top() / dpr)), down(device.right()), down(device.bottom()));
}

// Sizes the frame at the largest whole multiple of the emulated client size that fits the
// screen with a guessed caption; gives the view's size in device pixels, or maximised that of
// the work area.
QSize QtFrameWindow::ResizeToWholeMultiple(bool maximise) {
    const SIZE client = EmulatedClientSize();
    const QScreen* scr = screen();
    const QRect avail = scr ? scr->availableGeometry() : QRect(0, 0, client.cx, client.cy);
    const qreal dpr = scr ? scr->devicePixelRatio() : 1.0;
    const int menuHeight = MenuBarHeight();
    const int availW = int(avail.width() * dpr), availH = int((avail.height() - kDecorationGuess - menuHeight) * dpr);
    const int k = WholeMultipleThatFits(client, 0, availW, availH);
    resize(int(std::ceil(k * client.cx / dpr)), int(std::ceil(k * client.cy / dpr)) + menuHeight);
    return maximise ? QSize(availW, availH) : QSize(k * client.cx, k * client.cy);
}

// A window manager that maximises does it soon after the map; one that refuses (openbox for a
// window that cannot be moved or resized), or that restores the frame later, leaves it short of
// the work area, and the frame then takes the work area itself. Once it fills it, the frame
// keeps that size (a fixed size in the size hints, which every window manager honours) and
// the Motif hints no longer offer maximising, so no button, key or title double click can
// restore it to a smaller size. A Wayland compositor knows the work area alone: there the frame
// is maximised again whenever it is restored.
void QtFrameWindow::ScheduleFillCheck() {
    if (m_fill == Fill::None || !m_mapped) return;
    if (!m_fillCheck) {
        m_fillCheck = new QTimer(this);
        m_fillCheck->setSingleShot(true);
        connect(m_fillCheck, &QTimer::timeout, this, &QtFrameWindow::CheckFill);
        if (QScreen* scr = screen()) {
            connect(scr, &QScreen::availableGeometryChanged, this, &QtFrameWindow::RefillWorkArea);
        }
    }
    m_fillCheck->start(kFillWaitMs);
}

void QtFrameWindow::CheckFill() {
    const QScreen* scr = screen();
    QWindow* handle = windowHandle();
    if (!scr || !handle || (windowState() & (Qt::WindowMinimized | Qt::WindowFullScreen))) return;
    // Only a window manager or a compositor places windows (not the offscreen platform of tests).
    const bool onWayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (!onWayland && QGuiApplication::platformName() != QLatin1String("xcb")) return;
    const QRect area = scr->availableGeometry();
    const std::optional<QRect> frame = onWayland ? std::nullopt : FrameOnScreen(*handle);
    const bool filled = onWayland ? bool(windowState() & Qt::WindowMaximized) : FillsArea(frame.value_or(frameGeometry()), area);
    if (filled) {
        m_fillTries = 0;
        if (m_fill == Fill::Wanted && !onWayland) {
            setFixedSize(size());
            AskForFixedFrame(*handle, false);
        }
        m_fill = Fill::Locked;
        return;
    }
    if (++m_fillTries > kFillTries) return;
    if (onWayland) {
        showMaximized();
        return;
    }
    // With no window manager the window keeps its own size, as on a bare X server.
    if (!WindowManagerRuns()) return;
    // Some window managers take the maximised state only by message once the window is mapped
    // (weston's for XWayland); they are asked once.
    if (m_fillTries == 1) {
        AskToMaximise(*handle);
        m_fillCheck->start(kFillWaitMs);   // a refusal changes nothing that would bring a check
        return;
    }
    if (!WorkAreaPublished()) return;
    ReleaseFixedSize();
    const std::optional<QMargins> extents = FrameExtents(*handle);
    setGeometry(area.marginsRemoved(extents ? LogicalMargins(*extents, scr->devicePixelRatio()) : handle->frameMargins()));
}

// The work area changed (a panel came or went, the screen was resized): maximised again.
void QtFrameWindow::RefillWorkArea() {
    if (m_fill == Fill::None) return;
    ReleaseFixedSize();
    m_fill = Fill::Wanted;
    m_fillTries = 0;
    if (QWindow* handle = windowHandle()) AskForFixedFrame(*handle, true);
    showMaximized();
    ScheduleFillCheck();
}

void QtFrameWindow::ReleaseFixedSize() {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// The frame covers the area; its borders may lie a few pixels beyond it (icewm puts them off
// the screen), its caption may not.
bool QtFrameWindow::FillsArea(const QRect& frame, const QRect& area) {
    constexpr int slack = 1, border = 4;
    const bool covers = frame.left() <= area.left() + slack && frame.top() <= area.top() + slack &&
                        frame.right() >= area.right() - slack && frame.bottom() >= area.bottom() - slack;
    return covers && area.adjusted(-border, -border, border, border).contains(frame);
}

// The window manager's close (or Alt+F4) is the frame's WM_CLOSE, handled in order.
void QtFrameWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    TheMessageLoop().queue.Post(Message{m_frame, WM_CLOSE, 0, {}});
}

void QtFrameWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) {
            InvalidateViews(QRegion(rect()));
        }
        m_sinceReshape.start();
        ScheduleFillCheck();
    }
    QMainWindow::changeEvent(event);
}

// Presses on the menu bar are the frame's non-client messages (hit-test HTMENU), handled in
// order by the loop; the menu opens only when the frame passes the press to default processing.
bool QtFrameWindow::FilterMenuBarPress(QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool left = mouse->button() == Qt::LeftButton, right = mouse->button() == Qt::RightButton;
    if (!left && !right) return false;
    const bool dbl = event->type() == QEvent::MouseButtonDblClick;
    const UINT message = left ? (dbl ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN) : (dbl ? WM_NCRBUTTONDBLCLK : WM_NCRBUTTONDOWN);
    const QPoint global = mouse->globalPosition().toPoint();
    TheMessageLoop().queue.Post(Message{m_frame, message, HTMENU, POINT{global.x(), global.y()}});
    return true;
}

void QtFrameWindow::OpenMenuAt(QPoint global) {
    if (QAction* action = menuBar()->actionAt(menuBar()->mapFromGlobal(global))) menuBar()->setActiveAction(action);
}

void DefaultNcLButtonDown(CWnd* wnd, UINT hitTest, POINT screenPoint) {
    auto* frame = wnd ? dynamic_cast<QtFrameWindow*>(wnd->Impl()->native.get()) : nullptr;
    if (frame && hitTest == HTMENU) frame->OpenMenuAt(QPoint(screenPoint.x, screenPoint.y));
}

// Exposures are the system's repaints of what was covered. One of the whole window while it
// stayed exposed comes from mapping, resizing or maximising it, which only rescales the
// presentation (the emulated view keeps its size), so Windows would send no paint; a part
// uncovered, or the window coming back after it was unmapped or minimised, is repainted; the
// place a menu was is not, nor what is exposed while the window is still being mapped,
// resized or maximised (the window manager's and the platform's own steps). Qt hands an exposure of a window that stays exposed over as a paint
// event of the QWindow, a first exposure or a return as an expose event.
bool QtFrameWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menuBar() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        return FilterMenuBarPress(event);
    }
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        if (!windowHandle()->isExposed()) {
            m_unexposed = m_mapped;
        } else {
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            const QRegion region = static_cast<QExposeEvent*>(event)->region();
            QT_WARNING_POP
            if (m_unexposed) InvalidateViews(QRegion(rect()));
            else if (m_mapped) InvalidateUncovered(region);
            if (!m_mapped) m_sinceReshape.start();
            m_mapped = true;
            ScheduleFillCheck();
            m_unexposed = false;
        }
    }
    if (watched == windowHandle() && event->type() == QEvent::Paint && m_mapped) {
        InvalidateUncovered(static_cast<QPaintEvent*>(event)->region());
    }
    return QMainWindow::eventFilter(watched, event);
}

void QtFrameWindow::InvalidateUncovered(const QRegion& region) {
    const bool whole = (QRegion(rect()) - region).isEmpty();
    const bool underMenu = (region - m_popupArea).isEmpty();
    const bool settled = m_sinceReshape.isValid() && m_sinceReshape.elapsed() >= kSettleMs;
    if (!whole && !underMenu && settled) InvalidateViews(region);
}

void QtFrameWindow::resizeEvent(QResizeEvent* event) {
    m_sinceReshape.start();
    ScheduleFillCheck();
    QMainWindow::resizeEvent(event);
}

void QtFrameWindow::moveEvent(QMoveEvent* event) {
    ScheduleFillCheck();
    QMainWindow::moveEvent(event);
}

void QtFrameWindow::InvalidateViews(const QRegion& windowRegion) {
    if (!m_view) return;
    for (const QRect& r : windowRegion) {
        const QRect local(m_view->mapFrom(this, r.topLeft()), r.size());
        m_view->InvalidateUnder(local.intersected(m_view->rect()));
    }
}

std::unique_ptr<NativeWindow> CreateNativeFrame(CWnd* frame, const MenuResource* menu, const AcceleratorTable* keys) {
    return std::make_unique<QtFrameWindow>(frame, menu, keys);
}

std::unique_ptr<NativeWindow> CreateNativeView(CWnd* view, NativeWindow& frame, SIZE client) {
    auto* qframe = dynamic_cast<QtFrameWindow*>(&frame);
    auto widget = std::make_unique<QtViewWidget>(view, client, qframe);
    if (qframe) qframe->SetView(widget.get());
    return widget;
}

} // namespace platform
