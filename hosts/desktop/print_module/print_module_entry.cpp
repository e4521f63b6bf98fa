// The module's entry point: binds the module to the program's host and hands back the print
// path's Qt side and the application's printer. The only symbol the module exports.
#include "hosts/desktop/print_module/qt_print.h"

namespace platform {
namespace {
PrintHost* g_host = nullptr;

class QtPrintModule : public PrintModule {
public:
    PrintUi& Ui() override { return QtPrintUi(); }
    PrinterSettings AppPrinter() override { return platform::AppPrinter(); }
    void SetAppPrinter(const PrinterSettings& settings) override { platform::SetAppPrinter(settings); }
    void ResetAppPrinter() override { platform::ResetAppPrinter(); }
};
} // namespace

PrintHost& Host() { return *g_host; }

} // namespace platform

extern "C" __attribute__((visibility("default"))) platform::PrintModule*
sumbrix_print_module(platform::PrintHost* host, int interfaceVersion) {
    if (!host || interfaceVersion != platform::kPrintModuleInterface) return nullptr;
    platform::g_host = host;
    static platform::QtPrintModule module;
    return &module;
}
