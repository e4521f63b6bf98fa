// The framebuffers behind the views and presenting them: after every handler, on GdiFlush,
// before every sound. Each view widget repaints (not update) its changed area, so the pixels
// reach the display server even while a handler blocks.
#include "platform/framebuffer.h"
#include "platform/backend/qt_view_widget.h"

namespace platform {

Framebuffer* FramebufferOf(const CWnd* wnd) {
    QtViewWidget* view = ViewWidgetOf(wnd);
    return view ? &view->Fb() : nullptr;
}

void PresentAll() {
    for (QtViewWidget* view : QtViewWidget::All()) view->Fb().Present();
}

} // namespace platform
