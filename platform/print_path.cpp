// Stands in for MFC's CView print path (OnFilePrint, OnFilePrintPreview, DoPreparePrinting) and
// CWinApp::OnFilePrintSetup: which dialog when, the job named after the document, the page
// loop with its progress dialog, and what a refusal, a cancel or a failure shows. Differs from
// MFC: the preview runs in a modal window over the frame; a job that cannot start says why.
#include "platform/app.h"
#include "platform/dc.h"
#include "platform/host.h"
#include "platform/messages.h"
#include "platform/print.h"
#include "platform/window.h"
#include <algorithm>

namespace platform {

namespace {
PrintUi* g_ui = nullptr;
LastPrint g_last;

// What DoPreparePrinting did during the current command: a refused command never calls it.
struct Preparing {
    bool asked = false;
    bool cancelled = false;
    bool unavailable = false;   // there is no print path: LastPrint says why
};
Preparing g_preparing;
// The framework's count of pages shown side by side in the preview; 0 until one is chosen.
UINT g_previewPages = 0;

// The print job takes the document's title, cut to what a spooler entry holds.
constexpr int kJobNameMax = 31;

UINT LastPage(const CPrintInfo& info) {
    // A view that never says how many pages it has prints one.
    return info.m_nMaxPage == 0xFFFF ? info.m_nMinPage : std::max(info.m_nMinPage, info.m_nMaxPage);
}

std::string DocumentTitle(const CView& view) {
    const CDocument* doc = view.GetDocument();
    return doc ? doc->GetTitle().str() : std::string();
}

PrintOutcome NotPrepared() {
    if (g_preparing.unavailable) return PrintOutcome::Failed;
    return g_preparing.asked ? PrintOutcome::Cancelled : PrintOutcome::Refused;
}

// With no print path at all (its module missing), a print command says why and ends there. The
// view's own refusal comes first: it decides whether there is anything to print.
bool PrintPathReady(CWnd* owner) {
    PrintUi& ui = ThePrintUi();
    const std::string why = ui.Unavailable();
    if (why.empty()) return true;
    g_last = LastPrint{};
    g_last.outcome = PrintOutcome::Failed;
    g_last.error = why;
    ui.ShowError(owner, why);
    return false;
}
} // namespace

void UnavailablePrintUi::ShowError(CWnd*, const std::string& text) {
    AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION | MB_OK);
}

PrintUi& ThePrintUi() { return g_ui ? *g_ui : TheHost().Print(); }
void UsePrintUi(PrintUi* ui) { g_ui = ui; }

const LastPrint& LastPrintJob() { return g_last; }
void ClearLastPrintJob() { g_last = LastPrint{}; }

} // namespace platform

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

// The print dialog is shown for a plain print; a preview or a direct print asks only when there
// is no printer to use without asking.
BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    platform::PrintUi& ui = platform::ThePrintUi();
    platform::g_preparing.asked = true;
    if (!platform::PrintPathReady(AfxGetMainWnd())) {
        platform::g_preparing.unavailable = true;
        return FALSE;
    }
    const bool ask = !(pInfo->m_bPreview || pInfo->m_bDirect) || !ui.HasPrinter();
    if (ask && !ui.RunPrintDialog(AfxGetMainWnd(), platform::PrintDialogKind::Print, pInfo->m_nMinPage,
                                  platform::LastPage(*pInfo))) {
        platform::g_preparing.cancelled = true;
        return FALSE;
    }
    return TRUE;
}

void CView::OnFilePrint() { platform::RunPrintCommand(*this, false); }
void CView::OnFilePrintPreview() { platform::RunPreviewCommand(*this); }

