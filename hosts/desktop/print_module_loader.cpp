// Loads the print module (print_module.h) the first time the print path is used, and keeps it
// for the run: its jobs, dialogs and printer outlive any one call. The module is looked for only
// beside the program's own file (/proc/self/exe), where the build puts it, and in the package's
// private library folder relative to that, never through the current folder or the environment.
// Without it, printing says why in a message box, and the rest of the game goes on.
#include "hosts/desktop/print_module.h"
#include "hosts/desktop/print_module_loader.h"
#include "hosts/desktop/qt_dc.h"
#include "hosts/desktop/qt_dialogs.h"
#include "hosts/desktop/qt_view_widget.h"
#include "platform/test_api.h"
#include "platform/window.h"
#include <dlfcn.h>
#include <unistd.h>
#include <climits>
#include <filesystem>
#include <vector>

// Set by CMake: the module's file name, and its folder relative to the installed program's.
#ifndef SUMBRIX_PRINT_MODULE_FILE
#define SUMBRIX_PRINT_MODULE_FILE "sumbrix-print.so"
#endif
#ifndef SUMBRIX_PRINT_MODULE_DIR_FROM_PROGRAM
#define SUMBRIX_PRINT_MODULE_DIR_FROM_PROGRAM "."
#endif

namespace platform {
namespace {

class ProgramHost : public PrintHost {
public:
    std::unique_ptr<CDC> MakePrinterDC(QPainter& painter) override { return MakePainterDC(painter, true); }
    QWidget* TopLevelWidget(const CWnd* wnd) override { return TopLevelWidgetOf(wnd); }
    int RunCovering(QDialog& dialog) override { return platform::RunCovering(dialog); }
    void InvalidateViewsUnder(const QRect& globalRect) override { platform::InvalidateViewsUnder(globalRect); }
    void ShowError(CWnd*, const std::string& text) override { AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION | MB_OK); }
    bool AnswersDialogsAtOnce() override { return test::AnswersBoxesAtOnce(); }
    void RecordShownDialog(const std::string& caption) override { test::RecordShownBox({caption, caption, 0, 0}); }
};

ProgramHost g_host;
PrintModule* g_module = nullptr;
std::string g_moduleFileForTests;

std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string exe(path, size_t(n));
    return exe.substr(0, exe.rfind('/'));
}

// Beside the program first (the build tree), then the installed layout.
std::vector<std::string> Candidates() {
    if (!g_moduleFileForTests.empty()) return {g_moduleFileForTests};
    const std::string folder = ProgramFolder();
    if (folder.empty()) return {};
    // The link /proc/self/exe holds no symbolic link, so ".." can be taken away by the letter.
    const std::filesystem::path installed =
        std::filesystem::path(folder) / SUMBRIX_PRINT_MODULE_DIR_FROM_PROGRAM / SUMBRIX_PRINT_MODULE_FILE;
    return {folder + "/" SUMBRIX_PRINT_MODULE_FILE, installed.lexically_normal().string()};
}

// The module's PrintModule, or null with why it could not be had.
PrintModule* Open(const std::string& file, std::string& why) {
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = error ? error : file + ": cannot be loaded";
        return nullptr;
    }
    using Entry = PrintModule* (*)(PrintHost*, int);
    const auto entry = reinterpret_cast<Entry>(dlsym(library, SUMBRIX_PRINT_MODULE_ENTRY));
    PrintModule* module = entry ? entry(&g_host, kPrintModuleInterface) : nullptr;
    if (!module) {
        why = file + " is not this program's print module";
        dlclose(library);
    }
    return module;
}

// Loads the module once it is asked for; a failure is tried again at the next command, so
// installing what was missing needs no restart. Null, with why, when it cannot be had.
PrintModule* LoadedModule(std::string* whyNot = nullptr) {
    if (g_module) return g_module;
    std::string why = "the program's own folder is unknown";
    for (const std::string& file : Candidates()) {
        const bool present = access(file.c_str(), F_OK) == 0;
        if ((g_module = Open(file, why))) return g_module;
        // A module that is there but does not load says more than the next one missing.
        if (present) break;
    }
    if (whyNot) *whyNot = "Printing is not available: the print module could not be loaded (" + why + ").";
    return nullptr;
}
} // namespace

PrintUi& QtPrintUi() {
    static UnavailablePrintUi unavailable;
    if (PrintModule* module = LoadedModule(&unavailable.why)) return module->Ui();
    return unavailable;
}

PrinterSettings AppPrinter() {
    PrintModule* module = LoadedModule();
    return module ? module->AppPrinter() : PrinterSettings{};
}

void SetAppPrinter(const PrinterSettings& settings) {
    if (PrintModule* module = LoadedModule()) module->SetAppPrinter(settings);
}

// Forgetting the printer never loads the module: a module not loaded has none to forget.
void ResetAppPrinter() {
    if (g_module) g_module->ResetAppPrinter();
}

namespace test {
// The module already loaded stays in memory (its objects may be alive); the next use looks for
// it at `file`, and finds the same one again if it is the same file.
void UsePrintModuleFile(const std::string& file) {
    g_moduleFileForTests = file;
    g_module = nullptr;
}
} // namespace test

} // namespace platform
