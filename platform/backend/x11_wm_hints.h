// Asks an X window manager, through the Motif hints it honours, for a frame that can be neither
// moved nor resized nor minimised, with a caption and no buttons; closing stays allowed, so the
// window manager's Alt+F4 still reaches the program. Some window managers (xfwm4) maximise a
// window only while its hints allow maximising, so the frame is mapped with that allowed and
// the hints are written again without it once the frame fills the work area. Other window
// systems (Wayland, offscreen) keep what Qt asked for.
#pragma once

class QWindow;

namespace platform {

// Sets the hints on the window's X window (made now if need be); false when it is not on X11.
bool AskForFixedFrame(QWindow& window, bool allowMaximise);

// True when an X window manager runs (the root window names one), or on another window system
// that places windows itself; false on an X server without one, where the window keeps its size.
bool WindowManagerRuns();

} // namespace platform
