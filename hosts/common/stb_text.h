// Text rasterised with stb_truetype from the font files of the faces the desktop draws with
// (font_roles.h), found by file name under the system's font folders. Unhinted, greyscale,
// at the framebuffer's device resolution, without kerning or ligatures, as the desktop's.
#pragma once
#include "platform/text_renderer.h"
#include <memory>

namespace platform {

class StbTextRenderer : public TextRenderer {
public:
    StbTextRenderer();
    ~StbTextRenderer() override;
    int CellHeight(const FontSpec& font) override;
    int Advance(const FontSpec& font, std::string_view text) override;
    RECT Ink(const FontSpec& font, std::string_view text) override;
    std::string FontKey(const FontSpec& font) override;
    void DrawRun(Framebuffer& fb, int x, int y, std::string_view text, const FontSpec& font, COLORREF color,
                 const RECT* clip) override;

private:
    struct Fonts;
    std::unique_ptr<Fonts> m_fonts;
};

} // namespace platform
