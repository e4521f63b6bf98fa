// Stands in for TranslateMessage on the view's keys: a Qt key press becomes the WM_KEYDOWN of
// its virtual key and the WM_CHAR of the character it types, as Windows queues them. Differs
// from Windows: only the virtual keys the game reads have a WM_KEYDOWN, no WM_KEYUP is made,
// and WM_CHAR carries the character's Unicode code point.
#pragma once
#include "platform/messages.h"
#include <vector>

class CWnd;
class QKeyEvent;

namespace platform {

// The messages a key press on the view makes, in the order Windows posts them; none for a key
// held with Ctrl, Alt or Meta (the frame's: menus and accelerators) or one the game has no use
// for. A key held down repeats with KF_REPEAT; each message carries the event's time.
std::vector<Message> KeyMessages(CWnd* view, const QKeyEvent& event);

} // namespace platform
