// The instruction page: OnPrint's layout in device units, the print gate in every phase, print
// setup in every phase, the preview, and the page as it comes out of a PDF print-out for A4 and
// Letter, portrait and landscape.
#include "app/vespol_doc.h"
#include "game/game_test_support.h"
#include "hosts/desktop/print_module_loader.h"
#include "platform/dc_impl.h"
#include "platform/draw_surface.h"
#include "platform/print.h"
#include "platform/test_api.h"
#include "tests_paths.h"
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

namespace {

// A printer page that records what is drawn on it and measures every character 7 units wide.
class RecordingPage : public platform::Surface {
public:
    // One DrawTextRun call as the page received it: the position in device units, the text and the
    // requested font.
    struct Run {
        int x, y;
        std::string text;
        platform::FontSpec font;
    };
    std::vector<Run> runs;

    bool IsPrinting() const override { return true; }
    void FillRect(const RECT&, COLORREF) override {}
    void DrawLine(POINT, POINT, const platform::PenSpec&) override {}
    void StretchBitmap(const RECT&, const platform::Bitmap&, const RECT&, bool) override {}
    // The requested height comes back unchanged, so a font of height 108 measures exactly 108 and
    // no installed font can shift the expected numbers.
    int CellHeight(const platform::FontSpec& font) override { return font.height; }
    // The width depends on the length alone, not on face or height: the ten characters of "Title
    // line" measure 70.
    int Advance(const platform::FontSpec&, std::string_view text) override { return 7 * int(text.size()); }
    void DrawTextRun(int x, int y, std::string_view text, const platform::FontSpec& font, COLORREF,
                     const RECT*) override {
        // The text arrives as a view, so it is copied into a string that can outlive the call.
        runs.push_back({x, y, std::string(text), font});
    }
};

struct PrintedPage {
    std::vector<RecordingPage::Run> runs;
};

// Runs OnPrint of a fresh view, titled `title`, on a page of the given printable size.
PrintedPage PrintOn(const char* title, int right, int bottom) {
    CVespolDoc doc;
    CVespolView view;
    view.AttachDocument(&doc);
    // View and document are linked both ways before the title is set, because OnPrint derives the
    // printed title from the document's.
    doc.AttachView(&view);
    doc.SetTitle(title);
    auto surface = std::make_unique<RecordingPage>();
    // The surface is about to be moved into the DC, which then owns it. This plain pointer is how
    // the test still reaches the recording, and it is good only while dc lives.
    RecordingPage* page = surface.get();
    CDC dc(std::make_unique<platform::DcImpl>(std::move(surface), false));
    CPrintInfo info;
    info.m_rectDraw = RECT{0, 0, right, bottom};
    view.OnPrint(&dc, &info);
    // The runs are copied out here, before dc goes out of scope and takes the page with it.
    return PrintedPage{page->runs};
}

TEST(OnPrintLayout, PortraitPageInDeviceUnits) {
    // 4800 x 6600: line unit 4800 / 86 = 55, column unit 4800 / 79 = 60, block 4740 wide at 30.
    const PrintedPage page = PrintOn("Title line of", 4800, 6600);
    ASSERT_EQ(page.runs.size(), 43u) << "the title and the 42 lines; elements 42 to 49 print nothing";
    const auto& title = page.runs[0];
    EXPECT_EQ(title.text, "Title line");
    EXPECT_EQ(title.font.face, "Arial Black");
    EXPECT_EQ(title.font.height, 60 * 9 / 5);
    EXPECT_EQ(title.font.weight, FW_MEDIUM);
    EXPECT_EQ(title.x, (30 + 4770 - 7 * 10) / 2) << "centred in the 79-column block";
    EXPECT_EQ(title.y, 2 * 55);
    const int line0Width = 7 * int(std::string(page.runs[1].text).size());
    for (int i = 0; i < 42; ++i) {
        SCOPED_TRACE(i);
        // Run 0 is the title, so instruction line i is run i + 1.
        const auto& run = page.runs[size_t(i) + 1];
        EXPECT_EQ(run.x, (4800 - line0Width) / 2) << "one left edge, line 0 centred on the page";
        EXPECT_EQ(run.y, 2 * 55 * (i + 4));
        EXPECT_EQ(run.font.height, 108);
    }
    EXPECT_EQ(page.runs[11].text, " ") << "line 10 is a single blank";
    EXPECT_EQ(page.runs[3].text, "has 40 cards. There are two cards of each value. The values go from -9 to -1");
}

// A title of three characters or fewer must come out empty rather than fail: "abc", "ab" and ""
// all print none, while the ten characters of "report.txt" leave the seven of "report.".
TEST(OnPrintLayout, TitleIsTheDocumentTitleLessItsLastThreeCharacters) {
    for (const auto& [docTitle, printed] : {std::pair{"abc", ""}, {"ab", ""}, {"", ""}, {"report.txt", "report."}}) {
        SCOPED_TRACE(docTitle);
        const PrintedPage page = PrintOn(docTitle, 4800, 6600);
        // An empty title draws nothing, so the first run is then line 0.
        const bool titled = std::string(printed).size() > 0;
        ASSERT_EQ(page.runs.size(), titled ? 43u : 42u);
        if (titled) {
            EXPECT_EQ(page.runs[0].text, printed);
        } else {
            // The first line keeps its row at 2 * 55 * 4 = 440 even without a title above it; the
            // text doesn't move up.
            EXPECT_EQ(page.runs[0].y, 2 * 55 * 4);
        }
    }
}

// The portrait line unit of 4800 / 86 = 55 would start the last line at 2 * 55 * 45 = 4950, below
// the 4800 of this page, so the layout has to use a smaller unit here. The test asks for even
// spacing and a fit, not for a particular unit.
TEST(OnPrintLayout, EveryLineFitsOnALandscapePage) {
    // 6600 x 4800: laid out as on a portrait column the page's height holds, centred across.
    const PrintedPage page = PrintOn("Title line of", 6600, 4800);
    ASSERT_EQ(page.runs.size(), 43u);
    const auto& last = page.runs.back();
    EXPECT_LE(last.y + last.font.height, 4800);
    const int spacing = page.runs[2].y - page.runs[1].y;
    EXPECT_GT(spacing, 0);
    for (size_t i = 2; i < page.runs.size(); ++i) EXPECT_EQ(page.runs[i].y - page.runs[i - 1].y, spacing);
    const int line0Width = 7 * int(page.runs[1].text.size());
    EXPECT_EQ(page.runs[1].x, (6600 - line0Width) / 2);
    // Half of the title's 70 units is added to its left edge to get its middle; the tolerance of 1
    // allows for integer division.
    EXPECT_NEAR(page.runs[0].x + 7 * 10 / 2, 6600 / 2, 1) << "the title centred on the page";
}

// ---- The game's print commands

class PrintingTest : public GameTest {
protected:
    // The base class starts first. The printer settings, the last job and the shown boxes are held
    // outside this fixture, so each test sets or clears them before it issues a command.
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath("page.pdf").toStdString();
        platform::SetAppPrinter({"", pdf, "A4", false});
        platform::ClearLastPrintJob();
        platform::test::ClearShownBoxes();
    }
    void TearDown() override {
        // Without this the next test would inherit a printer whose output path lies in a temporary
        // folder that is deleted with this fixture.
        platform::ResetAppPrinter();
        GameTest::TearDown();
    }
    std::vector<std::string> BoxTitles() const {
        std::vector<std::string> titles;
        for (const auto& box : fixture.Boxes()) titles.push_back(box.caption);
        return titles;
    }
    // Gives the sounds played after the first n, where n is a count taken earlier: with n = 5 and
    // seven sounds now, the last two. The min keeps the start inside the list if it has become
    // shorter than n.
    std::vector<int> SoundsSince(size_t n) const {
        const std::vector<int> all = fixture.SoundNumbers();
        return std::vector<int>(all.begin() + long(std::min(n, all.size())), all.end());
    }

