// Stands in for the printer side of MFC and GDI: the application's printer (CWinApp's DEVMODE
// and DEVNAMES), the print and print setup dialogs (PrintDlg), the printer DC of one job
// (StartDoc, StartPage, EndPage, EndDoc, AbortDoc), the printing-progress dialog and the print
// preview window. Differs from Windows: printers are CUPS queues or a PDF file; the preview is
// a modal window over the frame rather than a view swapped into it.
// The rules (which dialog when, the job's name, the page loop, what a failure shows) are plain
// C++ in print_path.cpp; the dialogs and the printer are the host's (Host::Print). The desktop's
// are Qt's, in a module the program loads when first asked to print (hosts/desktop/print_module/,
// loaded by hosts/desktop/print_module_loader.cpp).
#pragma once
#include "platform/win_types.h"
#include <functional>
#include <memory>
#include <string>
#include <utility>

class CDC;
class CWnd;
class CView;
struct CPrintInfo;

namespace platform {

// The application's printer: what the print and print setup dialogs choose, kept for the run.
struct PrinterSettings {
    std::string printer;   // a print queue's name; empty for a PDF file
    std::string pdfFile;   // where a PDF print-out goes
    std::string paper;     // page size: "A4", "Letter", ...; empty for the printer's default
    bool landscape = false;
};

// Where one page of a job lies on the paper, for tests that read the output back.
struct PageGeometry {
    RECT printable{};        // HORZRES x VERTRES in device units, left and top 0
    int dotsPerInch = 0;     // device units per inch
    POINT origin{};          // the printable area's top-left from the paper's, device units
};

// The printer DC of one job, from CreateDC to DeleteDC.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual std::string PrinterName() const = 0;   // as the progress dialog names it
    virtual PageGeometry Geometry() const = 0;
    // StartDoc: the job begins, named docName; false when it could not (Error() says why).
    virtual bool StartDoc(const std::string& docName) = 0;
    // StartPage for every page; the DC draws on the current page.
    virtual bool StartPage() = 0;
    virtual CDC* DC() = 0;
    virtual bool EndPage() = 0;
    virtual bool EndDoc() = 0;
    virtual void AbortDoc() = 0;
    virtual std::string Error() const = 0;   // one line, for the player
};

// The printing-progress dialog: shown while a job prints, with the main window disabled.
class PrintProgress {
public:
    virtual ~PrintProgress() = default;
    virtual void SetPage(UINT page) = 0;
    // Lets the dialog run (AbortProc); true once the player has pressed Cancel.
    virtual bool Cancelled() = 0;
};

enum class PrintDialogKind { Print, Setup };
enum class PreviewEnd { Closed, Print };

// The host's side of the print path (Host::Print); tests may put a fake in its place.
class PrintUi {
public:
    virtual ~PrintUi() = default;
    // GetPrinterDeviceDefaults: true when there is a printer to print on without asking.
    virtual bool HasPrinter() = 0;
    // The print dialog (or print setup) on the application's printer; true for OK.
    virtual bool RunPrintDialog(CWnd* owner, PrintDialogKind kind, UINT minPage, UINT maxPage) = 0;
    // Chooses a print queue by name (the shell's "print to"); false when there is none.
    virtual bool SelectPrinter(const std::string& name) = 0;
    // CreateDC for the application's printer; null when it cannot be made.
    virtual std::unique_ptr<PrintJob> CreateJob() = 0;
    virtual std::unique_ptr<PrintProgress> ShowProgress(CWnd* owner, const std::string& docTitle,
                                                        const std::string& printerName) = 0;
    // The preview window: drawPage draws page n on a DC whose device units are the printer's,
    // over the printable area given. pages is 1 or 2 pages side by side and comes back as the
    // player left it.
    using DrawPage = std::function<void(CDC& dc, UINT page, const RECT& printable)>;
    virtual PreviewEnd RunPreview(CWnd* owner, UINT minPage, UINT maxPage, UINT& pages, const DrawPage& drawPage) = 0;
    virtual void ShowError(CWnd* owner, const std::string& text) = 0;
    // Why printing cannot be offered at all (the print module missing); empty when it can.
    virtual std::string Unavailable() { return {}; }
};

// The print path where there is no printer to be had (the reason given): every command ends
// before it starts, and says why.
class UnavailablePrintUi : public PrintUi {
public:
    explicit UnavailablePrintUi(std::string why = {}) : why(std::move(why)) {}
    bool HasPrinter() override { return false; }
    bool RunPrintDialog(CWnd*, PrintDialogKind, UINT, UINT) override { return false; }
    bool SelectPrinter(const std::string&) override { return false; }
    std::unique_ptr<PrintJob> CreateJob() override { return nullptr; }
    std::unique_ptr<PrintProgress> ShowProgress(CWnd*, const std::string&, const std::string&) override {
        return nullptr;
    }
    PreviewEnd RunPreview(CWnd*, UINT, UINT, UINT&, const DrawPage&) override { return PreviewEnd::Closed; }
    void ShowError(CWnd* owner, const std::string& text) override;   // a message box
    std::string Unavailable() override { return why; }

    std::string why;
};

PrintUi& ThePrintUi();
// Replaces the host's side (tests); null puts it back.
void UsePrintUi(PrintUi* ui);

// The framework's print commands: ID_FILE_PRINT (direct false) and ID_FILE_PRINT_DIRECT print
// the view's pages, ID_FILE_PRINT_PREVIEW previews them, ID_FILE_PRINT_SETUP chooses the printer.
void RunPrintCommand(CView& view, bool direct);
void RunPreviewCommand(CView& view);
void RunPrintSetup(CWnd* owner);
// How many pages the preview shows side by side, as the player left it; 0 until then. The
// framework keeps it in the profile ("Settings", "PreviewPages").
UINT PreviewPages();
void SetPreviewPages(UINT pages);

// How the last print command ended, for the shell's print commands and tests.
enum class PrintOutcome { None, Refused, Cancelled, Failed, Printed, Previewed };
struct LastPrint {
    PrintOutcome outcome = PrintOutcome::None;
    std::string docName;      // the job's name
    std::string error;        // why it failed
    PageGeometry geometry;    // of the last page printed or previewed
    int pages = 0;
};
const LastPrint& LastPrintJob();
void ClearLastPrintJob();

} // namespace platform
