// The desktop's real windows behind the CWnds, and its modal boxes (the Host's calls, without
// Qt types). The Qt side is in qt_frame_window.cpp, qt_view_widget.cpp and qt_dialogs.cpp.
#pragma once
#include "platform/host.h"
#include "platform/shell_resources.h"
#include "platform/win_types.h"
#include <memory>
#include <string>
#include <vector>

class CWnd;

namespace platform {

// The frame: a top-level window with the menu bar and keys of the given resources (either may
// be null); its client area shows the view.
std::unique_ptr<NativeWindow> CreateNativeFrame(CWnd* frame, const MenuResource* menu, const AcceleratorTable* keys);
// The view inside its frame: a framebuffer of the emulated client size, shown scaled to fit.
std::unique_ptr<NativeWindow> CreateNativeView(CWnd* view, NativeWindow& frame, SIZE client);

// DefWindowProc's handling of a non-client left press: on the menu bar (HTMENU) the menu under
// the point (screen coordinates) opens. Nothing else is done: the window manager owns the rest.
void DefaultNcLButtonDown(CWnd* wnd, UINT hitTest, POINT screenPoint);

// Modal boxes in a nested loop that keeps paints and ticks going; afterwards the views under
// them are invalidated, as the system does when a window closes over another.
int RunMessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type);
int RunDialogBox(CWnd* owner, const DialogTemplate& dialog);

} // namespace platform