    QTemporaryDir dir;
    // This is just a path until something prints to it, so the tests take the file's existence as
    // the sign that a print-out was made.
    std::string pdf;
};

TEST_F(PrintingTest, PrintAndPreviewOnlyOnTheSetUpScreen) {
    for (const int phase : {0, 2, 3, 4, 5, 6, 9}) {
        SCOPED_TRACE(phase);
        // The phase is set directly, so each gate is tried without playing the game up to that
        // point.
        view->m_nPhase = phase;
        platform::test::ClearShownBoxes();
        const size_t sounds = fixture.SoundNumbers().size();
        fixture.Command(ID_FILE_PRINT);
        fixture.Command(ID_FILE_PRINT_PREVIEW);
        fixture.Command(ID_FILE_PRINT_SETUP);
        if (phase == kPhaseSetup) {
            EXPECT_EQ(BoxTitles(), (std::vector<std::string>{"Print", "Print Preview", "Print Setup"}));
        } else {
            EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Print Setup"}) << "refused without a word";
            // This is checked after Print Setup has run as well, so opening that dialog must leave
            // the refusal on record.
            EXPECT_EQ(platform::LastPrintJob().outcome, platform::PrintOutcome::Refused);
        }
        EXPECT_EQ(SoundsSince(sounds), std::vector<int>{}) << "no buzz either";
    }
}