namespace platform {

void RunPrintCommand(CView& view, bool direct) {
    g_last = LastPrint{};
    g_preparing = Preparing{};
    CPrintInfo info;
    info.m_bDirect = direct ? TRUE : FALSE;
    if (!view.OnPreparePrinting(&info)) {
        g_last.outcome = NotPrepared();
        return;
    }
    PrintUi& ui = ThePrintUi();
    CWnd* owner = AfxGetMainWnd();
    std::unique_ptr<PrintJob> job = ui.CreateJob();
    if (!job) {
        g_last.outcome = PrintOutcome::Failed;
        g_last.error = "Could not start print job: the printer cannot be used.";
        ui.ShowError(owner, g_last.error);
        return;
    }
    CDC* dc = job->DC();
    view.OnBeginPrinting(dc, &info);

    const std::string title = DocumentTitle(view);
    g_last.docName = title.substr(0, kJobNameMax);
    std::unique_ptr<PrintProgress> progress = ui.ShowProgress(owner, title, job->PrinterName());
    if (!job->StartDoc(g_last.docName)) {
        progress.reset();
        view.OnEndPrinting(dc, &info);
        g_last.outcome = PrintOutcome::Failed;
        g_last.error = job->Error();
        ui.ShowError(owner, g_last.error);
        return;
    }

    bool failed = false, cancelled = false;
    for (info.m_nCurPage = info.m_nMinPage; info.m_nCurPage <= LastPage(info); ++info.m_nCurPage) {
        progress->SetPage(info.m_nCurPage);
        g_last.geometry = job->Geometry();
        info.m_rectDraw = g_last.geometry.printable;
        if (!job->StartPage()) {
            failed = true;
            break;
        }
        view.OnPrint(dc, &info);
        ++g_last.pages;
        if (!job->EndPage()) {
            failed = true;
            break;
        }
        if (progress->Cancelled()) {
            cancelled = true;
            break;
        }
    }
    if (failed || cancelled) job->AbortDoc();
    else failed = !job->EndDoc();
    progress.reset();
    view.OnEndPrinting(dc, &info);

    g_last.outcome = cancelled ? PrintOutcome::Cancelled : failed ? PrintOutcome::Failed : PrintOutcome::Printed;
    if (failed) {
        g_last.error = job->Error();
        ui.ShowError(owner, g_last.error);
    }
}

// The preview draws through the same OnPrint, in the printer's device units. Its "Print..."
// closes it and prints as the menu item does.
void RunPreviewCommand(CView& view) {
    g_last = LastPrint{};
    g_preparing = Preparing{};
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!view.OnPreparePrinting(&info)) {
        g_last.outcome = NotPrepared();
        return;
    }
    PrintUi& ui = ThePrintUi();
    std::unique_ptr<PrintJob> attributes = ui.CreateJob();   // measures as the printer does
    CDC none;
    CDC* attributeDC = attributes ? attributes->DC() : &none;
    view.OnBeginPrinting(attributeDC, &info);

    const UINT savedPages = g_previewPages;
    UINT pages = savedPages ? savedPages : 1;
    const PreviewEnd end = ui.RunPreview(AfxGetMainWnd(), info.m_nMinPage, LastPage(info), pages,
                                         [&](CDC& dc, UINT page, const RECT& printable) {
                                             info.m_nCurPage = page;
                                             info.m_rectDraw = printable;
                                             info.m_bPreview = TRUE;
                                             view.OnPrint(&dc, &info);
                                             g_last.geometry.printable = printable;
                                             ++g_last.pages;
                                         });
    if (pages != (savedPages ? savedPages : 1)) g_previewPages = pages;
    view.OnEndPrinting(attributeDC, &info);
    g_last.outcome = PrintOutcome::Previewed;

    if (end == PreviewEnd::Print) {
        if (CWnd* main = AfxGetMainWnd()) TheMessageLoop().queue.Post(Message{main, WM_COMMAND, ID_FILE_PRINT, {}});
    }
}

// The printer choice, kept for the run: every later print and preview uses it.
void RunPrintSetup(CWnd* owner) {
    if (PrintPathReady(owner)) ThePrintUi().RunPrintDialog(owner, PrintDialogKind::Setup, 1, 1);
}

UINT PreviewPages() { return g_previewPages; }
void SetPreviewPages(UINT pages) { g_previewPages = pages; }

} // namespace platform
