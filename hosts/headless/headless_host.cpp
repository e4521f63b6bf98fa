// The headless host; see headless_host.h.
#include "hosts/headless/headless_host.h"
#include "hosts/common/memory_profile.h"
#include "hosts/common/stb_text.h"
#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/framebuffer.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/window_impl.h"
#include "platform/print.h"
#include "platform/test_api.h"
#include "platform/wave_decode.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace platform::headless {
namespace {

// Holds what the tests script and what they read back. It is one struct so that Reset can clear it
// by assigning a fresh one; a field added here is cleared too unless Reset carries it over, as it
// does renderScale.
struct State {
    int renderScale = 1;
    std::vector<Message> pending;   // input not yet taken by the pump
    size_t presentCount = 0;
    Present lastPresent;
    UINT frameIcon = 0;
    std::vector<std::string> said;   // what a screen reader was told, in order
    size_t accessibilityUpdates = 0;
};
// The one State, made at first use, so it is ready whatever the order in which other static
// objects are built.
State& S() {
    static State state;
    return state;
}

// Remembers only what it was told; Caption reads the text back through FrameOf.
class Frame : public NativeWindow {
public:
    void SetCaption(const std::string& text) override { caption = text; }
    void Show(int) override { visible = true; }
    bool IsVisible() const override { return visible; }
    std::string caption;
    bool visible = false;
};

class View : public NativeWindow {
public:
    // The scale is read once, here, so a later SetRenderScale leaves this view as it is. The
    // presenter holds a pointer to the view, which works because the framebuffer that keeps it is
    // a member and goes with it. Each present replaces the last: after three, the count is 3 and
    // lastPresent holds the third.
    View(const CWnd* view, SIZE client) : m_view(view) {
        m_fb.Resize(client.cx, client.cy, S().renderScale);
        m_fb.SetPresenter([this](const std::vector<RECT>& changed) {
            ++S().presentCount;
            S().lastPresent = Present{m_view, changed};
        });
    }
    void SetCaption(const std::string&) override {}
    void Show(int) override { m_visible = true; }
    bool IsVisible() const override { return m_visible; }
    Framebuffer* Pixels() override { return &m_fb; }

private:
    const CWnd* m_view;
    Framebuffer m_fb;
    bool m_visible = false;
};

// A device that takes every sample at once and plays nothing; the sounds are decoded as a
// voice would play them.
class Voice : public HostVoice {
public:
    std::optional<std::vector<int16_t>> Decode(const void* image, size_t size) override {
        return DecodeWaveMono(image, size, kRate);
    }
    bool Open() override { return true; }
    void Play(const std::vector<int16_t>&) override {}
    void Stop() override {}
    // Play drops its samples, so the device has nothing left to play at any time and no test has
    // to wait for a sound to end.
    size_t Queued() override { return 0; }
    void Close() override {}
};

// Keeps what a screen reader would have been told; the description itself is the platform's.
class Listener : public HostAccessibility {
public:
    // Appends, so the words of several updates stay in order until Reset or ClearSaid. The
    // description is not kept here; LastDescription gives the platform's copy.
    void Update(CWnd*, const AccessibleDescription&, const std::vector<std::string>& said) override {
        ++S().accessibilityUpdates;
        S().said.insert(S().said.end(), said.begin(), said.end());
    }
};

class HeadlessHost : public Host {
public:
    std::unique_ptr<NativeWindow> CreateFrame(CWnd*, const MenuResource*, const AcceleratorTable*) override {
        return std::make_unique<Frame>();
    }
    std::unique_ptr<NativeWindow> CreateView(CWnd* view, NativeWindow&, SIZE client) override {
        return std::make_unique<View>(view, client);
    }
    void SetFrameIcon(NativeWindow&, UINT nIDResource) override { S().frameIcon = nIDResource; }
    void OpenMenuAt(CWnd*, UINT, POINT) override {}   // no menu bar to open
    // The list is swapped out before anything is posted, so S().pending is already empty during
    // the loop, and input added meanwhile waits for the next round without disturbing the
    // iteration. Messages are posted in the order they were scripted.
    void TakeEvents() override {
        std::vector<Message> pending;
        pending.swap(S().pending);
        for (const Message& m : pending) TheMessageLoop().queue.Post(m);
    }
    // Nothing comes from outside but scripted input, which is queued before the pump runs: a
    // wait is for the next timer. A driven clock moves straight to it; the real one is slept on.
    void WaitForEvents(std::optional<int64_t> dueMs) override {
        // Scripted input counts as an event that has already come, so the clock must not move
        // before TakeEvents has delivered it.
        if (!S().pending.empty()) return;
        // With no input and no timer nothing could end the wait, so the run stops with a message
        // instead of hanging.
        if (!dueMs) {
            std::fputs("sumbrix: the headless host was asked to wait with no timer set and no input to come\n", stderr);
            std::abort();
        }
        if (DrivenClock* clock = CurrentDrivenClock()) {
            // With the clock at 1200 and a timer due at 1500 the step is 300. A timer already
            // overdue gives 0, so time does not run backwards. The wall clock takes the same step,
            // which keeps the two in agreement on the time passed.
            const int64_t step = std::max<int64_t>(0, *dueMs - clock->monotonicMs);
            clock->monotonicMs += step;
            clock->wallMs += step;
        } else {
            SleepMs(std::max<int64_t>(0, *dueMs - MonotonicMs()));
        }
    }
    // Answers IDOK at once, whatever buttons type asks for, and leaves a record for the test to
    // inspect.
    int MessageBox(CWnd*, const std::string& text, const std::string& caption, UINT type) override {
        test::RecordShownBox({text, caption, type, 0});
        return IDOK;
    }
    // The dialog's controls are not run. A template has no message text to record, so its caption
    // fills both the text and the caption.
    int DialogBox(CWnd*, const DialogTemplate& dialog) override {
        test::RecordShownBox({dialog.caption, dialog.caption, 0, 0});
        return IDOK;
    }
    TextRenderer& Text() override { return m_text; }
    HostVoice& Voice() override { return m_voice; }
    PrintUi& Print() override { return m_print; }
    HostProfile& Profile() override { return m_profile; }
    HostAccessibility& Accessibility() override { return m_listener; }

private:
    Listener m_listener;
    StbTextRenderer m_text;
    // Qualified because inside this class the plain name Voice means the member function above.
    headless::Voice m_voice;
    UnavailablePrintUi m_print{"There is no printer on this system."};
    MemoryProfile m_profile;
};

// Null for a null window and for one whose native window is not a Frame, such as a view.
Frame* FrameOf(const CWnd* wnd) { return wnd ? dynamic_cast<Frame*>(wnd->Impl()->native.get()) : nullptr; }
} // namespace

