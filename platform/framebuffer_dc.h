// Device contexts over a view's framebuffer: client and paint DCs (and tests'). Device units are
// the framebuffer's logical pixels; what is drawn is marked dirty on it.
#pragma once
#include "platform/dc.h"
#include "platform/dc_impl.h"
#include <memory>

namespace platform {

class Framebuffer;

std::unique_ptr<DcImpl> MakeFramebufferDcImpl(Framebuffer& framebuffer);
std::unique_ptr<CDC> MakeFramebufferDC(Framebuffer& framebuffer);

} // namespace platform
