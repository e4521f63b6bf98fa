// What the DCs ask of a font engine: a font's cell, a run's advance and ink, and a run drawn into
// the framebuffer. The host provides it (Host::Text); shapes and pictures are drawn by the
// platform itself (framebuffer_dc.cpp), so only text pixels depend on the host.
#pragma once
#include "platform/gdi_objects.h"
#include "platform/win_types.h"
#include <string>
#include <string_view>

namespace platform {

class Framebuffer;

class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    // The font's cell height (ascent + descent) in logical pixels.
    virtual int CellHeight(const FontSpec& font) = 0;
    // The run's advance width in logical pixels.
    virtual int Advance(const FontSpec& font, std::string_view text) = 0;
    // The logical pixels the run's glyphs may reach when its cell's top-left corner is at (0, 0),
    // a pixel more on each side for anti-aliasing.
    virtual RECT Ink(const FontSpec& font, std::string_view text) = 0;
    // Names the face and size the description resolved to, so a run's record tells fonts apart.
    virtual std::string FontKey(const FontSpec& font) = 0;
    // The run, anti-aliased at the framebuffer's scale, with its cell's top-left corner at the
    // logical (x, y), clipped to the logical *clip when given. Marks nothing dirty.
    virtual void DrawRun(Framebuffer& fb, int x, int y, std::string_view text, const FontSpec& font,
                         COLORREF color, const RECT* clip) = 0;
};

// The host's renderer (Host::Text).
TextRenderer& TheTextRenderer();

} // namespace platform
