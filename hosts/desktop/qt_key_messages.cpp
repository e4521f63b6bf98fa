// The view's keys as Windows would queue them; see qt_key_messages.h.
#include "hosts/desktop/qt_key_messages.h"
#include "platform/win_types.h"
#include <QKeyEvent>

namespace platform {
namespace {

// Qt's key to the virtual key the game reads, or 0. The keypad's Enter is Enter, and its arrows
// (Num Lock off) are arrows, as on Windows.
UINT VirtualKey(int key) {
    switch (key) {
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Escape: return VK_ESCAPE;
    default: return 0;
    }
}

// A character the player typed: not a control character, and not the space, which is the
// Space key's WM_KEYDOWN.
bool Typed(char32_t c) { return c > 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0); }

} // namespace

std::vector<Message> KeyMessages(CWnd* view, const QKeyEvent& event) {
    std::vector<Message> out;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return out;
    const UINT flags = event.isAutoRepeat() ? KF_REPEAT : 0;
    const auto time = static_cast<int64_t>(event.timestamp());
    if (const UINT vk = VirtualKey(event.key())) out.push_back(Message{view, WM_KEYDOWN, vk, {}, flags, time});
    for (const char32_t c : event.text().toUcs4()) {
        if (Typed(c)) out.push_back(Message{view, WM_CHAR, c, {}, flags, time});
    }
    return out;
}

} // namespace platform
