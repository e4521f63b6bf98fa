// Device contexts on QPainter: over a view's framebuffer (client and paint DCs, and tests) and
// over any active painter (a printer page: device units are the printer's pixels).
#pragma once
#include "platform/dc.h"
#include "platform/dc_impl.h"
#include <memory>

class QPainter;

namespace platform {

class Framebuffer;

// Device units are the framebuffer's logical pixels; what is drawn is marked dirty on it.
std::unique_ptr<DcImpl> MakeFramebufferDcImpl(Framebuffer& framebuffer);
// The painter must stay active while the DC lives; each call saves and restores its state.
std::unique_ptr<DcImpl> MakePainterDcImpl(QPainter& painter, bool printing);

std::unique_ptr<CDC> MakeFramebufferDC(Framebuffer& framebuffer);
std::unique_ptr<CDC> MakePainterDC(QPainter& painter, bool printing);

} // namespace platform
