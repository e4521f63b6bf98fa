// The real window behind a CWnd, as the Windows-shaped code sees it: no Qt types here, so
// window.cpp and app.cpp stay plain C++. The Qt implementation is in qt_frame_window.cpp.
#pragma once
#include <string>

namespace platform {

class NativeWindow {
public:
    virtual ~NativeWindow() = default;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void Show(int nCmdShow) = 0;
    virtual bool IsVisible() const = 0;
};

} // namespace platform
