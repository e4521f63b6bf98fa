// The framework around the windows: start-up through the document template, the caption, the
// menu bar and key from the resources, command routing, shell commands, dialogs and message boxes.
#include "harness/game_fixture.h"
#include "harness/test_windows.h"
#include "hosts/desktop/qt_dialogs.h"
#include "hosts/desktop/qt_frame_window.h"
#include "platform/command_line.h"
#include "platform/messages.h"
#include "platform/print.h"
#include "platform/settings.h"
#include "platform/window_impl.h"
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QShortcut>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {
using testwin::Log;

// Each test gets its own application and fixture, but the log and the shell arguments are shared
// by the whole process, so SetUp clears both. Starting is left to the test, because InitInstance
// reads the shell arguments and a test may want to set them first.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        platform::SetShellArguments({});
    }
    void TearDown() override { platform::SetShellArguments({}); }
    void Start() { ASSERT_TRUE(game.Start(app)); }
    platform::QtFrameWindow* Native() {
        return dynamic_cast<platform::QtFrameWindow*>(game.Frame()->Impl()->native.get());
    }
    // Finds a menu entry by its exact text, with the & marks and any tab and key name, as in
    // "E&xit". Null when the popup or the entry is not there.
    QAction* Item(const QString& popup, const QString& text) {
        for (QAction* p : Native()->menuBar()->actions()) {
            if (p->text() != popup) continue;
            for (QAction* a : p->menu()->actions()) {
                if (a->text() == text) return a;
            }
        }
        return nullptr;
    }

    // Declared before game so that it is destroyed after it: the fixture's destructor still
    // reaches the main window through the application.
    testwin::TestApp app;
    GameFixture game;
};

TEST_F(AppTest, CaptionIsTheDocumentTitleThenTheWindowTitle) {
    Start();
    EXPECT_EQ(game.Frame()->GetWindowText(), "Untitled - Sumbrix");
    EXPECT_EQ(Native()->windowTitle(), "Untitled - Sumbrix");
    // No RunUntilIdle follows, so the new title has to reach the native window within the call
    // itself.
    game.View()->GetDocument()->SetTitle("Round one");
    EXPECT_EQ(Native()->windowTitle(), "Round one - Sumbrix");
}

TEST_F(AppTest, MenuBarIsBuiltFromMenu128) {
    Start();
    QStringList bar;
    for (QAction* p : Native()->menuBar()->actions()) bar << p->text();
    EXPECT_EQ(bar, (QStringList{"&File", "&Help"}));
    QStringList file;
    for (QAction* a : Native()->menuBar()->actions()[0]->menu()->actions()) file << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(file, (QStringList{"-", "&Print...\tCtrl+P", "Print Pre&view", "P&rint Setup...", "-", "E&xit"}));
    // QMenu by default hides a separator at the start of a menu, and the File menu begins with
    // one.
    EXPECT_FALSE(Native()->menuBar()->actions()[0]->menu()->separatorsCollapsible());   // the first is shown
}

TEST_F(AppTest, ExitFromTheMenuEndsTheLoopWithZero) {
    Start();
    // Taken before the exit, because Frame() finds the window through the application's main
    // window.
    CFrameWnd* frame = game.Frame();
    Item("&File", "E&xit")->trigger();
    EXPECT_TRUE(frame->IsWindow());   // a command waits for the loop
    game.RunUntilIdle();
    EXPECT_FALSE(frame->IsWindow());
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_EQ(platform::TheMessageLoop().queue.QuitCode(), 0);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// Commands go to the view, then its document, then the frame and the application.
TEST_F(AppTest, CommandsAreRoutedViewDocumentApplication) {
    Start();
    Item("&Help", "&About Sumbrix...")->trigger();
    game.RunUntilIdle();
    game.Command(testwin::kDocCommand);
    EXPECT_EQ(Log().back(), "doc command");
    // Start-up has already logged entries such as "draw", so the tail alone is compared. The view
    // logs both commands and passes them on; 57664 ends in the application's OnAppAbout, 1001 in
    // the document.
    EXPECT_EQ(std::vector<std::string>(Log().end() - 4, Log().end()),
              (std::vector<std::string>{"view command 57664", "about", "view command 1001", "doc command"}));
    // Called directly instead of posted, to get the result back: nobody handles 4242, so the
    // routing reports FALSE.
    EXPECT_FALSE(game.Frame()->OnCmdMsg(4242));
}

TEST_F(AppTest, CtrlPIsThePrintCommand) {
    Start();
    QShortcut* ctrlP = nullptr;
    for (QShortcut* s : Native()->findChildren<QShortcut*>()) {
        if (s->key() == QKeySequence(Qt::CTRL | Qt::Key_P)) ctrlP = s;
    }
    ASSERT_NE(ctrlP, nullptr);
    Log().clear();
    // Emitting the signal bypasses Qt's key delivery, so this checks the shortcut's key and the
    // command bound to it, not the keyboard focus.
    emit ctrlP->activated();
    game.RunUntilIdle();
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front(), "view command " + std::to_string(ID_FILE_PRINT));
}

