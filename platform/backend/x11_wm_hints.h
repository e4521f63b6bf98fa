// Asks an X window manager, through the Motif hints it honours, for a frame that can be neither
// moved nor resized, minimised or maximised, with a caption and no buttons; closing stays
// allowed, so the window manager's Alt+F4 still reaches the program. Other window systems
// (Wayland, offscreen) keep what Qt asked for.
#pragma once

class QWindow;

namespace platform {

// Sets the hints on the window's X window (made now if need be); false when it is not on X11.
bool AskForFixedFrame(QWindow& window);

} // namespace platform
