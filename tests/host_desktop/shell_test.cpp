// The game's shell: start-up and the caption on both sides of the first paint, the frame's
// style, menu 128 and Ctrl+P doing their commands, the about box from dialog 100, the version
// facts, the one stored setting and the shell's print command.
#include "app/shell_resources.h"
#include "game/game_test_support.h"
#include "hosts/desktop/print_module_loader.h"
#include "hosts/desktop/qt_dialogs.h"
#include "hosts/desktop/qt_frame_window.h"
#include "platform/command_line.h"
#include "platform/messages.h"
#include "platform/print.h"
#include "platform/settings.h"
#include "platform/test_api.h"
#include "platform/window_impl.h"
#include "tests_paths.h"
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTemporaryDir>

namespace {

// Every caption the frame's real window takes, and when it was first shown.
class CaptionLog : public QObject {
public:
    // Captions and "<shown>" marks share one list, so a test can tell which caption came before
    // the window appeared.
    std::vector<std::string> events;
    // Installed on the application, it sees the events of every object, and the cast keeps those
    // of frame windows. Returning false lets each event go on to its receiver, so logging does not
    // change the start-up being watched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* frame = qobject_cast<platform::QtFrameWindow*>(watched)) {
            if (event->type() == QEvent::WindowTitleChange) events.push_back(frame->windowTitle().toStdString());
            if (event->type() == QEvent::Show) events.push_back("<shown>");
        }
        return false;
    }
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetShellArguments({});
        ASSERT_TRUE(dir.isValid());
        // The profile goes to a folder of the test's own.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("config"));
    }
    // The arguments, the preview page count and the printer belong to the process and not to the
    // fixture, so they are put back here; otherwise one test's values would reach the next.
    void TearDown() override {
        platform::SetShellArguments({});
        platform::SetPreviewPages(0);
        platform::ResetAppPrinter();
    }
    // For tests that expect a running game; those in which the program ends during start-up call
    // fixture.Start themselves. A failed assertion here returns from this helper only, not from
    // the test that called it.
    void Start() {
        ASSERT_TRUE(fixture.Start(app));
        view = dynamic_cast<CVespolView*>(fixture.View());
        ASSERT_NE(view, nullptr);
    }
    // Needs a frame, so it is for use after a start. The result is null when the native window is
    // of another type.
    platform::QtFrameWindow* Native() const {
        return dynamic_cast<platform::QtFrameWindow*>(fixture.Frame()->Impl()->native.get());
    }
    // Matches the full texts, with the ampersands and the tab before the shortcut, and returns
    // null when the popup or the item is not there.
    QAction* Item(const QString& popup, const QString& text) const {
        for (QAction* p : Native()->menuBar()->actions()) {
            if (p->text() != popup) continue;
            for (QAction* a : p->menu()->actions())
                if (a->text() == text) return a;
        }
        return nullptr;
    }
    // Keeps the order in which the boxes are listed, so comparing the whole list catches an extra
    // box as well as a missing one.
    std::vector<std::string> BoxCaptions() const {
        std::vector<std::string> out;
        for (const auto& b : fixture.Boxes()) out.push_back(b.caption);
        return out;
    }

    // Members are destroyed in reverse order: the fixture goes before the application object, and
    // the folder with its files goes last.
    QTemporaryDir dir;
    CVespolApp app;
    GameFixture fixture;
    CVespolView* view = nullptr;
};

TEST_F(ShellTest, CaptionIsUntitledUntilTheFirstPaintThenTheTitleLine) {
    CaptionLog log;
    // The filter has to be in place before the start, because the first captions are set while the
    // window is being created.
    qApp->installEventFilter(&log);
    Start();
    qApp->removeEventFilter(&log);
    const std::string titled = view->m_strTitle.str() + " - Sumbrix";
    // The whole list is compared, so the frame is shown once and takes three captions in this
    // order: the program's name, then the untitled document, both before it is shown, and the
    // title line after.
    EXPECT_EQ(log.events, (std::vector<std::string>{"Sumbrix", "Untitled - Sumbrix", "<shown>", titled}));
    EXPECT_EQ(view->m_strTitle.str().substr(view->m_strTitle.GetLength() - 3), " of");
    EXPECT_EQ(fixture.Frame()->GetWindowText().str(), titled);
    EXPECT_EQ(view->m_bStarted, 1) << "InitInstance painted the board before the message loop";
}