// The framework's profile: under the registry key, a part named after the application; the
// preview's page count is read at start and written back at exit, and nothing else.
TEST_F(AppTest, ProfileKeepsThePreviewPageCount) {
    // Settings go to a temporary directory, so the test neither reads nor changes the user's own.
    // The path must be set before the profile is first used.
    QTemporaryDir config;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    Start();
    app.SetRegistryKey("Local AppWizard-Generated Applications");
    EXPECT_NE(platform::ProfileFile().find("Local AppWizard-Generated Applications/Sumbrix"), std::string::npos)
        << platform::ProfileFile();
    platform::WriteProfileInt("Settings", "PreviewPages", 2);
    app.LoadStdProfileSettings(0);
    EXPECT_EQ(platform::PreviewPages(), 2u);
    // The values differ on purpose: 2 can come only from the stored profile, 1 only from the write
    // at exit, and 0 would be the default of a missing entry.
    platform::SetPreviewPages(1);
    app.ExitInstance();
    EXPECT_EQ(platform::GetProfileInt("Settings", "PreviewPages", 0), 1);
    // The profile key and the page count are process-wide and outlast the test, so both are reset
    // for the tests that follow.
    platform::SetProfileKey("", "");
    platform::SetPreviewPages(0);
}

TEST(ShellResources, AcceleratorsAndDocumentStrings) {
    const platform::AcceleratorTable keys{{'P', true, false, false, ID_FILE_PRINT}};
    EXPECT_EQ(platform::TranslateAccelerator(keys, 'P', true, false, false), ID_FILE_PRINT);
    EXPECT_EQ(platform::TranslateAccelerator(keys, 'P', false, false, false), 0u);
    // Modifiers must match exactly: one too many fails just as a missing Ctrl does, and 0 means no
    // command.
    EXPECT_EQ(platform::TranslateAccelerator(keys, 'P', true, true, false), 0u);
    // Seven fields parted by newlines, where an empty field still counts: the window title is the
    // first, the document name the empty second, the file type name the seventh.
    const std::string doc = "Sumbrix\n\nSumbrix\n\n\nSumbrix.Document\nSumbrix Document";
    using platform::DocString;
    EXPECT_EQ(platform::DocStringField(doc, DocString::WindowTitle), "Sumbrix");
    EXPECT_EQ(platform::DocStringField(doc, DocString::DocName), "");
    EXPECT_EQ(platform::DocStringField(doc, DocString::RegFileTypeName), "Sumbrix Document");
    // A string with fewer fields than asked for gives an empty text.
    EXPECT_EQ(platform::DocStringField("Only", DocString::FileNewName), "");
}

TEST(ShellCommands, ParsedAsTheFrameworkDoes) {
    // "/PT" in capitals shows that the case of a switch does not matter; the file comes first
    // after it, then the printer.
    const struct {
        std::vector<std::string> args;
        CCommandLineInfo::Shell shell;
        const char* file;
        const char* printer;
    } cases[] = {
        {{}, CCommandLineInfo::FileNew, "", ""},
        {{"notes.txt"}, CCommandLineInfo::FileOpen, "notes.txt", ""},
        {{"/p", "notes.txt"}, CCommandLineInfo::FilePrint, "notes.txt", ""},
        {{"/PT", "notes.txt", "Office"}, CCommandLineInfo::FilePrintTo, "notes.txt", "Office"},
    };
    for (const auto& c : cases) {
        platform::SetShellArguments(c.args);
        // A new application and a new info for each case, so nothing parsed earlier carries over.
        testwin::TestApp app;
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.shell);
        EXPECT_EQ(info.m_strFileName, c.file);
        EXPECT_EQ(info.m_strPrinterName, c.printer);
    }
    platform::SetShellArguments({});
}

// A named file only names the document; one that cannot be opened ends the start-up.
TEST_F(AppTest, OpeningAFileNamesTheDocument) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "sumbrix-notes.txt";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before Start opens it.
    std::ofstream(file) << "anything";
    platform::SetShellArguments({file.string()});
    Start();
    // The caption takes the file's name without its directory.
    EXPECT_EQ(game.Frame()->GetWindowText(), "sumbrix-notes.txt - Sumbrix");
    std::filesystem::remove(file);
}

