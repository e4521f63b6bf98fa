// The boundary between the program and its print module (sumbrix-print.so, built from
// hosts/desktop/print_module/). The module holds everything that needs Qt PrintSupport, so the program
// does not link it and its start does not pay for it; the program loads the module the first time
// the player prints, previews or sets up the printer (print_module_loader.cpp).
// The two sides share nothing but these two interfaces: the module calls no function of the
// program's directly (it is linked with -z defs to prove it), only through PrintHost; the
// program reaches the module only through the one C entry point and the PrintModule it returns.
#pragma once
#include "platform/print.h"
#include <memory>
#include <string>

class CDC;
class CWnd;
class QDialog;
class QPainter;
class QRect;
class QWidget;

namespace platform {

// What the module needs of the program: its device contexts, its windows, its modal loop, its
// message boxes and the tests' switches.
class PrintHost {
public:
    // A DC drawing through an active painter, in the painter's device units (a printer page).
    virtual std::unique_ptr<CDC> MakePrinterDC(QPainter& painter) = 0;
    // The top-level Qt window a window lives in, for owning a dialog; null when none.
    virtual QWidget* TopLevelWidget(const CWnd* wnd) = 0;
    // Runs a modal dialog in the program's nested loop; the views it covered repaint after.
    virtual int RunCovering(QDialog& dialog) = 0;
    // After a modal window at globalRect closes: the views it covered repaint.
    virtual void InvalidateViewsUnder(const QRect& globalRect) = 0;
    // The print path's errors, shown as the program shows a message box.
    virtual void ShowError(CWnd* owner, const std::string& text) = 0;
    // Tests: dialogs are recorded under their caption and answered OK at once, not shown.
    virtual bool AnswersDialogsAtOnce() = 0;
    virtual void RecordShownDialog(const std::string& caption) = 0;

protected:
    ~PrintHost() = default;
};

// What the program needs of the module: the print path's Qt side and the application's printer.
class PrintModule {
public:
    virtual PrintUi& Ui() = 0;
    virtual PrinterSettings AppPrinter() = 0;
    virtual void SetAppPrinter(const PrinterSettings& settings) = 0;
    virtual void ResetAppPrinter() = 0;

protected:
    ~PrintModule() = default;
};

// Changes whenever either interface above changes, so that a module of another build is refused
// rather than called with the wrong layout.
constexpr int kPrintModuleInterface = 1;

} // namespace platform

// The module's one exported symbol: its PrintModule, bound to the program's host for the run;
// null when the module was built for another interface.
#define SUMBRIX_PRINT_MODULE_ENTRY "sumbrix_print_module"
extern "C" platform::PrintModule* sumbrix_print_module(platform::PrintHost* host, int interfaceVersion);