TEST_F(ShellTest, FrameIsMaximisedWithACaptionAndNoButtons) {
    Start();
    const DWORD style = fixture.Frame()->Impl()->style;
    // FWS_PREFIXTITLE is masked out, so the frame may have it or not. The rest has to match
    // exactly, and any other style bit fails.
    EXPECT_EQ(style & ~DWORD(FWS_PREFIXTITLE), DWORD(WS_MAXIMIZE | WS_CAPTION | FWS_ADDTOTITLE));
    EXPECT_EQ(style & WS_SYSMENU, 0u);
    const Qt::WindowFlags flags = Native()->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    // In Qt this hint switches off the default title bar buttons, leaving just those that are
    // asked for by name.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "only the hints asked for";
    for (const Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                      Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint}) {
        EXPECT_FALSE(flags & hint) << hint;
    }
}

TEST(ShellResources, Menu128AndTheOneAccelerator) {
    // No application is started in this test, so the resources have to be registered by hand
    // before the lookups.
    RegisterShellResources();
    const platform::MenuResource* menu = platform::FindMenu(128);
    ASSERT_NE(menu, nullptr);
    // The menu is flattened into one list: a popup's title with id 0, then its items, with "-" and
    // 0 for a separator. This checks order, texts and ids in one comparison.
    std::vector<std::pair<std::string, UINT>> items;
    for (const platform::MenuItem& popup : menu->popups) {
        items.emplace_back(popup.text, 0);
        for (const platform::MenuItem& item : popup.items) items.emplace_back(item.IsSeparator() ? "-" : item.text, item.id);
    }
    EXPECT_EQ(items, (std::vector<std::pair<std::string, UINT>>{{"&File", 0},
                                                                 {"-", 0},
                                                                 {"&Print...\tCtrl+P", 57607},
                                                                 {"Print Pre&view", 57609},
                                                                 {"P&rint Setup...", 57606},
                                                                 {"-", 0},
                                                                 {"E&xit", 57665},
                                                                 {"&Help", 0},
                                                                 {"&About Sumbrix...", 57664}}));
    const platform::AcceleratorTable* keys = platform::FindAccelerators(128);
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->size(), 1u);
    // The table turns a key into a command id, and a key without an entry gives 0.
    EXPECT_EQ(platform::TranslateAccelerator(*keys, 'P', true, false, false), UINT(ID_FILE_PRINT));
    EXPECT_EQ(platform::TranslateAccelerator(*keys, 'N', true, false, false), 0u) << "no New";
    EXPECT_EQ(platform::TranslateAccelerator(*keys, 'O', true, false, false), 0u) << "no Open";
    EXPECT_EQ(platform::TranslateAccelerator(*keys, 'S', true, false, false), 0u) << "no Save";
    // Seven fields separated by newlines, of which the second, fourth and fifth are empty. The
    // newlines around the empty ones must stay, or the later fields would move to the wrong place.
    EXPECT_EQ(platform::LoadShellString(128), "Sumbrix\n\nSumbrix\n\n\nSumbrix.Document\nSumbrix Document");
    EXPECT_EQ(platform::LoadShellString(57344), "Sumbrix");
    EXPECT_EQ(platform::LoadShellString(57345), "Ready");
}

TEST_F(ShellTest, EveryMenuItemDoesItsCommand) {
    Start();
    const struct {
        const char* popup;
        const char* item;
        std::vector<std::string> boxes;
    } cases[] = {
        {"&File", "&Print...\tCtrl+P", {"Print"}},
        {"&File", "Print Pre&view", {"Print Preview"}},
        {"&File", "P&rint Setup...", {"Print Setup"}},
        {"&Help", "&About Sumbrix...", {"About Sumbrix"}},
    };
    // Set before the first case, because the Print item really prints: its output goes to a file
    // in the test's folder.
    platform::SetAppPrinter({"", dir.filePath("menu.pdf").toStdString(), "A4", false});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // The record of boxes grows over the whole test, so it is emptied before each case.
        platform::test::ClearShownBoxes();
        QAction* action = Item(c.popup, c.item);
        ASSERT_NE(action, nullptr);
        action->trigger();
        // The command's effect is checked only after the message queue has run dry, as triggering
        // the item may just post it.
        fixture.RunUntilIdle();
        EXPECT_EQ(BoxCaptions(), c.boxes);
    }
    // Relies on the About item being the last of the cases: the last box shown has to come from
    // dialog 100.
    EXPECT_EQ(fixture.Boxes().back().dialogId, 100u);
    // Exit leaves without a question.
    platform::test::ClearShownBoxes();
    // Exit closes the frame, so it is tried last; Native() and Item() cannot be used after it.
    Item("&File", "E&xit")->trigger();
    fixture.RunUntilIdle();
    EXPECT_TRUE(fixture.Boxes().empty());
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_EQ(platform::TheMessageLoop().queue.QuitCode(), 0);
}

