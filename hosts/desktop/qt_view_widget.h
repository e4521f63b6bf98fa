// The view's real window: a QWidget that shows the view's framebuffer scaled to fit (keeping
// the aspect ratio, centred) and turns presses and keys on it into the view's mouse and key
// messages. It has the keyboard focus; once keys are used it outlines the part of the board the
// keyboard's cursor is on, over the picture (never in it), and it tells a screen reader what
// the board shows (qt_view_accessible.h).
#pragma once
#include "platform/framebuffer.h"
#include "hosts/desktop/native_window.h"
#include "platform/accessibility.h"
#include "platform/emulated_screen.h"
#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

class CWnd;
class QPainter;

namespace platform {

class ViewAccessibility;

class QtViewWidget : public QWidget, public NativeWindow {
    Q_OBJECT
public:
    QtViewWidget(CWnd* view, SIZE client, QWidget* parent);
    ~QtViewWidget() override;

    CWnd* View() const { return m_view; }
    Framebuffer& Fb() { return m_fb; }
    Framebuffer* Pixels() override { return &m_fb; }

    void SetCaption(const std::string&) override {}
    void Show(int) override { show(); }
    bool IsVisible() const override { return isVisible(); }

    // How the client area sits in this widget now, in device pixels.
    Presentation CurrentPresentation() const;
    // Renders at the scale a real area of this many device pixels will show (before showing).
    void PrepareRenderScale(int deviceWidth, int deviceHeight);
    // The client pixel under a widget position, or none in the margins.
    std::optional<POINT> ClientPointAt(QPointF logical) const;
    // The middle of a client pixel, in widget coordinates (for tests that press on it).
    QPointF WidgetPointOf(POINT client) const;
    // Asks for a WM_PAINT, with erase, of the client area under a rectangle of this widget.
    void InvalidateUnder(const QRect& widgetRect);
    // The rectangle of this widget that shows a client rectangle.
    QRect WidgetRectOf(const RECT& client) const;

    // The view's description for a screen reader has changed (HostAccessibility::Update): the
    // keyboard's cursor is drawn where it says, and a reader is told.
    void Describe(const AccessibleDescription& description, const std::vector<std::string>& said);
    ViewAccessibility& Accessibility();
    // The same once a description was given, else null (also while the widget is destroyed).
    ViewAccessibility* Described() const { return m_accessibility.get(); }
    // The client rectangle the keyboard's cursor outlines, if it is shown.
    std::optional<RECT> KeyCursor() const { return m_keyCursor; }
    // Whether the player has used a key on a view: from then on the board is described at every
    // present, for its cursor, even with no screen reader.
    static bool KeysUsed();

    // Every view widget alive, for presenting.
    static const std::vector<QtViewWidget*>& All();

    // Keys a screen reader is being shown before the view gets them (Qt's accessibility bridge
    // holds each key while the reader decides whether it is the reader's): true while one is
    // on its way, with the moment after which it counts as the reader's (monotonic ms).
    static bool KeysOnTheirWay(int64_t nowMs, int64_t* untilMs);
    // Notes, ahead of Qt's bridge, each key the player presses on a view's window (once, after
    // the bridge's own note-taker, which Qt installs when a reader starts listening).
    static void WatchKeysAhead();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PresentRegion(const QRegion& changed);
    // `own`: the view's size in the device pixels painted on.
    // `fresh`: the window's new picture, whose pages are to be made ready first (else null).
    void PaintDevicePixels(QPainter& painter, const Presentation& p, const QRect& device, const QSize& own,
                           QImage* fresh);
    QImage* FreshBackingStore();
    bool PaintInPlace(QPainter& painter, const Presentation& p, const QRect& device, const QSize& own, bool fresh);
    void PostMouse(UINT message, QMouseEvent* event);
    void PaintKeyCursor(QPainter& painter, const Presentation& p) const;
    QRect KeyCursorArea() const;   // what the cursor covers, in widget coordinates
    int DeviceWidth() const;
    int DeviceHeight() const;

    CWnd* m_view;
    SIZE m_client;
    Framebuffer m_fb;
    QImage m_scratch;   // a band of device pixels on their way to the screen
    std::pair<const void*, qsizetype> m_prefaulted{nullptr, 0};   // the window's picture made ready
    std::optional<RECT> m_keyCursor;   // client pixels
    std::unique_ptr<ViewAccessibility> m_accessibility;   // made at the first description
};

// The view widget behind a window, or null.
QtViewWidget* ViewWidgetOf(const CWnd* wnd);
// The top-level Qt window a window lives in (for owners of dialogs), or null.
QWidget* TopLevelWidgetOf(const CWnd* wnd);
// After a modal window at globalRect (screen coordinates) closes: the views it covered repaint.
void InvalidateViewsUnder(const QRect& globalRect);

} // namespace platform
