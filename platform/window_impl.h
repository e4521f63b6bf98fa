// The state behind a CWnd, the part of an HWND our windows need: parent and children, text,
// style, the emulated client size, the paint being handled and the host's real window.
#pragma once
#include "platform/cstring.h"
#include "platform/messages.h"
#include "platform/win_types.h"
#include <memory>
#include <optional>
#include <vector>

class CWnd;

namespace platform {

class NativeWindow;

class WindowImpl {
public:
    WindowImpl();
    ~WindowImpl();

    CWnd* parent = nullptr;
    std::vector<CWnd*> children;
    CString text;
    DWORD style = 0;
    DWORD exStyle = 0;
    SIZE client{};                       // client size in emulated pixels
    bool created = false;
    bool shown = false;                  // has been shown once
    int paintsHandled = 0;               // WM_PAINTs handled so far
    std::optional<PaintRequest> paint;   // while a WM_PAINT is being handled
    std::unique_ptr<NativeWindow> native;   // null for a window that is not on the screen
};

} // namespace platform
