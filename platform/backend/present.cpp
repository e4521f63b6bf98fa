// The framebuffers behind the views and presenting them (GdiFlush, sound starts, handler returns).
#include "platform/backend/framebuffer.h"

namespace platform {

Framebuffer* FramebufferOf(const CWnd*) { return nullptr; }

void PresentAll() {}

} // namespace platform