TEST_F(AppTest, AFileThatCannotBeOpenedEndsTheStart) {
    platform::SetShellArguments({"/nonexistent/notes.txt"});
    // Calls the fixture directly, since this class's own Start() asserts success. The error box is
    // answered at once, so the start-up does not wait on it.
    EXPECT_FALSE(game.Start(app));
    ASSERT_EQ(game.Boxes().size(), 1u);
    EXPECT_NE(game.Boxes()[0].text.find("/nonexistent/notes.txt"), std::string::npos);
    EXPECT_EQ(game.Boxes()[0].caption, "Sumbrix");
}

TEST_F(AppTest, MessageBoxesTakeTheApplicationTitleByDefault) {
    Start();
    EXPECT_EQ(game.View()->MessageBox("Hello"), IDOK);
    EXPECT_EQ(AfxMessageBox("Again", MB_ICONEXCLAMATION), IDOK);
    ASSERT_EQ(game.Boxes().size(), 2u);
    EXPECT_EQ(game.Boxes()[0].caption, "Sumbrix");
    EXPECT_EQ(game.Boxes()[1].type, UINT(MB_ICONEXCLAMATION));
}

// Positions and sizes are in dialog units, which follow the dialog font, not in pixels. The
// numbers of each control are x, y, width and height.
platform::DialogTemplate AboutTemplate() {
    using platform::DialogControl;
    platform::DialogTemplate d;
    d.caption = "About Sumbrix";
    d.cx = 217;
    d.cy = 55;
    d.controls = {DialogControl{DialogControl::Icon, -1, "128", 11, 17, 20, 20},
                  DialogControl{DialogControl::Static, -1, "Sumbrix  Version D509", 40, 10, 119, 8},
                  DialogControl{DialogControl::DefPushButton, IDOK, "OK", 178, 7, 32, 14}};
    return d;
}

// The about box from its template: dialog units become pixels of its dialog font;
// "OK" ends it with IDOK, Escape with IDCANCEL; ticks go on meanwhile.
TEST_F(AppTest, DialogFromItsTemplate) {
    Start();
    platform::RegisterDialog(100, AboutTemplate());
    // The dialog has to open for real here, so that the driver below can find it, measure it and
    // close it.
    platform::test::AnswerBoxesAtOnce(false);
    game.View()->SetTimer(1, 60, nullptr);
    QSize size, expected;
    QStringList labels;
    QTimer driver;
    bool escape = false;
    // DoModal blocks the test, so this runs from the dialog's own event loop. Each firing moves
    // the driven clock on by 60 ms, one period of the view's timer, and waits until two ticks are
    // logged: that proves the timers run on behind the dialog. Then it records size and labels and
    // closes the dialog. In the second round the count is already reached, so it closes the dialog
    // as soon as it finds it.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        game.AdvanceMs(60);
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || testwin::Count("tick 1") < 2) return;
        size = dialog->size();
        // The expected size comes from the dialog's own font, so the test holds whatever font the
        // machine has.
        const QSize base = platform::DialogBaseUnits(dialog->font());
        expected = QSize(platform::DialogUnitsToPixelsX(217, base), platform::DialogUnitsToPixelsY(55, base));
        labels.clear();
        for (QLabel* l : dialog->findChildren<QLabel*>()) labels << l->text();
        // QDialog answers the Escape key with reject(), so this stands for pressing it.
        if (escape) dialog->reject();
        else dialog->findChild<QPushButton*>()->click();
    });
    driver.start(2);
    CDialog about(100);
    EXPECT_EQ(about.DoModal(), IDOK);
    EXPECT_EQ(size, expected);
    // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base
    // height. With a base of 6 x 13 the box is about 325 x 89 pixels, and 325 exceeds 3 * 89 =
    // 267.
    EXPECT_GT(size.width(), 3 * size.height());   // 217 x 55 units: a wide, low box
    EXPECT_TRUE(labels.contains("Sumbrix  Version D509"));
    EXPECT_GE(testwin::Count("tick 1"), 2);
    // Set before the second DoModal, whose loop runs the same driver; the same CDialog object can
    // be shown again.
    escape = true;
    EXPECT_EQ(about.DoModal(), IDCANCEL);
    // No template is registered under 4321, so DoModal returns -1 instead of a button's id.
    CDialog missing(4321);
    EXPECT_EQ(missing.DoModal(), -1);
}

} // namespace
