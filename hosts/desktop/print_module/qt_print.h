// The print module's inside, shared by qt_print.cpp (the application's printer and its jobs),
// qt_print_dialogs.cpp (print, print setup, progress), qt_print_preview.cpp and the module's entry
// point (print_module_entry.cpp).
#pragma once
#include "hosts/desktop/print_module.h"
#include "platform/print.h"

class QPrinter;

namespace platform {

// The program, as the module's entry point was given it: the module reaches the program's DCs,
// windows and loop only through it.
PrintHost& Host();

// The print path's Qt side: the dialogs, the printer's jobs and the preview.
PrintUi& QtPrintUi();

// Where a PDF print-out goes when the player has not chosen: the documents folder.
std::string DefaultPdfFile();

// The application's printer (CWinApp's DEVMODE and DEVNAMES), kept for the run; Reset forgets
// the choice, so the next job asks for the default printer again.
PrinterSettings AppPrinter();
void SetAppPrinter(const PrinterSettings& settings);
void ResetAppPrinter();

// The application's printer, made on first use and kept until Qt ends.
QPrinter& AppQPrinter();
// Makes sure the printer names a destination: the one chosen before, else the system's default
// queue, else, with no queue at all, the PDF file in the documents folder. False when there are
// queues but none is the default (then a dialog must ask).
bool UseDefaultPrinter();
// Before a dialog: with no printer at all, the dialog offers the PDF file in the documents folder.
void PrepareForDialog();
// The player confirmed the printer in a dialog.
void MarkPrinterChosen();

bool RunQtPrintDialog(CWnd* owner, PrintDialogKind kind, UINT minPage, UINT maxPage);
std::unique_ptr<PrintProgress> ShowQtPrintProgress(CWnd* owner, const std::string& docTitle,
                                                   const std::string& printerName);
PreviewEnd RunQtPrintPreview(CWnd* owner, UINT minPage, UINT maxPage, UINT& pages, const PrintUi::DrawPage& drawPage);

// Where a page's printable area lies, in the printer's device units.
PageGeometry GeometryOf(const QPrinter& printer);

} // namespace platform
