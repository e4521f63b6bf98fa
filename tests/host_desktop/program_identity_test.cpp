// The program's identity on the desktop: the names and version the Qt application takes, the
// same as --version, the about box, the desktop file, the software-centre entry, the manual page
// and the changelog carry; and the frame's icon, resource 128 at 16 to 64 px, pixel for pixel
// the icons the package installs.
#include "app/shell_resources.h"
#include "app/vespol_app.h"
#include "game/vespol_view.h"
#include "harness/game_fixture.h"
#include "hosts/desktop/qt_application.h"
#include "hosts/desktop/qt_frame_window.h"
#include "hosts/desktop/window_icon.h"
#include "platform/command_line.h"
#include "platform/program_identity.h"
#include "platform/window_impl.h"
#include "res/resource_ids.h"
#include "tests_paths.h"
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Read(const QString& relative) {
    QFile file(QStringLiteral(SUMBRIX_SOURCE_DIR "/") + relative);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The first capture of pattern in text, or "<none>" so a mismatch says what was missing.
QString Capture(const QString& text, const QString& pattern) {
    const QRegularExpressionMatch m = QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<none>");
}

TEST(ProgramIdentity, TheApplicationIsNamedAsItsDesktopFilesNameIt) {
    platform::NameApplication();
    const QString name = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    const QString id = QGuiApplication::desktopFileName();
    EXPECT_EQ(name, "Sumbrix");
    EXPECT_EQ(version, "1.0.0.1");
    EXPECT_EQ(id, "io.github.sumbrix.Sumbrix");
    // The organisation's domain is the id's reverse-DNS prefix.
    const QString domain = QCoreApplication::organizationDomain();
    QStringList labels = domain.split('.');
    std::reverse(labels.begin(), labels.end());
    EXPECT_EQ(labels.join('.') + '.' + name, id);

    // The desktop file is named after the id; X11 desktops find it by WM_CLASS's class, which
    // Qt takes from the application name (StartupWMClass), Wayland ones by the app id.
    const QString desktop = Read("data/" + id + ".desktop");
    ASSERT_FALSE(desktop.isEmpty()) << "no data/" << id.toStdString() << ".desktop";
    EXPECT_EQ(Capture(desktop, "^StartupWMClass=(.*)$"), name);
    EXPECT_EQ(Capture(desktop, "^Name=(.*)$"), name);
    EXPECT_EQ(Capture(desktop, "^Icon=(.*)$"), id);

    const QString metainfo = Read("data/" + id + ".metainfo.xml");
    EXPECT_EQ(Capture(metainfo, "<id>(.*)</id>"), id);
    EXPECT_EQ(Capture(metainfo, "<launchable type=\"desktop-id\">(.*)</launchable>"), id + ".desktop");
    EXPECT_EQ(Capture(metainfo, "<name>(.*)</name>"), name);
    EXPECT_EQ(Capture(metainfo, "<developer_name>(.*)</developer_name>"), QCoreApplication::organizationName());
    EXPECT_EQ(Capture(metainfo, "<release version=\"([^\"]*)\""), version) << "the newest release comes first";

    EXPECT_EQ(Capture(Read("data/sumbrix.6"), "^\\.TH SUMBRIX 6 \"[^\"]*\" \"(.*)\" \"Games\"$"), name + ' ' + version);
    EXPECT_EQ(Capture(Read("data/changelog"), "^sumbrix \\((.*)\\) "), version);
}

TEST(ProgramIdentity, VersionAndAboutBoxSayTheSame) {
    RegisterShellResources();
    const platform::DialogTemplate* about = platform::FindDialog(100);
    ASSERT_NE(about, nullptr);
    ASSERT_GE(about->controls.size(), 2u);
    EXPECT_EQ(about->controls[1].text, "Sumbrix  Version D509");
    EXPECT_EQ(about->controls[0].text, "128") << "the about box shows the frame's icon";
    EXPECT_EQ(platform::VersionText(),
              about->controls[1].text + " (" + platform::kProgramVersion + ")\n");
    EXPECT_EQ(std::string(platform::kVersionLine), std::string(platform::kProgramName) + "  Version " + platform::kGameVersion);
}

// The icon the package installs at a size, as the build wrote it.
QImage DesktopIcon(int size) {
    const QString s = QString::number(size);
    return QImage(QStringLiteral(SUMBRIX_BINARY_DIR "/res/icons/hicolor/") + s + 'x' + s + "/apps/sumbrix.png")
        .convertToFormat(QImage::Format_ARGB32);
}

// Every pixel the same; a fully transparent pixel is the same whatever colour it holds.
int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            differing += p != q && (qAlpha(p) != 0 || qAlpha(q) != 0);
        }
    return differing;
}