TEST_F(ShellTest, CtrlPPrintsOnTheSetUpScreenOnly) {
    Start();
    platform::SetAppPrinter({"", dir.filePath("key.pdf").toStdString(), "A4", false});
    QShortcut* ctrlP = nullptr;
    // The shortcut is looked up by its key and its signal is emitted directly, so the test does
    // not depend on keyboard focus or an active window.
    for (QShortcut* s : Native()->findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::CTRL | Qt::Key_P)) ctrlP = s;
    ASSERT_NE(ctrlP, nullptr);
    platform::test::ClearShownBoxes();
    emit ctrlP->activated();
    fixture.RunUntilIdle();
    EXPECT_EQ(BoxCaptions(), std::vector<std::string>{"Print"});
    EXPECT_TRUE(QFile::exists(dir.filePath("key.pdf")));

    platform::test::ClearShownBoxes();
    // Sets the phase directly instead of playing up to it. The same key must now bring up no box.
    view->m_nPhase = kPhaseFirstPick;
    emit ctrlP->activated();
    fixture.RunUntilIdle();
    EXPECT_TRUE(fixture.Boxes().empty());
}

TEST(AboutBox, Dialog100LaidOutInDialogUnitsOfItsFont) {
    RegisterShellResources();
    const platform::DialogTemplate* tpl = platform::FindDialog(100);
    ASSERT_NE(tpl, nullptr);
    const std::unique_ptr<QDialog> box = platform::BuildDialogBox(nullptr, *tpl);
    EXPECT_EQ(box->windowTitle(), "About Sumbrix");
    // The units come from the box's own font, so the expected sizes below follow whatever font the
    // machine supplies.
    const QSize base = platform::DialogBaseUnits(box->font());
    // By the Windows rule a horizontal unit is a quarter of the base width and a vertical one an
    // eighth of the base height. With a base of 6 x 13 the box is about 325 by 89 pixels.
    EXPECT_EQ(box->size(), QSize(platform::DialogUnitsToPixelsX(217, base), platform::DialogUnitsToPixelsY(55, base)));
    // An 8-point sans serif at 96 dpi: base units near MS Sans Serif's 6 x 13.
    if (box->logicalDpiY() == 96) {
        EXPECT_NEAR(base.width(), 6, 1);
        EXPECT_NEAR(base.height(), 13, 1);
    }

    QStringList texts;
    const QLabel* icon = nullptr;
    for (const QLabel* label : box->findChildren<QLabel*>()) {
        // A label with a picture is taken to be the icon; all others must be text and are measured
        // below.
        if (!label->pixmap().isNull()) {
            icon = label;
            continue;
        }
        texts << label->text();
        // Each text fits the rectangle its template gives it.
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
        // Both lines of text start at the same column, 40 units from the left.
        EXPECT_EQ(label->x(), platform::DialogUnitsToPixelsX(40, base));
    }
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], "Sumbrix  Version D509") << "two blanks before Version";
    EXPECT_EQ(texts[1].toStdString(), kMakersNoticeLine);
    EXPECT_TRUE(texts[1].contains("1998"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->pixmap().size(), QSize(32, 32)) << "icon 128, a PNG";
    // The position scales with the font, while the icon's size above stays at 32 pixels whatever
    // the font.
    EXPECT_EQ(icon->pos(), QPoint(platform::DialogUnitsToPixelsX(11, base), platform::DialogUnitsToPixelsY(17, base)));

    const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "OK");
    EXPECT_TRUE(buttons[0]->isDefault());
    EXPECT_EQ(buttons[0]->geometry(),
              QRect(platform::DialogUnitsToPixelsX(178, base), platform::DialogUnitsToPixelsY(7, base),
                    platform::DialogUnitsToPixelsX(32, base), platform::DialogUnitsToPixelsY(14, base)));
    // A picture of it, to look at.
    box->grab().save(QStringLiteral(SUMBRIX_BINARY_DIR "/about_box.png"));
}

