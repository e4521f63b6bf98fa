// Stands in for USER's message queue; see messages.h.
#include "platform/messages.h"
#include "platform/clock.h"
#include <algorithm>

namespace platform {

// Keeps input, invalid areas and the quit code in separate stores, from which DispatchOne draws
// one message a call through Next. It delivers that message under a HandlerScope, so a nested
// DispatchOne returns false unless a ModalScope has reset the depth.
void MessageQueue::Post(const Message& msg) {
    m_input.push_back(msg);
    if (m_input.back().time == 0) m_input.back().time = MonotonicMs();
}

void MessageQueue::Invalidate(CWnd* wnd, const RECT& rc, bool erase) {
    // An empty rectangle adds no entry, so it cannot cause a WM_PAINT by itself.
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    auto it = std::find_if(m_paints.begin(), m_paints.end(), [&](const PendingPaint& p) { return p.wnd == wnd; });
    if (it == m_paints.end()) {
        m_paints.push_back(PendingPaint{wnd, {}});
        it = m_paints.end() - 1;
    }
    it->request.invalid.push_back(rc);
    it->request.erase = it->request.erase || erase;
}

bool MessageQueue::NeedsPaint(const CWnd* wnd) const {
    return std::any_of(m_paints.begin(), m_paints.end(), [&](const PendingPaint& p) { return p.wnd == wnd; });
}

PaintRequest MessageQueue::TakePaint(CWnd* wnd) {
    const auto it = std::find_if(m_paints.begin(), m_paints.end(), [&](const PendingPaint& p) { return p.wnd == wnd; });
    if (it == m_paints.end()) return {};
    PaintRequest request = std::move(it->request);
    m_paints.erase(it);
    return request;
}

void MessageQueue::Forget(CWnd* wnd) {
    std::erase_if(m_input, [&](const Message& m) { return m.wnd == wnd; });
    std::erase_if(m_paints, [&](const PendingPaint& p) { return p.wnd == wnd; });
}

std::optional<Message> MessageQueue::Next(TimerTable& timers, int64_t nowMs, bool takeInput) {
    if (takeInput && !m_input.empty()) {
        Message msg = m_input.front();
        m_input.pop_front();
        return msg;
    }
    // The entry stays listed until TakePaint or Forget removes it; while it stays, Next does not
    // reach the timers.
    if (!m_paints.empty()) return Message{m_paints.front().wnd, WM_PAINT, 0, {}};
    if (const auto tick = timers.TakeDue(nowMs)) return Message{tick->wnd, WM_TIMER, tick->id, {}};
    return std::nullopt;
}

// Next does not report the quit code; it stays readable through QuitCode until ClearQuit, and a
// later call replaces it.
void MessageQueue::PostQuit(int exitCode) { m_quit = exitCode; }

bool MessageLoop::DispatchOne(int64_t nowMs) {
    if (!CanDispatch()) return false;
    const std::optional<Message> msg = queue.Next(timers, nowMs, m_modalDepth == 0);
    if (!msg) return false;
    HandlerScope scope(*this);
    if (m_deliver) m_deliver(*msg);
    return true;
}

MessageLoop::ModalScope::ModalScope(MessageLoop& loop) : m_loop(loop), m_savedHandlerDepth(loop.m_handlerDepth) {
    ++m_loop.m_modalDepth;
    // Started from a handler at depth 1, the loop runs at 0, each dispatch raises it to 1 and
    // back, and the destructor restores 1. Nested scopes must therefore end in reverse order.
    m_loop.m_handlerDepth = 0;
}

MessageLoop::ModalScope::~ModalScope() {
    --m_loop.m_modalDepth;
    m_loop.m_handlerDepth = m_savedHandlerDepth;
}

MessageLoop& TheMessageLoop() {
    static MessageLoop loop;
    return loop;
}

} // namespace platform
