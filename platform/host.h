// What the platform asks of the world it runs in: everything above this line (the window,
// message, drawing, sound and print stand-ins, and the game on them) is plain C++; a host (the
// desktop's Qt and SDL, the headless one of the tests) supplies what is below it. One host is
// installed at start-up, before the first window, and stays for the run. No toolkit types here.
#pragma once
#include "platform/shell_resources.h"
#include "platform/win_types.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CWnd;

namespace platform {

class Framebuffer;
class HostAccessibility;
class PrintUi;
class TextRenderer;

// The real window behind a CWnd. A view's has the framebuffer it shows; the host presents the
// framebuffer's changed rectangles (its presenter) and turns presses on the window into the
// view's mouse messages.
class NativeWindow {
public:
    NativeWindow();
    virtual ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void Show(int nCmdShow) = 0;
    virtual bool IsVisible() const = 0;
    virtual Framebuffer* Pixels() { return nullptr; }   // null for a frame
    static const std::vector<NativeWindow*>& All();     // in the order they were made
};

// The one voice sounds play on: signed 16-bit mono samples at kRate, a new sound cutting the
// one playing. Called from the UI thread and the sound layer's own, never at once.
class HostVoice {
public:
    static constexpr int kRate = 22050;
    virtual ~HostVoice() = default;
    virtual void PrepareEnvironment() {}   // before any thread starts
    // A whole RIFF WAVE image in the voice's format; needs no device. nullopt if unreadable.
    virtual std::optional<std::vector<int16_t>> Decode(const void* image, size_t size) = 0;
    virtual bool Open() = 0;   // false when there is no device
    virtual void Play(const std::vector<int16_t>& samples) = 0;
    virtual void Stop() = 0;
    virtual size_t Queued() = 0;   // samples handed over that the device has not taken yet
    virtual void Close() = 0;      // may be opened again
    virtual void EndThread() {}    // a thread that used the voice is about to end
    // Whether the sound layer closes the device once it has been idle a while (a thread of its
    // own waits for that); a voice that costs nothing while silent stays open.
    virtual bool ClosesWhenIdle() const { return true; }
};

// The profile's store: numbers by section and entry in the file of a key and application.
class HostProfile {
public:
    virtual ~HostProfile() = default;
    virtual std::optional<int> Read(const std::string& key, const std::string& application,
                                    const std::string& section, const std::string& entry) = 0;
    virtual bool Write(const std::string& key, const std::string& application, const std::string& section,
                       const std::string& entry, int value) = 0;
    virtual std::string File(const std::string& key, const std::string& application) = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // The frame: a top-level window with the caption, the menu bar and keys of the given
    // resources (either may be null), shown maximised; its client area shows the view.
    virtual std::unique_ptr<NativeWindow> CreateFrame(CWnd* frame, const MenuResource* menu,
                                                      const AcceleratorTable* keys) = 0;
    // The view inside its frame: a framebuffer of the emulated client size, shown scaled to fit.
    virtual std::unique_ptr<NativeWindow> CreateView(CWnd* view, NativeWindow& frame, SIZE client) = 0;
    virtual void SetFrameIcon(NativeWindow& frame, UINT nIDResource) = 0;
    // A left press on the menu bar (HTMENU, screen coordinates): the menu under it opens.
    virtual void OpenMenuAt(CWnd* wnd, UINT hitTest, POINT screenPoint) = 0;

    // The message pump. TakeEvents turns what the host has pending (presses, keys, menu
    // commands, exposures) into messages without waiting; WaitForEvents sleeps until the host
    // has an event or the monotonic clock reaches dueMs (no deadline: an event only).
    virtual void TakeEvents() = 0;
    virtual void WaitForEvents(std::optional<int64_t> dueMs) = 0;
    // A handler's pause (the wheel between frames, a sound waited for): returns when the
    // monotonic clock (steady_clock's nanoseconds) reaches deadlineNs, presenting nothing and
    // taking no input meanwhile. The default sleeps the thread; a host whose display runs on
    // this thread lets it run.
    virtual void PauseUntil(int64_t deadlineNs);

    // Modal boxes, run so that paints and ticks go on under them; the views they covered are
    // repainted when they close.
    virtual int MessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type) = 0;
    virtual int DialogBox(CWnd* owner, const DialogTemplate& dialog) = 0;

    virtual TextRenderer& Text() = 0;     // rasterises text runs into framebuffers
    virtual HostVoice& Voice() = 0;
    virtual PrintUi& Print() = 0;         // the print path's dialogs, page surface and preview
    virtual HostProfile& Profile() = 0;
    // Where the views' descriptions go for a screen reader (accessibility.h); the default
    // listens to nothing.
    virtual HostAccessibility& Accessibility();
};

// The host installed; aborts with a message when none is.
void InstallHost(Host* host);
Host& TheHost();
bool HasHost();

} // namespace platform
