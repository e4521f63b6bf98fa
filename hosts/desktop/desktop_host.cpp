// The desktop host; see desktop_host.h. Each call goes to the file that does it in Qt or SDL.
#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/event_loop.h"
#include "hosts/desktop/native_window.h"
#include "hosts/desktop/print_module_loader.h"
#include "hosts/desktop/qt_dc.h"
#include "hosts/desktop/qt_settings.h"
#include "hosts/desktop/qt_view_accessible.h"
#include "hosts/desktop/sdl_audio.h"
#include "hosts/desktop/window_icon.h"

namespace platform {
namespace {

// Holds no state of its own: each call is forwarded to a free function in sdl_audio, so two
// SdlVoice objects would drive the same voice.
class SdlVoice : public HostVoice {
public:
    void PrepareEnvironment() override { sdl_audio::SetEnvironment(); }
    std::optional<std::vector<int16_t>> Decode(const void* image, size_t size) override {
        return sdl_audio::DecodeForVoice(image, size);
    }
    bool Open() override { return sdl_audio::OpenVoice(); }
    void Play(const std::vector<int16_t>& samples) override { sdl_audio::PlayOnVoice(samples); }
    void Stop() override { sdl_audio::StopVoice(); }
    size_t Queued() override { return sdl_audio::QueuedSamples(); }
    void Close() override { sdl_audio::CloseVoice(); }
    void EndThread() override { sdl_audio::EndThread(); }
};
// Samples pass as bare int16_t values with no rate beside them, so if the two constants drifted
// apart, sound would play at the wrong speed and pitch; the build stops instead.
static_assert(sdl_audio::kVoiceRate == HostVoice::kRate);

class DesktopHost : public Host {
public:
    std::unique_ptr<NativeWindow> CreateFrame(CWnd* frame, const MenuResource* menu,
                                              const AcceleratorTable* keys) override {
        return CreateNativeFrame(frame, menu, keys);
    }
    std::unique_ptr<NativeWindow> CreateView(CWnd* view, NativeWindow& frame, SIZE client) override {
        // Runs once per view made, not in InstallDesktopHost, which main calls before Qt starts.
        InstallViewAccessibility();   // Qt is running by now
        return CreateNativeView(view, frame, client);
    }
    // The platform:: qualifier is needed: unqualified, the name would find this member and the
    // call would recurse without end.
    void SetFrameIcon(NativeWindow& frame, UINT nIDResource) override { platform::SetFrameIcon(frame, nIDResource); }
    void OpenMenuAt(CWnd* wnd, UINT hitTest, POINT screenPoint) override {
        DefaultNcLButtonDown(wnd, hitTest, screenPoint);
    }
    void TakeEvents() override { TakeQtEvents(); }
    // dueMs is a moment on the monotonic clock, not a duration: at 5000, a dueMs of 5040 sleeps at
    // most 40 ms, and a past one does not sleep on the timer. Without a value only an event ends
    // the wait.
    void WaitForEvents(std::optional<int64_t> dueMs) override { WaitForQtEvents(dueMs); }
    int MessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type) override {
        return RunMessageBox(owner, text, caption, type);
    }
    int DialogBox(CWnd* owner, const DialogTemplate& dialog) override { return RunDialogBox(owner, dialog); }
    TextRenderer& Text() override { return QtText(); }
    HostVoice& Voice() override { return m_voice; }
    PrintUi& Print() override { return QtPrintUi(); }
    HostProfile& Profile() override { return m_profile; }
    HostAccessibility& Accessibility() override { return DesktopAccessibility(); }

private:
    SdlVoice m_voice;
    QtProfile m_profile;
};

} // namespace

void InstallDesktopHost() {
    // Static, so the pointer given to InstallHost outlives main's work. Its members are
    // constructed here too, before the QApplication exists, so their constructors must not need
    // one.
    static DesktopHost host;
    InstallHost(&host);
}

} // namespace platform