TEST(VersionFacts, VersionNamesTheAboutBoxAndTheFileVersion) {
    RegisterShellResources();
    const platform::DialogTemplate* tpl = platform::FindDialog(100);
    ASSERT_NE(tpl, nullptr);
    // Only the first line of the version text is compared; without a newline, substr returns the
    // whole text. It must be the About box's line followed by the file version.
    EXPECT_EQ(platform::VersionText().substr(0, platform::VersionText().find('\n')),
              tpl->controls[1].text + " (1.0.0.1)");
    // The desktop's metadata gives the same release.
    QFile metainfo(QStringLiteral(SUMBRIX_SOURCE_DIR "/data/io.github.sumbrix.Sumbrix.metainfo.xml"));
    ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly));
    // The searched text stops before the closing bracket, so further attributes such as a date may
    // follow the version.
    EXPECT_TRUE(metainfo.readAll().contains("<release version=\"1.0.0.1\""));
}

TEST_F(ShellTest, TheOnlySettingIsThePreviewPageCount) {
    Start();
    const std::string file = platform::ProfileFile();
    // The folder set in SetUp is the root, followed by the organisation's name and the program's
    // name as the file.
    EXPECT_EQ(file, dir.filePath("config/Local AppWizard-Generated Applications/Sumbrix.ini").toStdString());
    // Play, print and leave: the game stores nothing.
    platform::SetAppPrinter({"", dir.filePath("p.pdf").toStdString(), "A4", false});
    fixture.Command(ID_FILE_PRINT);
    fixture.Command(ID_APP_EXIT);
    // Called directly, because this is where the settings would be saved. With nothing chosen, not
    // even an empty file may appear.
    app.ExitInstance();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));

    // A preview page count the player chose is kept for the next run.
    platform::SetPreviewPages(2);
    app.ExitInstance();
    QSettings ini(QString::fromStdString(file), QSettings::IniFormat);
    // Comparing the complete list of keys makes any additional setting fail the test.
    EXPECT_EQ(ini.allKeys(), QStringList{"Settings/PreviewPages"});
    EXPECT_EQ(ini.value("Settings/PreviewPages").toInt(), 2);
    // Cleared first, so that the 2 expected below can only have come from the file.
    platform::SetPreviewPages(0);
    app.LoadStdProfileSettings(0);
    EXPECT_EQ(platform::PreviewPages(), 2u);
}

// ---- The command line

