// The browser host: the view's framebuffer on a canvas, the page's presses as the view's mouse
// messages, the pump's waits and a handler's pauses as asyncify's sleeps (the page keeps
// running and showing every frame meanwhile), text by stb_truetype from the faces shipped with
// the page. Sound, printing and the shell's menu are not here yet: the voice has no device, the
// print path says why it cannot print, and boxes are the page's own alerts.
#include "platform/host/browser/browser_host.h"
#include "platform/host/common/stb_text.h"
#include "platform/clock.h"
#include "platform/framebuffer.h"
#include "platform/messages.h"
#include "platform/print.h"
#include "platform/window.h"
#include "platform/window_impl.h"
#include <emscripten.h>
#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

// The page's side (shell.html defines sumbrix.present and sumbrix.setClient).
EM_JS(void, js_present, (const uint32_t* pixels, int stride, int x, int y, int w, int h),
      { sumbrix.present(pixels, stride, x, y, w, h); });
EM_JS(void, js_set_client, (int width, int height, int scale), { sumbrix.setClient(width, height, scale); });
EM_JS(void, js_set_title, (const char* text), { document.title = UTF8ToString(text); });
EM_JS(void, js_alert, (const char* text), { window.alert(UTF8ToString(text)); });
EM_JS(int, js_device_pixel_ratio, (), { return Math.round(window.devicePixelRatio || 1); });

namespace platform {
namespace {
constexpr UINT MK_LBUTTON = 0x0001;

std::vector<Message>& Pending() {
    static std::vector<Message> pending;
    return pending;
}
CWnd* g_view = nullptr;   // the one view the page shows

class Frame : public NativeWindow {
public:
    void SetCaption(const std::string& text) override { js_set_title(text.c_str()); }
    void Show(int) override { m_visible = true; }
    bool IsVisible() const override { return m_visible; }

private:
    bool m_visible = false;
};

class View : public NativeWindow {
public:
    View(CWnd* view, SIZE client) {
        g_view = view;
        const int scale = std::clamp(js_device_pixel_ratio(), 1, 3);
        m_fb.Resize(client.cx, client.cy, scale);
        js_set_client(client.cx, client.cy, scale);
        m_fb.SetPresenter([this](const std::vector<RECT>& changed) {
            const PixelRows rows = m_fb.Rows();
            const int s = m_fb.Scale();
            for (const RECT& r : changed) {
                const int x = std::max(0, int(r.left) * s), y = std::max(0, int(r.top) * s);
                const int w = std::min(rows.width, int(r.right) * s) - x, h = std::min(rows.height, int(r.bottom) * s) - y;
                if (w > 0 && h > 0) js_present(rows.pixels + size_t(y) * size_t(rows.stride) + size_t(x), rows.stride, x, y, w, h);
            }
        });
    }
    ~View() override { g_view = nullptr; }
    void SetCaption(const std::string&) override {}
    void Show(int) override { m_visible = true; }
    bool IsVisible() const override { return m_visible; }
    Framebuffer* Pixels() override { return &m_fb; }

private:
    Framebuffer m_fb;
    bool m_visible = false;
};

class SilentVoice : public HostVoice {
public:
    std::optional<std::vector<int16_t>> Decode(const void*, size_t) override { return std::nullopt; }
    bool Open() override { return false; }
    void Play(const std::vector<int16_t>&) override {}
    void Stop() override {}
    size_t Queued() override { return 0; }
    void Close() override {}
};

class NoPrinter : public PrintUi {
public:
    bool HasPrinter() override { return false; }
    bool RunPrintDialog(CWnd*, PrintDialogKind, UINT, UINT) override { return false; }
    bool SelectPrinter(const std::string&) override { return false; }
    std::unique_ptr<PrintJob> CreateJob() override { return nullptr; }
    std::unique_ptr<PrintProgress> ShowProgress(CWnd*, const std::string&, const std::string&) override {
        return nullptr;
    }
    PreviewEnd RunPreview(CWnd*, UINT, UINT, UINT&, const DrawPage&) override { return PreviewEnd::Closed; }
    void ShowError(CWnd*, const std::string& text) override { js_alert(text.c_str()); }
    std::string Unavailable() override { return "Printing is not offered in the browser yet."; }
};

class MemoryProfile : public HostProfile {
public:
    std::optional<int> Read(const std::string& key, const std::string& app, const std::string& section,
                            const std::string& entry) override {
        const auto it = m_values.find({key, app, section, entry});
        return it == m_values.end() ? std::nullopt : std::optional<int>(it->second);
    }
    bool Write(const std::string& key, const std::string& app, const std::string& section, const std::string& entry,
               int value) override {
        m_values[{key, app, section, entry}] = value;
        return true;
    }
    std::string File(const std::string& key, const std::string& app) override { return key + "/" + app; }

private:
    std::map<std::tuple<std::string, std::string, std::string, std::string>, int> m_values;
};

// How long one sleep of the pump lasts at most while nothing is due: a press is taken within it.
constexpr int64_t kIdleSliceMs = 50;

class BrowserHost : public Host {
public:
    std::unique_ptr<NativeWindow> CreateFrame(CWnd*, const MenuResource*, const AcceleratorTable*) override {
        return std::make_unique<Frame>();
    }
    std::unique_ptr<NativeWindow> CreateView(CWnd* view, NativeWindow&, SIZE client) override {
        return std::make_unique<View>(view, client);
    }
    void SetFrameIcon(NativeWindow&, UINT) override {}
    void OpenMenuAt(CWnd*, UINT, POINT) override {}
    void TakeEvents() override {
        std::vector<Message> pending;
        pending.swap(Pending());
        for (const Message& m : pending) TheMessageLoop().queue.Post(m);
    }
    void WaitForEvents(std::optional<int64_t> dueMs) override {
        if (!Pending().empty()) return;
        const int64_t wait = dueMs ? std::clamp<int64_t>(*dueMs - MonotonicMs(), 0, kIdleSliceMs) : kIdleSliceMs;
        emscripten_sleep(unsigned(wait));
    }
    void PauseUntil(int64_t deadlineNs) override {
        const int64_t left = deadlineNs - MonotonicNs();
        // The page shows what was presented when it gets the thread back: every pause gives it.
        emscripten_sleep(unsigned(std::max<int64_t>(0, (left + 999'999) / 1'000'000)));
    }
    int MessageBox(CWnd*, const std::string& text, const std::string&, UINT) override {
        js_alert(text.c_str());
        return IDOK;
    }
    int DialogBox(CWnd*, const DialogTemplate& dialog) override {
        std::string text;
        for (const DialogControl& c : dialog.controls)
            if (c.kind == DialogControl::Static) text += c.text + "\n";
        js_alert(text.c_str());
        return IDOK;
    }
    TextRenderer& Text() override { return m_text; }
    HostVoice& Voice() override { return m_voice; }
    PrintUi& Print() override { return m_print; }
    HostProfile& Profile() override { return m_profile; }

private:
    StbTextRenderer m_text;
    SilentVoice m_voice;
    NoPrinter m_print;
    MemoryProfile m_profile;
};
} // namespace

void InstallBrowserHost() {
    static BrowserHost host;
    InstallHost(&host);
}

} // namespace platform

// A press on the canvas at client pixel (x, y); `second` for the second press of a double click.
extern "C" EMSCRIPTEN_KEEPALIVE void sumbrix_press(int x, int y, int second) {
    if (!platform::g_view) return;
    platform::Pending().push_back(platform::Message{platform::g_view, second ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN,
                                                    platform::MK_LBUTTON, POINT{x, y}});
}
