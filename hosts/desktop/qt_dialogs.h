// Modal Qt dialogs run the way Windows runs a modal dialog box: our paints and ticks go on in a
// nested loop, and when the dialog closes the views it covered get a WM_PAINT.
#pragma once
#include "platform/shell_resources.h"
#include <QFont>
#include <QSize>
#include <memory>

class CWnd;
class QDialog;

namespace platform {

// Runs dialog.exec() in a nested loop; afterwards the views under it repaint.
int RunCovering(QDialog& dialog);

// The dialog font that stands in for a template's face and points: "MS Sans Serif" 8 becomes a
// sans serif of similar metrics at the same pixel height for the screen's resolution.
QFont DialogFont(const DialogTemplate& tpl, int logicalDpiY);
// The dialog base units of a font: the average width of the 52 Latin letters, rounded, and the
// line height. A dialog unit is a quarter of the first horizontally, an eighth of the second
// vertically.
QSize DialogBaseUnits(const QFont& font);
int DialogUnitsToPixelsX(int units, QSize base);
int DialogUnitsToPixelsY(int units, QSize base);

// The dialog box of a template, laid out in dialog units of its font, not yet shown: each
// control is a child in tab order; a button ends the dialog with its id.
std::unique_ptr<QDialog> BuildDialogBox(CWnd* owner, const DialogTemplate& tpl);

} // namespace platform
