// Qt's side of drawing: the text renderer for the view's framebuffer, and device contexts over
// any active painter (a printer page: device units are the printer's pixels).
#pragma once
#include "platform/dc.h"
#include "platform/dc_impl.h"
#include "platform/framebuffer_dc.h"
#include <memory>

class QPainter;

namespace platform {

class TextRenderer;

// Text through Qt's font engine, anti-aliased at the framebuffer's scale (the desktop host's
// renderer; used once the QApplication is made).
TextRenderer& QtText();

// The painter must stay active while the DC lives; each call saves and restores its state.
std::unique_ptr<DcImpl> MakePainterDcImpl(QPainter& painter, bool printing);
std::unique_ptr<CDC> MakePainterDC(QPainter& painter, bool printing);

} // namespace platform
