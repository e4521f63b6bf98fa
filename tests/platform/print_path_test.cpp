// The framework's print path on a fake printer and fake dialogs: which dialog shows when, the
// order of the view's print calls, the job's name, the page loop, and what a cancel or a
// failure leaves behind.
#include "platform/afx.h"
#include "platform/dc_impl.h"
#include "platform/draw_surface.h"
#include "platform/messages.h"
#include "platform/print.h"
#include "platform/test_api.h"
#include <gtest/gtest.h>

namespace print_path_test {   // its own names, also where the test files are compiled as one
namespace {

// The fakes and the view write to this one list, so a test can compare the order of calls across
// all of them. It outlives each test, so SetUp clears it, and a test that runs several commands
// clears it in between.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Draws nothing but answers that it is printing. LoggingView::OnPrint adds " not printing" when
// its DC says otherwise, and the expected page entries have no such ending.
class NullSurface : public platform::Surface {
public:
    bool IsPrinting() const override { return true; }
    void FillRect(const RECT&, COLORREF) override {}
    void DrawLine(POINT, POINT, const platform::PenSpec&) override {}
    void StretchBitmap(const RECT&, const platform::Bitmap&, const RECT&, bool) override {}
    int CellHeight(const platform::FontSpec&) override { return 10; }
    // One unit per byte whatever the font, so "abc" measures 3.
    int Advance(const platform::FontSpec&, std::string_view t) override { return int(t.size()); }
    void DrawTextRun(int, int, std::string_view, const platform::FontSpec&, COLORREF, const RECT*) override {}
};

// The defaults describe a print that succeeds; a test changes one switch to get one kind of
// failure. Jobs and progress windows hold a reference to it, not a copy.
struct FakeSetup {
    bool hasPrinter = true;
    bool dialogAnswer = true;
    bool startFails = false;
    // Returned unchanged by every Cancelled() call, so it is true from the first time the page
    // loop asks.
    bool cancelAfterPage = false;
    std::string selectable = "office";
};

// Logs each step of a print job. The DC is a member, so the pointer from DC() is good only while
// the job lives, and m_setup must outlive the job.
class FakeJob : public platform::PrintJob {
public:
    explicit FakeJob(const FakeSetup& setup)
        : m_setup(setup), m_dc(std::make_unique<platform::DcImpl>(std::make_unique<NullSurface>(), false)) {}
    std::string PrinterName() const override { return "fake"; }
    // The right and bottom edges come back in the log as "print page 1 4800x6600". Whoever changes
    // them must change those strings and the rectangle in FakeUi::RunPreview too.
    platform::PageGeometry Geometry() const override { return {RECT{0, 0, 4800, 6600}, 600, POINT{75, 75}}; }
    // Logs before it answers, so an attempt that fails is in the log as well.
    bool StartDoc(const std::string& name) override {
        Log().push_back("StartDoc " + name);
        return !m_setup.startFails;
    }
    bool StartPage() override {
        Log().push_back("StartPage");
        return true;
    }
    CDC* DC() override { return &m_dc; }
    bool EndPage() override {
        Log().push_back("EndPage");
        return true;
    }
    bool EndDoc() override {
        Log().push_back("EndDoc");
        return true;
    }
    void AbortDoc() override { Log().push_back("AbortDoc"); }
    std::string Error() const override { return "the fake printer is out of paper"; }

private:
    const FakeSetup& m_setup;
    CDC m_dc;
};

// Constructor and destructor both log, which makes the window's lifetime visible: "progress gone"
// appears when the owner drops the pointer.
class FakeProgress : public platform::PrintProgress {
public:
    explicit FakeProgress(const FakeSetup& setup) : m_setup(setup) { Log().push_back("progress shown"); }
    ~FakeProgress() override { Log().push_back("progress gone"); }
    void SetPage(UINT page) override { Log().push_back("progress page " + std::to_string(page)); }
    bool Cancelled() override { return m_setup.cancelAfterPage; }

private:
    const FakeSetup& m_setup;
};

// Stands in for dialogs, printer and preview. Tests set its public fields before running a
// command; since the jobs and progress windows it makes refer to `setup`, they must be gone before
// it is.
class FakeUi : public platform::PrintUi {
public:
    FakeSetup setup;
    platform::PreviewEnd previewEnd = platform::PreviewEnd::Closed;
    // 0 leaves the page count as RunPreview received it; any other value replaces it, as if the
    // user had picked it.
    UINT previewPagesChosen = 0;

