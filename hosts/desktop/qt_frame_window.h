// The frame's real window: a QMainWindow with the frame's caption and its menu bar and keys
// built from the menu and accelerator resources; its central widget is the view. Menu items,
// keys and the window manager's close become the frame's messages; exposures and restores
// become WM_PAINTs of the view.
#pragma once
#include "hosts/desktop/native_window.h"
#include <QElapsedTimer>
#include <QMainWindow>
#include <optional>

class QTimer;

class CWnd;

namespace platform {

class QtViewWidget;

class QtFrameWindow : public QMainWindow, public NativeWindow {
    Q_OBJECT
public:
    QtFrameWindow(CWnd* frame, const MenuResource* menu, const AcceleratorTable* keys);
    ~QtFrameWindow() override;

    void SetCaption(const std::string& text) override;
    void Show(int nCmdShow) override;
    bool IsVisible() const override { return isVisible(); }

    CWnd* Frame() const { return m_frame; }
    void SetView(QtViewWidget* view);
    // Opens the menu of the menu bar under a screen point, if any.
    void OpenMenuAt(QPoint global);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu(const MenuResource& menu);
    void AddKeys(const AcceleratorTable& keys);
    void PostCommand(UINT id);
    bool FilterMenuBarPress(QEvent* event);
    void InvalidateViews(const QRegion& windowRegion);
    void InvalidateUncovered(const QRegion& windowRegion);
    int MenuBarHeight() const;
    std::optional<QRect> WorkAreaPlace(QWindow& handle) const;
    QSize ResizeToWholeMultiple(bool maximise);
    static QMargins LogicalMargins(const QMargins& device, qreal dpr);
    void ScheduleFillCheck();
    void CheckFill();
    void RefillWorkArea();
    void ReleaseFixedSize();
    static bool FillsArea(const QRect& frame, const QRect& area);

    // Whether the frame is to fill the work area: not at all (shown at its own size), wanted
    // (maximising still allowed), or locked (it filled it once; maximising no longer offered).
    enum class Fill { None, Wanted, Locked };
    CWnd* m_frame;
    QtViewWidget* m_view = nullptr;
    bool m_mapped = false;      // exposed once: the show's own paint has covered it
    bool m_unexposed = false;   // unmapped or minimised since
    QElapsedTimer m_sinceReshape;   // since mapped, resized or changed state
    QRect m_popupArea;          // where the last menu was, in window coordinates
    Fill m_fill = Fill::None;
    QTimer* m_fillCheck = nullptr;
    int m_fillTries = 0;        // times in a row the frame took the work area itself
};

} // namespace platform
