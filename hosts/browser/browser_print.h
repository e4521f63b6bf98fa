// The browser edition's print path: the page is recorded through a DC in printer units, then
// laid out as HTML text (vector on paper) and handed to the browser's print dialog.
#pragma once
#include "platform/print.h"

namespace platform {

PrintUi& BrowserPrintUi();

} // namespace platform
