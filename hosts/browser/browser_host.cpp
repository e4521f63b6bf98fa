// The browser host: the view's framebuffer on a canvas, the page's presses and the board's keys
// as the view's mouse and key messages, the menu bar and accelerators as the frame's commands,
// the view's description for a screen reader as the page's elements, modal boxes as the page's own, the
// pump's waits and a handler's pauses as asyncify's sleeps (the page keeps running and showing
// every frame meanwhile), sounds through Web Audio, text by stb_truetype from the faces shipped
// with the page, the print-out through the browser's print dialog (browser_print.cpp).
#include "hosts/browser/browser_host.h"
#include "hosts/browser/browser_print.h"
#include "hosts/browser/json.h"
#include "hosts/common/memory_profile.h"
#include "hosts/common/stb_text.h"
#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/framebuffer.h"
#include "platform/messages.h"
#include "platform/print.h"
#include "platform/resources.h"
#include "platform/shell_resources.h"
#include "platform/wave_decode.h"
#include "platform/window.h"
#include "platform/window_impl.h"
#include <emscripten.h>
#include <algorithm>
#include <cstdlib>
#include <vector>

// The page's side (index.html defines the sumbrix object).
EM_JS(void, js_present, (const uint32_t* pixels, int stride, int x, int y, int w, int h),
      { sumbrix.present(pixels, stride, x, y, w, h); });
EM_JS(void, js_set_client, (int width, int height, int scale), { sumbrix.setClient(width, height, scale); });
EM_JS(void, js_set_title, (const char* text), { document.title = UTF8ToString(text); });
EM_JS(void, js_set_menu, (const char* json), { sumbrix.setMenu(JSON.parse(UTF8ToString(json))); });
EM_JS(void, js_show_box, (const char* json), { sumbrix.showBox(JSON.parse(UTF8ToString(json))); });
EM_JS(int, js_box_result, (), { return sumbrix.boxResult(); });
EM_JS(void, js_box_icon, (const uint32_t* argb, int width, int height), { sumbrix.boxIcon(argb, width, height); });
// The framebuffer's pixels per client pixel the page wants now (its devicePixelRatio, and a pinch's
// enlargement), whole and at least 1.
EM_JS(int, js_render_scale, (), { return sumbrix.renderScale(); });
EM_JS(void, js_play, (const int16_t* samples, int count, int rate), { sumbrix.play(samples, count, rate); });
EM_JS(void, js_stop, (), { sumbrix.stop(); });
EM_JS(int, js_queued, (int rate), { return sumbrix.queued(rate); });
// The pump's wait: asleep until the page hands over a press, key or menu command (which calls
// sumbrix.wake) or until `ms` have passed (-1: no timer is due, so only an event ends it). No
// timer runs while nothing is due, so an idle page uses no processor time. The promise is
// resolved from inside the export that queued the event; its continuation runs after that
// export has returned, as asyncify requires.
EM_ASYNC_JS(void, js_wait_for_event, (int ms), {
    await new Promise(resolve => {
        let timer = 0;
        sumbrix.wake = () => { clearTimeout(timer); sumbrix.wake = null; resolve(); };
        if (ms >= 0) timer = setTimeout(sumbrix.wake, ms);
    });
});
EM_JS(void, js_wake, (), { if (sumbrix.wake) sumbrix.wake(); });
EM_JS(void, js_describe, (const char* json), { sumbrix.describe(JSON.parse(UTF8ToString(json))); });

namespace platform {
namespace {

// The menu bar as the page draws it: [{text, items: [{text, id} or {} for a separator]}].
std::string MenuJson(const MenuResource& menu) {
    std::string out = "[";
    for (const MenuItem& popup : menu.popups) {
        if (out.size() > 1) out += ",";
        out += "{\"text\":" + Json(popup.text) + ",\"items\":[";
        bool first = true;
        for (const MenuItem& item : popup.items) {
            if (!first) out += ",";
            first = false;
            out += item.IsSeparator() ? "{}" : "{\"text\":" + Json(item.text) + ",\"id\":" + std::to_string(item.id) + "}";
        }
        out += "]}";
    }
    return out + "]";
}

std::vector<Message>& Pending() {
    static std::vector<Message> pending;
    return pending;
}
CWnd* g_view = nullptr;    // the one view the page shows
bool g_rescale = false;    // the page's render scale changed (a zoom, another screen, a pinch)
CWnd* g_frame = nullptr;   // its frame, which menu commands and keys go to
const AcceleratorTable* g_keys = nullptr;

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
        m_client = client;
        const int scale = std::max(1, js_render_scale());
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
    // The board at the page's render scale now: the picture carried over, then the view
    // repainted at the new scale, so its text is drawn sharp rather than stretched. Only between
    // handlers: a handler's DCs draw into the framebuffer it had.
    void FollowRenderScale() {
        const int scale = std::max(1, js_render_scale());
        if (scale == m_fb.Scale()) return;
        m_fb.Resize(m_client.cx, m_client.cy, scale);
        js_set_client(m_client.cx, m_client.cy, scale);
        g_view->Invalidate(TRUE);
    }

private:
    Framebuffer m_fb;
    SIZE m_client{};
    bool m_visible = false;
};

// The page's Web Audio: one voice, the game's sounds decoded by the platform. A browser plays
// nothing before the player's first gesture on the page; a sound asked for before it is dropped,
// not played late (the page's audio starts at the first press or key).
class WebAudioVoice : public HostVoice {
public:
    std::optional<std::vector<int16_t>> Decode(const void* image, size_t size) override {
        return DecodeWaveMono(image, size, kRate);
    }
    bool Open() override { return true; }
    void Play(const std::vector<int16_t>& samples) override { js_play(samples.data(), int(samples.size()), kRate); }
    void Stop() override { js_stop(); }
    size_t Queued() override { return size_t(js_queued(kRate)); }
    void Close() override { js_stop(); }
    bool ClosesWhenIdle() const override { return false; }
};

const char* RoleName(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::Button: return "button";
    case AccessibleRole::Card: return "card";
    case AccessibleRole::Status: return "status";
    case AccessibleRole::Picture: return "picture";
    case AccessibleRole::Text: break;
    }
    return "text";
}