TEST_F(PrintingTest, TheClickThatStartsPlayShutsPrinting) {
    view->m_nWheelSpeed = 10;
    ScriptDeal(0);
    Click(Slot(11));
    // The click must really have left the setup screen; otherwise printing would be allowed and
    // the checks below would mean nothing.
    ASSERT_NE(view->m_nPhase, kPhaseSetup);
    fixture.Command(ID_FILE_PRINT);
    EXPECT_EQ(BoxTitles(), std::vector<std::string>{});
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf)));
}

// The phase is still setup here, so the phase alone can't be what shuts printing: the refused
// window size has to shut it too. Print Setup stays available. The test starts its own game
// because it needs that unusual size.
TEST(PrintingAtARefusedWidth, NothingCanBePrintedOrPreviewed) {
    CVespolApp app;
    GameFixture fixture;
    ASSERT_TRUE(fixture.Start(app, SIZE{636, 412}));
    auto* view = dynamic_cast<CVespolView*>(fixture.View());
    ASSERT_EQ(view->m_bBadResolution, 1);
    ASSERT_EQ(view->m_nPhase, kPhaseSetup);
    platform::test::ClearShownBoxes();
    fixture.Command(ID_FILE_PRINT);
    fixture.Command(ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(fixture.Boxes().empty());
    fixture.Command(ID_FILE_PRINT_SETUP);
    ASSERT_EQ(fixture.Boxes().size(), 1u);
    EXPECT_EQ(fixture.Boxes()[0].caption, "Print Setup");
}

TEST_F(PrintingTest, PreviewDrawsThroughOnPrintAndTheBoardRepaintsAfterIt) {
    // Scribble over the deck row, as a window on top would leave it; the repaint restores it.
    {
        // The inner block ends the DC's life before the preview command is sent.
        CClientDC dc(view);
        CBrush red(RGB(255, 0, 0));
        dc.FillRect(&view->m_rcDeckRow, &red);
    }
    // Makes sure the red really reached the board; without it, the count of zero after the preview
    // would prove nothing.
    ASSERT_GT(CountColour(view->m_rcDeckRow, RGB(255, 0, 0)), 0);
    fixture.Command(ID_FILE_PRINT_PREVIEW);
    const platform::LastPrint& last = platform::LastPrintJob();
    EXPECT_EQ(last.outcome, platform::PrintOutcome::Previewed);
    EXPECT_GE(last.pages, 1);
    EXPECT_GT(view->m_nPrintLineUnit, 0) << "OnPrint laid the page out";
    EXPECT_EQ(view->m_nPrintWidth, last.geometry.printable.right);
    EXPECT_EQ(CountColour(view->m_rcDeckRow, RGB(255, 0, 0)), 0);
    EXPECT_EQ(view->m_nPhase, kPhaseSetup);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf))) << "a preview prints nothing";
}

TEST_F(PrintingTest, AFileThatCannotBeWrittenIsReportedAndNothingElse) {
    const std::string bad = dir.filePath("no such folder/page.pdf").toStdString();
    platform::SetAppPrinter({"", bad, "A4", false});
    fixture.Command(ID_FILE_PRINT);
    const auto& boxes = fixture.Boxes();
    // The dialog comes first, then one message box from the game that names both the path and the
    // reason.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Print");
    EXPECT_EQ(boxes[1].caption, "Sumbrix");
    EXPECT_NE(boxes[1].text.find(bad), std::string::npos) << boxes[1].text;
    EXPECT_NE(boxes[1].text.find("does not exist"), std::string::npos) << boxes[1].text;
    EXPECT_EQ(platform::LastPrintJob().outcome, platform::PrintOutcome::Failed);
    EXPECT_EQ(view->m_nPhase, kPhaseSetup);
}