// The game started as the program starts it, its profile in a folder of the test's own.
class GameStarted : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        ASSERT_TRUE(fixture.Start(app));
    }
    QTemporaryDir dir;
    CVespolApp app;
    GameFixture fixture;
};

// The game's own texts keep their wording; the version they name is the program's.
TEST_F(GameStarted, TheGamesTextsNameTheSameVersion) {
    auto* view = dynamic_cast<CVespolView*>(fixture.View());
    ASSERT_NE(view, nullptr);
    const std::string title(view->m_strTitle);
    EXPECT_NE(title.find(std::string(" -- Version ") + platform::kGameVersion + " of"), std::string::npos) << title;
    const std::string last(view->m_strInstructions[41]);
    EXPECT_EQ(last.substr(0, last.find('.')), platform::kVersionLine);
    const std::string caption(fixture.Frame()->GetWindowText());
    EXPECT_EQ(caption.substr(caption.rfind(" - ") + 3), platform::kProgramName);
}

TEST_F(GameStarted, TheFrameCarriesIcon128AtEachSizeAsTheDesktopIcons) {
    auto* frame = dynamic_cast<platform::QtFrameWindow*>(fixture.Frame()->Impl()->native.get());
    ASSERT_NE(frame, nullptr);
    const QIcon icon = frame->windowIcon();
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    for (int size : {16, 32, 48, 64}) {
        SCOPED_TRACE(size);
        const QImage want = DesktopIcon(size);
        ASSERT_EQ(want.size(), QSize(size, size));
        const QImage got = icon.pixmap(size, size).toImage();
        EXPECT_EQ(got.format(), QImage::Format_ARGB32) << "not premultiplied, as _NET_WM_ICON wants it";
        EXPECT_EQ(DifferingPixels(got.convertToFormat(QImage::Format_ARGB32), want), 0);
    }
    // Its dialogs and the print preview take the program's icon too.
    EXPECT_EQ(QApplication::windowIcon().availableSizes(), icon.availableSizes());
    EXPECT_EQ(QApplication::windowIcon().pixmap(32, 32).toImage(), icon.pixmap(32, 32).toImage());
}

std::vector<unsigned char> Words(std::initializer_list<uint32_t> words) {
    std::vector<unsigned char> bytes;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(w >> (8 * i)));
    return bytes;
}

TEST(FrameIcon, PixelsAreReadAsTheyAreLaidOutAndMalformedOnesGiveNoIcon) {
    // Two sizes, 1x1 and 2x1: each word is A R G B, not premultiplied.
    const std::vector<unsigned char> good = Words({1, 1, 0x80FF0000, 2, 1, 0xFF00FF00, 0x00000000});
    const QIcon icon = platform::IconFromPixels(good.data(), good.size());
    ASSERT_EQ(icon.availableSizes(), (QList<QSize>{{1, 1}, {2, 1}}));
    EXPECT_EQ(icon.pixmap(QSize(1, 1)).toImage().convertToFormat(QImage::Format_ARGB32).pixel(0, 0), 0x80FF0000u);
    EXPECT_EQ(icon.pixmap(QSize(2, 1)).toImage().convertToFormat(QImage::Format_ARGB32).pixel(0, 0), 0xFF00FF00u);

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    const Case bad[] = {
        {"empty", {}},
        {"pixels cut short", Words({2, 2, 0, 0, 0})},
        {"a header cut short", [&] { auto b = good; b.resize(b.size() + 4, 0); return b; }()},
        {"zero width", Words({0, 1})},
        {"absurd size", Words({100000, 100000, 0})},
    };
    for (const Case& c : bad) EXPECT_TRUE(platform::IconFromPixels(c.bytes.data(), c.bytes.size()).isNull()) << c.what;

    EXPECT_FALSE(platform::LoadIconPixels(IDR_MAINFRAME).isNull());
    EXPECT_TRUE(platform::LoadIconPixels(IDR_DOCUMENT).isNull()) << "only the program's icon has window sizes";
}

} // namespace
