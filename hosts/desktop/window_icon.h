// Stands in for the icon LoadFrame registers with the frame's window class (LoadIcon of the
// frame's resource): the title bar, task bar and Alt+Tab switcher show it. On X11 Qt hands
// every size to the window manager as _NET_WM_ICON; on Wayland Qt's own title bar draws it.
// Knowingly different: the pixels come from the ICON_PIXELS resource (raw ARGB at 16, 32, 48
// and 64 px), not from an ICON, so that no image decoder or plugin is loaded at start-up.
#pragma once
#include "platform/win_types.h"
#include <cstddef>

class QIcon;

namespace platform {

class NativeWindow;

// An icon from pixels laid out as resgen writes ICON_PIXELS (res/catalogue.h): for each size
// its width, height and ARGB words. A null icon when the data is malformed.
QIcon IconFromPixels(const unsigned char* data, size_t size);
// Icon nIDResource at every size its ICON_PIXELS resource holds; a null icon when there is none.
QIcon LoadIconPixels(UINT nIDResource);

// Gives the frame's real window icon nIDResource; the application takes it too, so its
// dialogs and the print preview carry the program's icon.
void SetFrameIcon(NativeWindow& frame, UINT nIDResource);

} // namespace platform