// Without its print module (a package installed in part, Qt PrintSupport missing), each print
// command says why in the game's own message box and the game goes on; once the module is there
// again, printing works without a restart.
TEST_F(PrintingTest, WithoutThePrintModuleEachCommandSaysWhyAndTheGameGoesOn) {
    // The destructor puts the real module back however the test ends, including an ASSERT that
    // returns early. Otherwise the tests after it would run without printing.
    struct UseTheBuildsModuleAfter {
        ~UseTheBuildsModuleAfter() { platform::test::UsePrintModuleFile(SUMBRIX_PRINT_MODULE); }
    } restore;
    // This file exists but can't be loaded as a library, which is a different failure from the
    // missing path in the other case.
    const std::string notAModule = dir.filePath("text.so").toStdString();
    QFile text(QString::fromStdString(notAModule));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a shared object\n");
    text.close();
    struct Case {
        const char* what;
        std::string file;
    };
    for (const Case& c : {Case{"missing", dir.filePath("gone/sumbrix-print.so").toStdString()},
                          Case{"not a module", notAModule}}) {
        SCOPED_TRACE(c.what);
        platform::test::UsePrintModuleFile(c.file);
        platform::test::ClearShownBoxes();
        for (const UINT command : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP}) {
            fixture.Command(command);
            EXPECT_EQ(platform::LastPrintJob().outcome, platform::PrintOutcome::Failed) << command;
        }
        const auto& boxes = fixture.Boxes();
        ASSERT_EQ(boxes.size(), 3u) << "one box for each command, and no dialog";
        for (const auto& box : boxes) {
            EXPECT_EQ(box.caption, "Sumbrix");
            // The type is masked because it can carry button flags beside the icon.
            EXPECT_EQ(box.type & MB_ICONEXCLAMATION, UINT(MB_ICONEXCLAMATION));
            // With a start position of 0, rfind can match only at the beginning, so this tests
            // that the text starts with the sentence.
            EXPECT_EQ(box.text.rfind("Printing is not available: the print module could not be loaded (", 0), 0u)
                << box.text;
            EXPECT_NE(box.text.find(c.file), std::string::npos) << box.text;
        }
        EXPECT_EQ(view->m_nPhase, kPhaseSetup);
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf)));
    }
    // The module is restored here and not left to the destructor, because the test goes on to
    // print in the same process: an earlier failed load must not stick.
    platform::test::UsePrintModuleFile(SUMBRIX_PRINT_MODULE);
    fixture.Command(ID_FILE_PRINT);
    EXPECT_EQ(platform::LastPrintJob().outcome, platform::PrintOutcome::Printed);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(pdf)));
}

// ---- The page as printed to a PDF file, read back with pdftotext.

struct PdfWord {
    // Edges are in PDF points from the page's top left corner, with y growing downwards, as
    // pdftotext's -bbox output gives them.
    double xMin, yMin, xMax, yMax;
    std::string text;
};
struct PdfLine {
    // xMin starts huge and the maxima at 0, so the first word added sets the box.
    double xMin = 1e9, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

// Gives the tool's standard output, or an empty string if it can't start, takes over 30 seconds or
// exits with an error. Callers need no separate check, since an empty result fails their own
// comparisons.
QString RunTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::string Unescape(QString s) {
    // The ampersand goes last: "&amp;lt;" has to become the text "&lt;", and replacing it first
    // would turn it into "<".
    s.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'").replace("&amp;", "&");
    return s.toStdString();
}

// Words in reading order, grouped into lines by their top.
std::vector<PdfLine> ReadLines(const std::string& pdf) {
    const QString html = RunTool("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>)re");
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), Unescape(m.captured(5))});
    }
    // Tops within half a point count as one row and are ordered by left edge: words at 100.0 and
    // 100.3 sort by xMin, words at 100.0 and 101.0 by yMin.
    std::stable_sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        return std::abs(a.yMin - b.yMin) > 0.5 ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    std::vector<PdfLine> lines;
    for (const PdfWord& w : words) {
        // A line keeps the top of its first word, and later words are compared with that.
        if (lines.empty() || std::abs(lines.back().yMin - w.yMin) > 0.5) lines.push_back(PdfLine{1e9, w.yMin, 0, 0, {}});
        PdfLine& line = lines.back();
        // Words are joined by one blank whatever gap was printed, so the text must be compared
        // with a Collapsed string.
        line.text += (line.text.empty() ? "" : " ") + w.text;
        line.xMin = std::min(line.xMin, w.xMin);
        line.xMax = std::max(line.xMax, w.xMax);
        line.yMax = std::max(line.yMax, w.yMax);
    }
    return lines;
}

// Trims the ends and shrinks inner white space to single blanks, matching how ReadLines joins
// words. A line of one blank becomes empty.
std::string Collapsed(const std::string& s) {
    return QString::fromStdString(s).simplified().toStdString();
}