// The view's description and the words said of its change, for the page's elements (which
// the screen reader reads) and its focus marker: {name, parts: [{id, role, name, value, rect:
// [l, t, r, b], pressable}], focus, showFocus, said: [...]}. The platform calls this only when
// the description changed or words are to be said.
class PageAccessibility : public HostAccessibility {
public:
    void Update(CWnd*, const AccessibleDescription& d, const std::vector<std::string>& said) override {
        std::string json = "{\"name\":" + Json(d.name) + ",\"parts\":[";
        for (size_t i = 0; i < d.parts.size(); ++i) {
            const AccessiblePart& p = d.parts[i];
            json += (i ? ",{\"id\":" : "{\"id\":") + Json(p.id) + ",\"role\":\"" + RoleName(p.role) +
                    "\",\"name\":" + Json(p.name) + ",\"value\":" + Json(p.value) + ",\"rect\":[" +
                    std::to_string(p.rect.left) + "," + std::to_string(p.rect.top) + "," +
                    std::to_string(p.rect.right) + "," + std::to_string(p.rect.bottom) +
                    "],\"pressable\":" + (p.pressable ? "true}" : "false}");
        }
        json += "],\"focus\":" + Json(d.focus) + ",\"showFocus\":" + (d.showFocus ? "true" : "false") + ",\"said\":[";
        for (size_t i = 0; i < said.size(); ++i) json += (i ? "," : "") + Json(said[i]);
        js_describe((json + "]}").c_str());
    }
};

