// The headless host: the platform with no display, no sound device and no toolkit, for the
// tests. Input is scripted (presses queued here become the view's messages at the pump's next
// round, as a real display's would), time is the driven clock's when one is in use, presents
// and sounds are recorded, boxes are answered at once, text is drawn by stb_truetype.
#pragma once
#include "platform/host.h"
#include <cstdint>
#include <string>
#include <vector>

class CWnd;

namespace platform::headless {

// Installs the headless host; its state starts empty.
void Install();
// Forgets the recorded presents and any input not taken yet.
void Reset();

// The render scale of the views made from now on (1 to 3), as a screen of that many device
// pixels a pixel would give them.
void SetRenderScale(int scale);

// Scripted input on a view, at a client pixel: a press (and release), or the second press of a
// fast double click. Taken by the pump at its next round.
void Press(CWnd* view, POINT client, UINT keys = 0);
void DoubleClick(CWnd* view, POINT client);
// Scripted keys on a view: a virtual key down (KF_REPEAT in flags for a key held down), or a
// character typed; each at the driven clock's time of the call.
void Key(CWnd* view, UINT virtualKey, UINT flags = 0);
void Char(CWnd* view, char character);
// What a screen reader was told since the last Reset or ClearSaid, in order, and how many
// times the view's description changed.
const std::vector<std::string>& Said();
void ClearSaid();
size_t AccessibilityUpdates();

// What the host was asked to show and play: how many presents, and the last one (a long
// run's presents are not all kept).
struct Present {
    const CWnd* view = nullptr;
    std::vector<RECT> changed;   // logical rectangles
};
size_t PresentCount();
const Present& LastPresent();
std::string Caption(const CWnd* frame);   // the real window's caption
UINT FrameIcon();                         // the icon resource the frame was given

} // namespace platform::headless
