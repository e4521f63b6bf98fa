// Asks an X window manager, through the Motif hints it honours, for a frame that can be neither
// moved nor resized nor minimised, with a caption and no buttons; closing stays allowed, so the
// window manager's Alt+F4 still reaches the program. Some window managers (xfwm4) maximise a
// window only while its hints allow maximising, so the frame is mapped with that allowed and
// the hints are written again without it once the frame fills the work area. Other window
// systems (Wayland, offscreen) keep what Qt asked for.
#pragma once
#include <QMargins>
#include <QRect>
#include <chrono>
#include <optional>

class QWindow;

namespace platform {

// Sets the hints on the window's X window (made now if need be); false when it is not on X11.
bool AskForFixedFrame(QWindow& window, bool allowMaximise);

// The window manager's frame around the window (_NET_FRAME_EXTENTS; none before it has one).
// Empty when not on X11.
std::optional<QMargins> FrameExtents(QWindow& window);

// The frame the window manager will give the window, asked before it is mapped
// (_NET_REQUEST_FRAME_EXTENTS) and waited for up to `wait`. Empty when not on X11 or when no
// answer came: a window manager that does not answer, or one too busy to answer in time.
std::optional<QMargins> AskFrameExtents(QWindow& window, std::chrono::milliseconds wait);

// True when the window manager has said, in the window's _NET_WM_ALLOWED_ACTIONS, that it will
// not maximise the window (openbox says so for a window that may be neither moved nor resized,
// when it answers _NET_REQUEST_FRAME_EXTENTS). False when it has said nothing.
bool MaximisingRefused(QWindow& window);

// The frame's place on the screen as the X server has it now: the window's own place widened by
// the window manager's frame extents (_NET_FRAME_EXTENTS). Qt keeps a copy that a busy window
// manager may not have updated yet. Empty when not on X11.
std::optional<QRect> FrameOnScreen(QWindow& window);

// Asks the window manager, by message, to maximise the mapped window (_NET_WM_STATE).
void AskToMaximise(QWindow& window);

// True when an X window manager runs (the root window names one); false on an X server without
// one, where the window keeps its size, and when not on X11.
bool WindowManagerRuns();

// True when the window manager says where its work area is (_NET_WORKAREA); weston's for
// XWayland does not, and places windows itself.
bool WorkAreaPublished();

} // namespace platform