class BrowserHost : public Host {
public:
    std::unique_ptr<NativeWindow> CreateFrame(CWnd* frame, const MenuResource* menu,
                                              const AcceleratorTable* keys) override {
        g_frame = frame;
        g_keys = keys;
        if (menu) js_set_menu(MenuJson(*menu).c_str());
        return std::make_unique<Frame>();
    }
    std::unique_ptr<NativeWindow> CreateView(CWnd* view, NativeWindow&, SIZE client) override {
        return std::make_unique<View>(view, client);
    }
    void SetFrameIcon(NativeWindow&, UINT) override {}
    void OpenMenuAt(CWnd*, UINT, POINT) override {}
    void TakeEvents() override {
        if (g_rescale && g_view && g_view->Impl()->native) {
            g_rescale = false;
            static_cast<View*>(g_view->Impl()->native.get())->FollowRenderScale();
        }
        std::vector<Message> pending;
        pending.swap(Pending());
        for (const Message& m : pending) TheMessageLoop().queue.Post(m);
    }
    void WaitForEvents(std::optional<int64_t> dueMs) override {
        if (!Pending().empty()) return;
        const int64_t limit = 24LL * 3600 * 1000;   // setTimeout's range is 32 bits of ms
        js_wait_for_event(dueMs ? int(std::clamp<int64_t>(*dueMs - MonotonicMs(), 0, limit)) : -1);
    }
    void PauseUntil(int64_t deadlineNs) override {
        const int64_t left = deadlineNs - MonotonicNs();
        // The page shows what was presented when it gets the thread back: every pause gives it.
        emscripten_sleep(unsigned(std::max<int64_t>(0, (left + 999'999) / 1'000'000)));
    }
    int MessageBox(CWnd*, const std::string& text, const std::string& caption, UINT) override {
        return RunBox("{\"caption\":" + Json(caption) + ",\"lines\":[" + Json(text) +
                      "],\"buttons\":[{\"text\":\"OK\",\"id\":" + std::to_string(IDOK) + "}]}");
    }
    int DialogBox(CWnd*, const DialogTemplate& dialog) override {
        std::string lines, buttons;
        for (const DialogControl& c : dialog.controls) {
            if (c.kind == DialogControl::Static) lines += (lines.empty() ? "" : ",") + Json(c.text);
            if (c.kind == DialogControl::PushButton || c.kind == DialogControl::DefPushButton)
                buttons += (buttons.empty() ? "" : ",") + std::string("{\"text\":") + Json(c.text) +
                           ",\"id\":" + std::to_string(c.id) + "}";
        }
        const DialogControl* icon = nullptr;
        for (const DialogControl& c : dialog.controls)
            if (c.kind == DialogControl::Icon) icon = &c;
        return RunBox("{\"caption\":" + Json(dialog.caption) + ",\"lines\":[" + lines + "],\"buttons\":[" + buttons + "]}",
                      icon ? unsigned(std::atoi(icon->text.c_str())) : 0u);
    }
    TextRenderer& Text() override { return m_text; }
    HostVoice& Voice() override { return m_voice; }
    PrintUi& Print() override { return BrowserPrintUi(); }
    HostProfile& Profile() override { return m_profile; }
    HostAccessibility& Accessibility() override { return m_accessibility; }

private:
    // A modal box over the page: ticks and paints go on under it until the player closes it
    // (Escape or the page's close is IDCANCEL); the board is repainted where it was.
    static int RunBox(const std::string& json, unsigned icon = 0) {
        js_show_box(json.c_str());
        if (icon) ShowIcon(icon, 32);
        int result = 0;
        {
            MessageLoop::ModalScope modal(TheMessageLoop());
            while ((result = js_box_result()) == 0) {
                emscripten_sleep(15);
                while (TheMessageLoop().DispatchOne(MonotonicMs())) {
                }
            }
        }
        PresentAll();
        return result;
    }

    // The icon's pixels at `size` from its ICON_PIXELS resource (for each size: width, height,
    // then ARGB words), beside the box's lines.
    static void ShowIcon(unsigned id, uint32_t size) {
        const ResourceEntry* e = FindResourceEntry("ICON_PIXELS", id);
        if (!e) return;
        const auto* p = static_cast<const unsigned char*>(e->data);
        const auto* end = p + e->size;
        const auto word = [](const unsigned char* q) { return uint32_t(q[0] | q[1] << 8 | q[2] << 16 | uint32_t(q[3]) << 24); };
        while (end - p >= 8) {
            const uint32_t w = word(p), h = word(p + 4);
            const size_t bytes = size_t(w) * h * 4;
            if (w == 0 || h == 0 || w > 256 || h > 256 || size_t(end - p - 8) < bytes) return;
            if (w == size && h == size) {
                std::vector<uint32_t> argb(size_t(w) * h);
                for (size_t i = 0; i < argb.size(); ++i) argb[i] = word(p + 8 + 4 * i);
                js_box_icon(argb.data(), int(w), int(h));
                return;
            }
            p += 8 + bytes;
        }
    }

    StbTextRenderer m_text;
    WebAudioVoice m_voice;
    MemoryProfile m_profile;
    PageAccessibility m_accessibility;
};
} // namespace

void InstallBrowserHost() {
    static BrowserHost host;
    InstallHost(&host);
}

} // namespace platform

// A menu command chosen on the page.
extern "C" EMSCRIPTEN_KEEPALIVE void sumbrix_command(int id) {
    if (!platform::g_frame) return;
    platform::Pending().push_back(platform::Message{platform::g_frame, WM_COMMAND, UINT_PTR(id), {}});
    js_wake();
}

// The page's render scale changed: the board is drawn again at it once no handler runs.
extern "C" EMSCRIPTEN_KEEPALIVE void sumbrix_rescale() {
    platform::g_rescale = true;
    js_wake();
}

// A key with modifiers: its accelerator's command, if the frame's table has one (1), else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int sumbrix_key(int key, int control, int shift, int alt) {
    if (!platform::g_keys || !platform::g_frame) return 0;
    const UINT id = platform::TranslateAccelerator(*platform::g_keys, UINT(key), control, shift, alt);
    if (id) sumbrix_command(int(id));
    return id ? 1 : 0;
}

// A press on the canvas at client pixel (x, y); `second` for the second press of a double click.
extern "C" EMSCRIPTEN_KEEPALIVE void sumbrix_press(int x, int y, int second) {
    if (!platform::g_view) return;
    platform::Pending().push_back(platform::Message{platform::g_view, second ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN,
                                                    MK_LBUTTON, POINT{x, y}});
    js_wake();
}

// A key on the board: WM_KEYDOWN for a virtual key (`character` 0) or WM_CHAR for a character,
// at the event's time in ms of the page's clock (performance.now's, which is the monotonic
// clock's here), so the double-press rule measures when the keys were pressed, not when the
// game, busy with a spin, got to them. Queued like a press.
extern "C" EMSCRIPTEN_KEEPALIVE void sumbrix_board_key(int virtualKey, int character, int repeat, double timeMs) {
    if (!platform::g_view) return;
    platform::Pending().push_back(platform::Message{platform::g_view, character ? WM_CHAR : WM_KEYDOWN,
                                                    UINT_PTR(character ? character : virtualKey), {},
                                                    repeat ? KF_REPEAT : 0u, std::max<int64_t>(1, int64_t(timeMs))});
    js_wake();
}