    bool HasPrinter() override { return setup.hasPrinter; }
    // Logs the kind and the page range, "print dialog 1-1" for a single page, before giving the
    // answer, so a cancelled dialog still shows in the log.
    bool RunPrintDialog(CWnd*, platform::PrintDialogKind kind, UINT minPage, UINT maxPage) override {
        Log().push_back(std::string(kind == platform::PrintDialogKind::Setup ? "setup dialog" : "print dialog") + " " +
                        std::to_string(minPage) + "-" + std::to_string(maxPage));
        return setup.dialogAnswer;
    }
    bool SelectPrinter(const std::string& name) override { return name == setup.selectable; }
    std::unique_ptr<platform::PrintJob> CreateJob() override { return std::make_unique<FakeJob>(setup); }
    std::unique_ptr<platform::PrintProgress> ShowProgress(CWnd*, const std::string& title,
                                                          const std::string& printer) override {
        Log().push_back("progress for " + title + " on " + printer);
        return std::make_unique<FakeProgress>(setup);
    }
    // Logs the count it was handed before changing it, which is how a test sees what was
    // remembered from the preview before. Every page from minPage to maxPage is then drawn at
    // once, on a DC that lives only for this call.
    platform::PreviewEnd RunPreview(CWnd*, UINT minPage, UINT maxPage, UINT& pages, const DrawPage& draw) override {
        Log().push_back("preview of " + std::to_string(pages) + " page(s)");
        CDC dc(std::make_unique<platform::DcImpl>(std::make_unique<NullSurface>(), false));
        for (UINT p = minPage; p <= maxPage; ++p) draw(dc, p, RECT{0, 0, 4800, 6600});
        if (previewPagesChosen) pages = previewPagesChosen;
        return previewEnd;
    }
    void ShowError(CWnd*, const std::string& text) override { Log().push_back("error: " + text); }
};

// A view that logs the print calls; it refuses while `refuse` is set, as the game does in play.
class LoggingView : public CView {
public:
    bool refuse = false;
    UINT maxPage = 1;
    void OnDraw(CDC*) override {}
    // Logs before refusing, so a refusal leaves exactly one entry. The page range is set before
    // DoPreparePrinting, because the dialog that call can bring up is given the range.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        Log().push_back(pInfo->m_bPreview ? "prepare preview" : pInfo->m_bDirect ? "prepare direct" : "prepare");
        if (refuse) return FALSE;
        pInfo->SetMaxPage(maxPage);
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo*) override { Log().push_back(pDC ? "begin" : "begin without DC"); }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        Log().push_back("print page " + std::to_string(pInfo->m_nCurPage) + " " +
                        std::to_string(pInfo->m_rectDraw.right) + "x" + std::to_string(pInfo->m_rectDraw.bottom) +
                        (pDC->IsPrinting() ? "" : " not printing"));
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { Log().push_back("end"); }
};

class PrintPathTest : public ::testing::Test {
protected:
    // The fake UI must be in place before any command runs, and the message queue emptied, because
    // the preview test checks what is waiting in it. The title is longer than the 31 characters a
    // job name keeps.
    void SetUp() override {
        Log().clear();
        platform::UsePrintUi(&ui);
        platform::test::ResetMessages();
        view.AttachDocument(&doc);
        doc.AttachView(&view);
        doc.SetTitle("Sumbrix, an arithmetic card game, (C) 1998 -- Mon Jun 15 10:00:00 1998 -- Version D509 of");
    }
    // Both settings live outside the fixture. The UI pointer would dangle once `ui` is destroyed,
    // and a remembered page count would reach the next test.
    void TearDown() override {
        platform::UsePrintUi(nullptr);
        platform::SetPreviewPages(0);
    }
    using Strings = std::vector<std::string>;

