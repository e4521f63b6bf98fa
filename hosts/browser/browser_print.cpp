// The browser's print path; see browser_print.h. A job's pages are A4 at 600 device units an
// inch with a quarter-inch margin, as the desktop's PDF page; each text run is placed in
// millimetres on the printed page, in the board's own face (loaded from the page's faces), so
// the printed text is the browser's vector text. The browser's dialog chooses the printer.
#include "hosts/browser/browser_print.h"
#include "hosts/browser/json.h"
#include "platform/dc.h"
#include "platform/dc_impl.h"
#include "platform/draw_surface.h"
#include "platform/font_roles.h"
#include "platform/text_renderer.h"
#include "platform/window.h"
#include <emscripten.h>
#include <cmath>
#include <string>
#include <vector>

EM_JS(void, js_print_pages, (const char* json), { sumbrix.printPages(JSON.parse(UTF8ToString(json))); });

namespace platform {
namespace {
constexpr int kDpi = 600;
constexpr int kPageWidth = 4961, kPageHeight = 7016;   // A4 at 600 units an inch
constexpr int kMargin = kDpi / 4;

std::string Mm(double units) { return std::to_string(std::lround(units * 25.4 / kDpi * 100) / 100.0); }

// Records what a page's DC draws: text runs (the page has nothing else).
class PageRecorder : public Surface {
public:
    bool IsPrinting() const override { return true; }
    void FillRect(const RECT&, COLORREF) override {}
    void DrawLine(POINT, POINT, const PenSpec&) override {}
    void StretchBitmap(const RECT&, const Bitmap&, const RECT&, bool) override {}
    int CellHeight(const FontSpec& font) override { return TheTextRenderer().CellHeight(font); }
    int Advance(const FontSpec& font, std::string_view text) override { return TheTextRenderer().Advance(font, text); }
    void DrawTextRun(int x, int y, std::string_view text, const FontSpec& font, COLORREF color, const RECT*) override {
        const FontRole& role = FontRoleForFace(font.face);
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
        runs += std::string(runs.empty() ? "" : ",") + "{\"text\":" + Json(std::string(text)) +
                ",\"left\":" + Mm(kMargin + x) + ",\"top\":" + Mm(kMargin + y) +
                ",\"em\":" + Mm(EmPixelsFor(font.height, role)) + ",\"cell\":" + Mm(CellHeightFor(font.height, role)) +
                ",\"face\":" + Json(role.candidates.front().family) + ",\"weight\":" +
                std::to_string(role.weightFromRequest ? font.weight : role.candidates.front().weight) +
                ",\"color\":\"" + colour + "\"}";
    }
    std::string runs;
};

class BrowserJob : public PrintJob {
public:
    BrowserJob() {
        auto recorder = std::make_unique<PageRecorder>();
        m_page = recorder.get();
        m_dc = std::make_unique<CDC>(std::make_unique<DcImpl>(std::move(recorder), false));
    }
    std::string PrinterName() const override { return "the browser's printer"; }
    PageGeometry Geometry() const override {
        return PageGeometry{RECT{0, 0, kPageWidth - 2 * kMargin, kPageHeight - 2 * kMargin}, kDpi, POINT{kMargin, kMargin}};
    }
    bool StartDoc(const std::string& docName) override {
        m_title = docName;
        return true;
    }
    bool StartPage() override {
        m_page->runs.clear();
        return true;
    }
    CDC* DC() override { return m_dc.get(); }
    bool EndPage() override {
        m_pages += std::string(m_pages.empty() ? "" : ",") + "[" + m_page->runs + "]";
        return true;
    }
    bool EndDoc() override {
        js_print_pages(("{\"title\":" + Json(m_title) + ",\"pages\":[" + m_pages + "]}").c_str());
        return true;
    }
    void AbortDoc() override { m_pages.clear(); }
    std::string Error() const override { return {}; }

private:
    PageRecorder* m_page = nullptr;
    std::unique_ptr<CDC> m_dc;
    std::string m_title, m_pages;
};

class NoProgress : public PrintProgress {
public:
    void SetPage(UINT) override {}
    bool Cancelled() override { return false; }
};

class BrowserPrint : public PrintUi {
public:
    bool HasPrinter() override { return true; }
    // The browser's own dialog chooses the printer when the page is handed over.
    bool RunPrintDialog(CWnd*, PrintDialogKind, UINT, UINT) override { return true; }
    bool SelectPrinter(const std::string&) override { return false; }
    std::unique_ptr<PrintJob> CreateJob() override { return std::make_unique<BrowserJob>(); }
    std::unique_ptr<PrintProgress> ShowProgress(CWnd*, const std::string&, const std::string&) override {
        return std::make_unique<NoProgress>();
    }
    PreviewEnd RunPreview(CWnd*, UINT, UINT, UINT&, const DrawPage&) override { return PreviewEnd::Print; }
    void ShowError(CWnd*, const std::string& text) override { AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION | MB_OK); }
};
} // namespace

PrintUi& BrowserPrintUi() {
    static BrowserPrint ui;
    return ui;
}

} // namespace platform
