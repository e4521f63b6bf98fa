// Stands in for USER's message queue and the order GetMessage keeps: posted input and commands
// first, in the order they came, then WM_PAINT for a window with an invalid area, then WM_TIMER
// for one due timer. Nothing is dispatched while a handler runs, except from a modal loop that
// handler starts (message box, dialog), which gets paints and ticks while input waits.
// Differs from Windows: one queue for the whole single-threaded program; an invalid area is
// a list of rectangles rather than a region; input queued before a modal loop waits for it to end.
#pragma once
#include "platform/timers.h"
#include "platform/win_types.h"
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

class CWnd;

namespace platform {

struct Message {
    CWnd* wnd = nullptr;
    UINT message = 0;
    UINT_PTR wParam = 0;   // command id, timer id, hit-test code, mouse key flags
    POINT pt{};            // mouse messages: client (or, non-client: screen) coordinates
    UINT flags = 0;        // WM_KEYDOWN, WM_CHAR: KF_REPEAT when the key was already down
    // When the event happened, in milliseconds of the host's event clock (GetMessageTime);
    // a message posted with none gets the monotonic clock's time of posting.
    int64_t time = 0;
};

// What BeginPaint hands over: the area to repaint and whether it is erased first.
struct PaintRequest {
    std::vector<RECT> invalid;
    bool erase = false;
};

class MessageQueue {
public:
    void Post(const Message& msg);
    bool HasInput() const { return !m_input.empty(); }

    // The window's invalid area grows by rc; erase is kept once asked for.
    void Invalidate(CWnd* wnd, const RECT& rc, bool erase);
    bool NeedsPaint(const CWnd* wnd) const;
    bool AnyPaint() const { return !m_paints.empty(); }
    // Takes the window's invalid area and validates it (BeginPaint).
    PaintRequest TakePaint(CWnd* wnd);

    // Drops everything queued for a window that is being destroyed.
    void Forget(CWnd* wnd);

    // The next message at nowMs in Windows' order, or none. Input is skipped when takeInput
    // is false (a modal loop runs).
    std::optional<Message> Next(TimerTable& timers, int64_t nowMs, bool takeInput);

    void PostQuit(int exitCode);
    std::optional<int> QuitCode() const { return m_quit; }
    void ClearQuit() { m_quit.reset(); }

private:
    struct PendingPaint {
        CWnd* wnd;
        PaintRequest request;
    };
    std::deque<Message> m_input;
    std::vector<PendingPaint> m_paints;   // in the order windows were first invalidated
    std::optional<int> m_quit;
};

// The program's one queue and timer table, and the guard that keeps dispatching out of
// running handlers.
class MessageLoop {
public:
    using Deliver = void (*)(const Message&);

    MessageQueue queue;
    TimerTable timers;

    // Who delivers a message to its window (the window layer sets it). For WM_PAINT it takes
    // the window's invalid area (TakePaint), so the same paint is never delivered twice.
    void SetDeliver(Deliver deliver) { m_deliver = deliver; }

    // Dispatches the next message due at nowMs; false when nothing was dispatched, because
    // nothing is due or because a handler is running outside a modal loop.
    bool DispatchOne(int64_t nowMs);
    // Runs fn as a handler: nothing queued is dispatched until it returns.
    template <class F> void RunHandler(F&& fn) {
        HandlerScope scope(*this);
        fn();
    }
    bool InHandler() const { return m_handlerDepth > 0; }
    bool CanDispatch() const { return m_handlerDepth == 0; }

    // A modal loop (message box, dialog) runs for the life of this object: the handler that
    // started it is set aside, so the loop can dispatch paints and ticks, but no input.
    class ModalScope {
    public:
        explicit ModalScope(MessageLoop& loop);
        ~ModalScope();
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;

    private:
        MessageLoop& m_loop;
        int m_savedHandlerDepth;
    };
    bool InModalLoop() const { return m_modalDepth > 0; }

private:
    class HandlerScope {
    public:
        explicit HandlerScope(MessageLoop& loop) : m_loop(loop) { ++m_loop.m_handlerDepth; }
        ~HandlerScope() { --m_loop.m_handlerDepth; }

    private:
        MessageLoop& m_loop;
    };
    Deliver m_deliver = nullptr;
    int m_handlerDepth = 0;
    int m_modalDepth = 0;
};

MessageLoop& TheMessageLoop();

} // namespace platform