// The host is static because InstallHost is given its address and it has to outlive this call.
// Installing again passes the same object and starts with cleared state.
void Install() {
    static HeadlessHost host;
    InstallHost(&host);
    Reset();
}

// The render scale is a setting rather than a record, so it survives; everything else, the frame
// icon and the spoken words included, returns to its initial value.
void Reset() {
    const int scale = S().renderScale;
    S() = State{};
    S().renderScale = scale;
}

// Out-of-range values are brought to the nearest limit: 0 becomes 1 and 5 becomes 3.
void SetRenderScale(int scale) { S().renderScale = std::clamp(scale, 1, 3); }

void Press(CWnd* view, POINT client, UINT keys) { S().pending.push_back(Message{view, WM_LBUTTONDOWN, MK_LBUTTON | keys, client}); }
void DoubleClick(CWnd* view, POINT client) {
    S().pending.push_back(Message{view, WM_LBUTTONDBLCLK, MK_LBUTTON, client});
}

// The time is stamped now, not when the pump takes the message, so a driven clock that moves in
// between does not change it.
void Key(CWnd* view, UINT virtualKey, UINT flags) {
    S().pending.push_back(Message{view, WM_KEYDOWN, virtualKey, {}, flags, MonotonicMs()});
}
void Char(CWnd* view, char character) {
    // Where char is signed, a character above 127 would widen to a huge value; the cast turns the
    // byte 0xE9 into 233.
    S().pending.push_back(Message{view, WM_CHAR, static_cast<unsigned char>(character), {}, 0, MonotonicMs()});
}
const std::vector<std::string>& Said() { return S().said; }
void ClearSaid() { S().said.clear(); }
size_t AccessibilityUpdates() { return S().accessibilityUpdates; }

size_t PresentCount() { return S().presentCount; }
// Refers to the live state, so the next present or a Reset changes what the caller sees; copy it
// to compare two presents.
const Present& LastPresent() { return S().lastPresent; }
std::string Caption(const CWnd* frame) {
    const Frame* f = FrameOf(frame);
    return f ? f->caption : std::string();
}
UINT FrameIcon() { return S().frameIcon; }

} // namespace platform::headless
