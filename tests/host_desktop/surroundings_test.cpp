// What the program meets on a bare or hostile machine: no sound device, no print server, PDF
// paths it cannot write, document files it cannot open. None of them crashes, hangs or loses
// the game in progress, and each message is one line that names the problem.
#include "game/game_test_support.h"
#include "hosts/desktop/print_module_loader.h"
#include "platform/command_line.h"
#include "platform/crt.h"
#include "platform/messages.h"
#include "platform/print.h"
#include "platform/sound.h"
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <linux/capability.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Before main: Qt asks CUPS for its printers once, so the missing print server is set up first.
const bool g_noPrintServer = [] {
    setenv("CUPS_SERVER", "/nonexistent/sumbrix-no-cupsd.sock", 1);
    return true;
}();

void ExpectOneLine(const platform::test::ShownBox& box, const std::string& names) {
    EXPECT_FALSE(box.text.empty());
    EXPECT_EQ(box.text.find('\n'), std::string::npos) << box.text;
    if (!names.empty()) {
        EXPECT_NE(box.text.find(names), std::string::npos) << box.text;
    }
    std::printf("  message: %s\n", box.text.substr(0, 160).c_str());
}

// The game on a machine whose sound device is missing (SDL has no such driver).
class NoSoundDevice : public GameTest {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        saved = driver ? driver : "";
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        platform::ShutdownSound();
        GameTest::SetUp();
    }
    void TearDown() override {
        GameTest::TearDown();
        platform::ShutdownSound();
        if (saved.empty()) unsetenv("SDL_AUDIODRIVER");
        else setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    }
    std::string saved;
};

TEST_F(NoSoundDevice, AWholeSetPlaysInSilenceAndTheSetEndStillTakesItsSound) {
    ScriptDeal(0);   // slot j holds card j: slots 4, 10, 29 and 35 are wild
    view->m_nWheelSpeed = 10;
    const int valued[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15};
    int expected = 0;
    for (int hand = 0; hand < 7; ++hand) {
        Click(Slot(valued[2 * hand]));
        ASSERT_EQ(view->m_nPhase, kPhaseSecondPick) << "hand " << hand;
        fixture.Tick();
        Click(Slot(valued[2 * hand + 1]));
        ASSERT_EQ(view->m_nPhase, kPhaseHandComplete) << "hand " << hand;
        expected += view->m_nHandResult;
        fixture.Tick();
    }
    EXPECT_EQ(view->m_nTotalScore, expected);
    // The set end waits for sound 151 (0.75 s) as it would with a device.
    const int64_t before = fixture.Clock().monotonicMs;
    Click(Slot(20));
    EXPECT_GE(fixture.Clock().monotonicMs - before, 750);
    EXPECT_EQ(Count(151), 1);
    EXPECT_EQ(Count(132), 1);
    EXPECT_GT(Count(163), 7 * 5) << "the wheel's clicks";
    for (int k = 0; k < 40; ++k) EXPECT_EQ(view->m_bSlotFull[k], 1) << "slot " << k;
    EXPECT_TRUE(fixture.Boxes().empty()) << "no message about the missing device";
}

// The print path with no print server: the PDF file is the printer.
class NoPrintServer : public GameTest {
protected:
    void TearDown() override {
        platform::ResetAppPrinter();
        GameTest::TearDown();
    }
    void PrintTo(const std::string& pdf) {
        platform::SetAppPrinter(platform::PrinterSettings{"", pdf, "A4", false});
        platform::ClearLastPrintJob();
        platform::test::ClearShownBoxes();
        fixture.Command(ID_FILE_PRINT_DIRECT);
    }
    QTemporaryDir dir;
};

