// The state behind a CWnd, the part of an HWND our windows need: parent, text, style, the
// emulated client size and the real (Qt) window that shows it.
#pragma once
#include "platform/cstring.h"
#include "platform/win_types.h"
#include <memory>

class CWnd;

namespace platform {

class NativeWindow;

class WindowImpl {
public:
    WindowImpl();
    ~WindowImpl();

    CWnd* parent = nullptr;
    CString text;
    DWORD style = 0;
    DWORD exStyle = 0;
    SIZE client{};              // client size in emulated pixels
    bool created = false;
    std::unique_ptr<NativeWindow> native;   // null for a window that is not on the screen
};

} // namespace platform
