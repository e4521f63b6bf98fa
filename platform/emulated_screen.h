// Stands in for the display of the period that the frame is maximised on: the screen size,
// the view's client size on it, and how that client area is shown scaled in a real window.
// Differs from Windows: the real window may be any size; the client size never follows it.
#pragma once
#include "platform/win_types.h"
#include <optional>

namespace platform {

// The maximised frame's caption, menu bar and client edges and the period's taskbar take
// 4 px of the screen's width and 68 px of its height.
constexpr int kFrameExtraWidth = 4;
constexpr int kFrameExtraHeight = 68;
constexpr SIZE kDefaultScreen{1024, 768};

constexpr SIZE ClientSizeOnScreen(SIZE screen) {
    return SIZE{screen.cx - kFrameExtraWidth, screen.cy - kFrameExtraHeight};
}
constexpr SIZE ScreenForClient(SIZE client) {
    return SIZE{client.cx + kFrameExtraWidth, client.cy + kFrameExtraHeight};
}

// The emulated screen of this run (the default until set).
void SetEmulatedScreen(SIZE screen);
SIZE EmulatedScreen();
SIZE EmulatedClientSize();

// The client area shown in a real area of device pixels: scaled to fit, keeping the aspect
// ratio, centred. The shown rectangle has whole device-pixel edges, so a device pixel maps to
// exactly one client pixel.
struct Presentation {
    SIZE client{};
    int left = 0, top = 0;        // the shown rectangle, device pixels
    int width = 0, height = 0;

    static Presentation Fit(SIZE client, int areaWidth, int areaHeight);
    double Scale() const { return client.cx > 0 ? double(width) / client.cx : 1.0; }
    // Whether the scale is a whole number in both directions, so pixels copy without smoothing.
    bool WholeScale() const;
    // The client pixel under a device pixel, or none outside the shown rectangle.
    std::optional<POINT> ToClient(int deviceX, int deviceY) const;
    // The device rectangle that shows a client rectangle (covering every touched pixel).
    RECT ToDevice(const RECT& clientRect) const;
    // The resolution the client area is rendered at: the scale rounded, 1 to 3.
    int RenderScale() const;
    // The framebuffer pixels a device column (row) shows, the framebuffer rendered at
    // `renderScale` pixels per client pixel: those the device pixel covers inside the client
    // pixel that ToClient names, each weighted by how much of it is covered (the weights add up
    // to renderScale). So what one client pixel holds never bleeds into the device pixels of
    // another, and full and partial presents use this one mapping. None outside the shown
    // rectangle.
    struct Taps {
        int first = -1;        // the first framebuffer pixel, -1 for none
        int count = 0;         // 1 to 3 pixels from first
        int weight[3] = {};
    };
    Taps ColumnTaps(int deviceX, int renderScale) const;
    Taps RowTaps(int deviceY, int renderScale) const;
};

// The largest whole multiple of the client size (plus extra height for the menu bar) that fits
// an available area; at least 1.
int WholeMultipleThatFits(SIZE client, int extraHeight, int availableWidth, int availableHeight);

} // namespace platform