TEST_F(NoPrintServer, ThePageGoesToThePdfFile) {
    const std::string pdf = dir.filePath("instructions.pdf").toStdString();
    PrintTo(pdf);
    EXPECT_EQ(platform::LastPrintJob().outcome, platform::PrintOutcome::Printed) << platform::LastPrintJob().error;
    std::ifstream in(pdf, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
}

TEST_F(NoPrintServer, APdfPathThatCannotBeWrittenFailsWithOneLineAndTheGameGoesOn) {
    const std::string base = dir.path().toStdString();
    std::ofstream(base + "/a file") << "not a folder";
    const std::string paths[] = {
        base + "/no such folder/instructions.pdf",
        base + "/a file/instructions.pdf",   // the folder is a file
        base,                                 // the file is a folder
        "/proc/sumbrix-instructions.pdf",     // no one may create files there, root included
    };
    for (const std::string& pdf : paths) {
        SCOPED_TRACE(pdf);
        PrintTo(pdf);
        EXPECT_EQ(platform::LastPrintJob().outcome, platform::PrintOutcome::Failed);
        ASSERT_EQ(fixture.Boxes().size(), 1u);
        ExpectOneLine(fixture.Boxes()[0], pdf);
        EXPECT_EQ(view->m_nPhase, kPhaseSetup);
    }
    // The game in progress is not lost: play starts with the next click.
    view->m_nWheelSpeed = 10;
    Click(Slot(0));
    EXPECT_TRUE(view->m_nPhase == kPhaseSecondPick || view->m_nPhase == kPhaseFirstWild) << view->m_nPhase;
}

// Root reads and searches every file whatever its mode. For as long as this lives, the calling
// thread (only it: capabilities are per thread) gives up the two capabilities that allow that,
// so a file's mode refuses root as it refuses anyone else. They stay permitted and come back.
class FileModesBindRoot {
public:
    FileModesBindRoot() {
        if (geteuid() != 0) return;
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
        lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~FileModesBindRoot() {
        if (lowered_) syscall(SYS_capset, &header_, saved_);
    }
    // False only for root whose capabilities could not be lowered.
    bool Holds() const { return geteuid() != 0 || lowered_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

// A document named on the command line that cannot be opened ends the start with one line
// naming the file and the reason; one with an odd but valid name opens.
class DocumentFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { platform::SetShellArguments({}); }
    QTemporaryDir dir;
};

TEST_F(DocumentFile, ThoseThatCannotBeOpenedAreReportedInOneLine) {
    const std::string base = dir.path().toStdString();
    const std::string unreadable = base + "/unreadable.txt";
    std::ofstream(unreadable) << "notes";
    chmod(unreadable.c_str(), 0);
    struct Case {
        std::string path;
        std::string why;
    };
    const std::string fifo = base + "/a pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<Case> cases = {
        {base + "/\xff\xfe not UTF-8.txt", "No such file"},
        {base + "/" + std::string(4000, 'n'), "File name too long"},
        {base, "it is a folder"},
        {fifo, "not a regular file"},   // opening it would block the start
    };
    cases.push_back({unreadable, "Permission denied"});
    const FileModesBindRoot modesBind;   // as root too (CI runs as root)
    ASSERT_TRUE(modesBind.Holds()) << "root's capabilities to read any file could not be lowered";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 80));
        CVespolApp app;
        GameFixture fixture;
        platform::SetShellArguments({c.path});
        EXPECT_FALSE(fixture.Start(app));
        ASSERT_EQ(fixture.Boxes().size(), 1u);
        ExpectOneLine(fixture.Boxes()[0], c.why);
        EXPECT_NE(platform::TheMessageLoop().queue.QuitCode().value_or(1), 0) << "a non-zero exit";
    }
    chmod(unreadable.c_str(), 0600);
}

TEST_F(DocumentFile, ANameThatIsNotUtf8OpensAndTheGameStarts) {
    const std::string path = dir.path().toStdString() + "/notes \xe9t\xe9.txt";   // Latin-1 bytes
    std::ofstream(path) << "notes";
    CVespolApp app;
    GameFixture fixture;
    platform::SetShellArguments({path});
    ASSERT_TRUE(fixture.Start(app));
    EXPECT_TRUE(fixture.Boxes().empty());
    auto* view = dynamic_cast<CVespolView*>(fixture.View());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_bStarted, 1) << "the board was painted";
    EXPECT_EQ(view->m_nPhase, kPhaseSetup);
}

} // namespace