// Width and height are those of the page as turned, so A4 landscape is 841.9 by 595.3.
struct Paper {
    const char* name;
    bool landscape;
    double widthPt, heightPt;
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter in
// messages; otherwise it would dump the struct's raw bytes.
void PrintTo(const Paper& paper, std::ostream* os) { *os << paper.name << (paper.landscape ? " landscape" : " portrait"); }

class PdfPageTest : public PrintingTest, public ::testing::WithParamInterface<Paper> {};

TEST_P(PdfPageTest, TitleAndAll42LinesWhereTheLayoutPutsThem) {
    const Paper paper = GetParam();
    platform::SetAppPrinter({"", pdf, paper.name, paper.landscape});
    fixture.Command(ID_FILE_PRINT);
    const platform::LastPrint& last = platform::LastPrintJob();
    ASSERT_EQ(last.outcome, platform::PrintOutcome::Printed) << last.error;
    EXPECT_EQ(last.pages, 1);
    const std::string title = view->GetDocument()->GetTitle().str();
    EXPECT_EQ(last.docName, title.substr(0, 31)) << "the job is named after the title";
    // If pdfinfo fails, its output is empty and the search gives -1, so that is reported here too.
    EXPECT_NE(RunTool("pdfinfo", {QString::fromStdString(pdf)}).indexOf(QString::fromStdString(title.substr(0, 31))), -1);

    // Device units to PDF points, from the paper's corner.
    const platform::PageGeometry& g = last.geometry;
    // A point is 1/72 inch: at 600 dots per inch a dot is 0.12 points, so x = 50 with an origin of
    // 100 lands at 150 * 0.12 = 18 points.
    const double pt = 72.0 / g.dotsPerInch;
    const auto X = [&](int x) { return (g.origin.x + x) * pt; };
    const auto Y = [&](int y) { return (g.origin.y + y) * pt; };
    const int right = g.printable.right, bottom = g.printable.bottom;
    ASSERT_GT(right, 0);
    if (!paper.landscape) {
        // A portrait page keeps the layout's own units.
        EXPECT_EQ(view->m_nPrintLineUnit, std::min(right, bottom) / 86);
        EXPECT_EQ(view->m_nPrintColUnit, right / 79);
    }
    // Taken from the view, so the row checks below hold for landscape too, where the unit is not
    // fixed in advance.
    const int lineUnit = view->m_nPrintLineUnit;

    const std::vector<PdfLine> lines = ReadLines(pdf);
    // Each entry pairs a line number with its text; -1 stands for the title.
    std::vector<std::pair<int, std::string>> expected{{-1, title.substr(0, title.size() - 3)}};
    for (int i = 0; i < 42; ++i) {
        // Blank lines leave no words in the PDF, so they are skipped, but the others keep their
        // own number and with it their row, gaps included.
        if (Collapsed(view->m_strInstructions[i].str()).empty()) continue;   // the blank lines
        expected.emplace_back(i, Collapsed(view->m_strInstructions[i].str()));
    }
    // The loop uses one index for both lists, so a difference in length has to stop the test here.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        const auto& [i, text] = expected[k];
        SCOPED_TRACE(i);
        EXPECT_EQ(Collapsed(lines[k].text), text);
        const int top = i < 0 ? 2 * lineUnit : 2 * lineUnit * (i + 4);
        EXPECT_NEAR(lines[k].yMin, Y(top), 1.5) << "the text's top at its row";
        if (i >= 0) {
            // The title is left out because it is centred separately.
            EXPECT_NEAR(lines[k].xMin, X(view->m_nPrintX), 0.5) << "the block's one left edge";
        }
        EXPECT_LE(lines[k].yMax, paper.heightPt) << "on the page";
    }
    // The title is centred in the 79-column block, line 0 across the printable area.
    EXPECT_NEAR((lines[0].xMin + lines[0].xMax) / 2, X((view->m_nPrintLeft + view->m_nPrintRight) / 2), 1.0);
    EXPECT_NEAR((lines[1].xMin + lines[1].xMax) / 2, X(right / 2), 1.0);
    // The rows are 2 line units apart.
    EXPECT_NEAR(lines[2].yMin - lines[1].yMin, 2 * lineUnit * pt, 0.05);
    EXPECT_LE(Y(2 * lineUnit * 45), Y(bottom)) << "the last line starts inside the printable area";
}

INSTANTIATE_TEST_SUITE_P(Papers, PdfPageTest,
                         ::testing::Values(Paper{"A4", false, 595.3, 841.9}, Paper{"A4", true, 841.9, 595.3},
                                           Paper{"Letter", false, 612, 792}, Paper{"Letter", true, 792, 612}),
                         [](const auto& info) {
                             // Test names may hold letters and digits but no blanks, so the parts
                             // are joined directly, as in "A4Landscape".
                             return std::string(info.param.name) + (info.param.landscape ? "Landscape" : "Portrait");
                         });

} // namespace