TEST(ShellOptions, PrintAndPrintToAreTheFrameworksPrintCommands) {
    using Args = std::vector<std::string>;
    platform::Options o = platform::ParseOptions({"--print", "a.txt"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.shellArgs, (Args{"/p", "a.txt"}));
    // The option takes the two words after it, and parsing goes on behind them: --screen is still
    // recognised and does not end up among the shell arguments.
    o = platform::ParseOptions({"--print-to", "a.txt", "Office", "--screen", "800x600"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.shellArgs, (Args{"/pt", "a.txt", "Office"}));
    EXPECT_EQ(o.screen, (SIZE{800, 600}));
    // One option lacks its file, the other its printer. The message has to name the option
    // concerned, which is the first word of each list.
    for (const Args& bad : {Args{"--print"}, Args{"--print-to", "a.txt"}}) {
        o = platform::ParseOptions(bad);
        EXPECT_NE(o.error.find(bad[0]), std::string::npos) << o.error;
    }
    EXPECT_NE(platform::UsageText("sumbrix").find("--print-to FILE PRINTER"), std::string::npos);
}

TEST_F(ShellTest, AFileNamesTheDocumentUntilTheFirstPaint) {
    const QString file = dir.filePath("notes.txt");
    // Creates an empty file: the temporary object closes it at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    platform::SetShellArguments({file.toStdString()});
    CaptionLog log;
    qApp->installEventFilter(&log);
    Start();
    qApp->removeEventFilter(&log);
    // The entries are read by index below, so a shorter list has to stop the test here.
    ASSERT_GE(log.events.size(), 3u);
    // The second caption is the one that reads "Untitled - Sumbrix" when no file is given.
    EXPECT_EQ(log.events[1], "notes.txt - Sumbrix");
    EXPECT_EQ(log.events[2], "<shown>");
    EXPECT_EQ(fixture.Frame()->GetWindowText().str(), view->m_strTitle.str() + " - Sumbrix");
}

TEST_F(ShellTest, AFileThatCannotBeOpenedIsReportedAndTheStartEnds) {
    const QString folder = dir.filePath("a folder");
    QDir().mkpath(folder);
    for (const auto& [path, why] : {std::pair{dir.filePath("missing.txt"), "No such file"},
                                    std::pair{folder, "folder"}}) {
        SCOPED_TRACE(path.toStdString());
        // These two hide the fixture class's members of the same names, so each path gets a start
        // of its own with an empty record of boxes.
        CVespolApp app;
        GameFixture fixture;
        platform::SetShellArguments({path.toStdString()});
        EXPECT_FALSE(fixture.Start(app));
        ASSERT_EQ(fixture.Boxes().size(), 1u);
        EXPECT_NE(fixture.Boxes()[0].text.find(path.toStdString()), std::string::npos) << fixture.Boxes()[0].text;
        EXPECT_NE(fixture.Boxes()[0].text.find(why), std::string::npos) << fixture.Boxes()[0].text;
        // A loop that was never told to quit has no code; value_or(1) counts that as non-zero too.
        EXPECT_NE(platform::TheMessageLoop().queue.QuitCode().value_or(1), 0) << "a non-zero exit";
    }
}

TEST_F(ShellTest, ThePrintCommandPrintsTheTitledPageWithoutADialogAndEnds) {
    const QString file = dir.filePath("notes.txt");
    QFile(file).open(QIODevice::WriteOnly);
    const std::string pdf = dir.filePath("shell.pdf").toStdString();
    platform::SetAppPrinter({"", pdf, "A4", false});
    platform::SetShellArguments({"/p", file.toStdString()});
    // Start returns false after a successful print just as after a failure, so the outcome and the
    // quit code of 0 below are what tell the two apart.
    EXPECT_FALSE(fixture.Start(app)) << "the program ends after printing";
    EXPECT_TRUE(fixture.Boxes().empty()) << "no dialog when there is a printer";
    const platform::LastPrint& last = platform::LastPrintJob();
    EXPECT_EQ(last.outcome, platform::PrintOutcome::Printed);
    EXPECT_EQ(last.docName, "notes.txt");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));
    EXPECT_EQ(platform::TheMessageLoop().queue.QuitCode(), 0);
    // The frame and the view are created even though the program ends at once, since the view is
    // what gets printed.
    ASSERT_NE(fixture.Frame(), nullptr);
    EXPECT_FALSE(fixture.Frame()->Impl()->shown) << "the window is never shown";
    auto* printed = dynamic_cast<CVespolView*>(fixture.View());
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(printed->m_bStarted, 0) << "printed before any paint";
}

TEST_F(ShellTest, PrintingToAPrinterThatIsNotThereEndsWithAMessage) {
    const QString file = dir.filePath("notes.txt");
    QFile(file).open(QIODevice::WriteOnly);
    platform::SetShellArguments({"/pt", file.toStdString(), "No Such Printer"});
    EXPECT_FALSE(fixture.Start(app));
    ASSERT_EQ(fixture.Boxes().size(), 1u);
    // The message has to quote the name it was given, so the user can see which printer was not
    // found.
    EXPECT_NE(fixture.Boxes()[0].text.find("No Such Printer"), std::string::npos) << fixture.Boxes()[0].text;
    EXPECT_NE(platform::TheMessageLoop().queue.QuitCode().value_or(1), 0);
}

// Without the print module the shell's print-to command ends with why, not with "there is no
// printer named ...".
TEST_F(ShellTest, PrintingToAPrinterWithoutThePrintModuleSaysWhyAndEnds) {
    // The module's path is a setting of the process. Restoring it in a destructor also covers an
    // assertion that leaves the test early, so later tests find the build's module again.
    struct UseTheBuildsModuleAfter {
        ~UseTheBuildsModuleAfter() { platform::test::UsePrintModuleFile(SUMBRIX_PRINT_MODULE); }
    } restore;
    const std::string missing = dir.filePath("gone/sumbrix-print.so").toStdString();
    platform::test::UsePrintModuleFile(missing);
    const QString file = dir.filePath("notes.txt");
    QFile(file).open(QIODevice::WriteOnly);
    platform::SetShellArguments({"/pt", file.toStdString(), "Any Printer"});
    EXPECT_FALSE(fixture.Start(app));
    ASSERT_EQ(fixture.Boxes().size(), 1u);
    const std::string& text = fixture.Boxes()[0].text;
    // Finding the text at position 0 means that the message begins with it, so no other
    // explanation can come first.
    EXPECT_EQ(text.rfind("Printing is not available", 0), 0u) << text;
    EXPECT_NE(text.find(missing), std::string::npos) << text;
    EXPECT_NE(platform::TheMessageLoop().queue.QuitCode().value_or(1), 0);
}

} // namespace