    FakeUi ui;
    CDocument doc;
    LoggingView view;
};

// The progress window gets the whole title, StartDoc only its first 31 characters, ending in "card
// gam". The order counts too: the page number is shown before StartPage, and the progress window
// goes before OnEndPrinting runs.
TEST_F(PrintPathTest, PrintAsksThenPrintsOnePageNamedAfterTheTitle) {
    platform::RunPrintCommand(view, false);
    EXPECT_EQ(Log(), (Strings{"prepare", "print dialog 1-1", "begin",
                              "progress for " + doc.GetTitle().str() + " on fake", "progress shown",
                              "StartDoc Sumbrix, an arithmetic card gam", "progress page 1", "StartPage",
                              "print page 1 4800x6600", "EndPage", "EndDoc", "progress gone", "end"}));
    EXPECT_EQ(platform::LastPrintJob().outcome, platform::PrintOutcome::Printed);
    EXPECT_EQ(platform::LastPrintJob().docName.size(), 31u);
}

TEST_F(PrintPathTest, WhichCommandsAskForAPrinter) {
    struct Case {
        bool direct, preview, hasPrinter, asks;
    };
    // The fields are direct, preview, hasPrinter, asks. A plain print asks even with a printer
    // there; a direct print or a preview asks only when there is none. The trace for a direct
    // print with a printer reads "101".
    for (const Case c : {Case{false, false, true, true}, Case{true, false, true, false}, Case{true, false, false, true},
                         Case{false, true, true, false}, Case{false, true, false, true}}) {
        SCOPED_TRACE(std::to_string(c.direct) + std::to_string(c.preview) + std::to_string(c.hasPrinter));
        Log().clear();
        ui.setup.hasPrinter = c.hasPrinter;
        if (c.preview) platform::RunPreviewCommand(view);
        else platform::RunPrintCommand(view, c.direct);
        const bool asked = std::count(Log().begin(), Log().end(), "print dialog 1-1") == 1;
        EXPECT_EQ(asked, c.asks);
        // The dialog answers yes in every case, so each one must still reach its single page.
        EXPECT_EQ(std::count(Log().begin(), Log().end(), "print page 1 4800x6600"), 1);
    }
}

// A refusal comes before the dialog, a cancel after it. Neither gets as far as "begin", so there
// is no "end" to match, and LastPrintJob tells the two apart.
TEST_F(PrintPathTest, ARefusalOrACancelPrintsNothing) {
    view.refuse = true;
    platform::RunPrintCommand(view, false);
    EXPECT_EQ(Log(), Strings{"prepare"});
    EXPECT_EQ(platform::LastPrintJob().outcome, platform::PrintOutcome::Refused);

    Log().clear();
    view.refuse = false;
    ui.setup.dialogAnswer = false;
    platform::RunPrintCommand(view, false);
    EXPECT_EQ(Log(), (Strings{"prepare", "print dialog 1-1"}));
    EXPECT_EQ(platform::LastPrintJob().outcome, platform::PrintOutcome::Cancelled);

    Log().clear();
    view.refuse = true;
    platform::RunPreviewCommand(view);
    EXPECT_EQ(Log(), Strings{"prepare preview"}) << "a refused preview ends at once";
}

// StartDoc fails after OnBeginPrinting has run, so OnEndPrinting must still follow. The error
// comes last, when the progress window is already gone.
TEST_F(PrintPathTest, AJobThatCannotStartSaysWhyAndStillEndsPrinting) {
    ui.setup.startFails = true;
    platform::RunPrintCommand(view, true);
    const Strings& log = Log();
    // Guards the index below: size() is unsigned, and size() - 2 would wrap on a shorter log.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "print page 1 4800x6600"), 0);
    EXPECT_EQ(log[log.size() - 2], "end");
    EXPECT_EQ(log.back(), "error: the fake printer is out of paper");
    EXPECT_EQ(std::count(log.begin(), log.end(), "progress gone"), 1);
    EXPECT_EQ(platform::LastPrintJob().outcome, platform::PrintOutcome::Failed);
}

TEST_F(PrintPathTest, PageRangeAndCancel) {
    view.maxPage = 3;
    platform::RunPrintCommand(view, true);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "StartPage"), 3);
    EXPECT_EQ(platform::LastPrintJob().pages, 3);

    Log().clear();
    view.maxPage = 0xFFFF;   // a view that never says: one page
    platform::RunPrintCommand(view, true);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "StartPage"), 1);

    Log().clear();
    view.maxPage = 3;
    // Of three pages only the first is started, so the loop asks about a cancel after a page has
    // begun. The job then ends with AbortDoc in place of EndDoc.
    ui.setup.cancelAfterPage = true;
    platform::RunPrintCommand(view, true);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "StartPage"), 1);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "AbortDoc"), 1);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "EndDoc"), 0);
    EXPECT_EQ(platform::LastPrintJob().outcome, platform::PrintOutcome::Cancelled);
}

// A preview makes no job and no progress window, and closing it posts nothing.
TEST_F(PrintPathTest, PreviewDrawsThroughOnPrintAndItsPrintButtonPrints) {
    platform::RunPreviewCommand(view);
    EXPECT_EQ(Log(), (Strings{"prepare preview", "begin", "preview of 1 page(s)", "print page 1 4800x6600", "end"}));
    EXPECT_FALSE(platform::TheMessageLoop().queue.HasInput());

    // "Print..." in the preview: the print command comes next, to the main window.
    ui.previewEnd = platform::PreviewEnd::Print;
    CFrameWnd main;   // stands for the main window that receives the command
    CWinApp app;
    app.m_pMainWnd = &main;
    platform::RunPreviewCommand(view);
    // The message is taken from the queue but not dispatched, so the test sees the posted command
    // without printing.
    const std::optional<platform::Message> next =
        platform::TheMessageLoop().queue.Next(platform::TheMessageLoop().timers, 0, true);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->message, WM_COMMAND);
    EXPECT_EQ(next->wParam, UINT_PTR(ID_FILE_PRINT));
    EXPECT_EQ(next->wnd, &main);
    // Cleared while both locals are still alive, so nothing can follow the pointer during their
    // teardown.
    app.m_pMainWnd = nullptr;
}

// The first preview stores 2. The second leaves the count alone, so its third entry, after
// "prepare preview" and "begin", shows the number it was given.
TEST_F(PrintPathTest, ThePreviewRemembersHowManyPagesItShowed) {
    ui.previewPagesChosen = 2;
    platform::RunPreviewCommand(view);
    EXPECT_EQ(platform::PreviewPages(), 2u);
    Log().clear();
    ui.previewPagesChosen = 0;
    platform::RunPreviewCommand(view);
    EXPECT_EQ(Log()[2], "preview of 2 page(s)");
}

// Setup never consults the view: `refuse` is set, yet the dialog appears and no "prepare" is
// logged.
TEST_F(PrintPathTest, PrintSetupAsksInEveryStateAndPrintsNothing) {
    view.refuse = true;
    platform::RunPrintSetup(nullptr);
    EXPECT_EQ(Log(), Strings{"setup dialog 1-1"});
}

} // namespace
} // namespace print_path_test
