// The desktop's print path: Qt's dialogs, printer and preview, in the print module loaded the
// first time the player prints (print_module.h).
#pragma once
#include "platform/print.h"
#include <string>

namespace platform {

// The print path's host side; a stand-in that refuses to print when the module is missing.
PrintUi& QtPrintUi();

// The application's printer (CWinApp's DEVMODE and DEVNAMES), kept for the run.
PrinterSettings AppPrinter();
void SetAppPrinter(const PrinterSettings& settings);
// Forgets the choice: the next job asks for the default printer again.
void ResetAppPrinter();

namespace test {
// Where the print module is loaded from (a test binary is not beside it), or a file that is not
// there to see printing without it.
void UsePrintModuleFile(const std::string& file);
} // namespace test

} // namespace platform
