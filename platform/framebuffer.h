// The view's client area as a persistent picture: client DCs draw into it at any time and the
// window presents it, scaled to fit. Plain 32-bit pixels at a whole render scale; what changed
// is kept as logical rectangles until the host presents them.
#pragma once
#include "platform/emulated_screen.h"
#include "platform/raster.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CWnd;

namespace platform {

class Framebuffer {
public:
    // The logical size is the emulated client size; `scale` is the whole number of pixels per
    // logical pixel it is rendered at (1 in tests), so text stays sharp on a scaled window.
    // A kept picture is carried over, nearest pixel, when only the scale changes.
    void Resize(int width, int height, int scale);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Scale() const { return m_scale; }
    int PixelWidth() const { return m_width * m_scale; }
    int PixelHeight() const { return m_height * m_scale; }
    bool Empty() const { return !m_pixels; }

    // The pixels, rows of PixelWidth() one after the other. A new picture is white: its memory
    // is first written when something draws (or erases) on it, or when asked for here.
    PixelRows Rows();
    ConstPixelRows Rows() const;
    Pixel At(int pixelX, int pixelY) const { return Rows().Row(pixelY)[pixelX]; }
    // Whether nothing has touched the picture since it was made: it shows white everywhere.
    bool Blank() const { return m_blank; }

    // Fills logical rectangles with the window background (white), as the paint's erase does.
    void Erase(const RECT& logical);
    // Logical rectangles that changed since the last present.
    void MarkDirty(const RECT& logical);
    const std::vector<RECT>& Dirty() const { return m_dirty; }

    // Anti-aliased text drawn over itself would darken its edges at every repaint, where the
    // period's plain text looked the same however often it was drawn. So a text run drawn
    // again, the same at the same place, with nothing drawn over its ink since, is left as it
    // is. `key` names the run (text, font, colour, place, clip); `ink` bounds its pixels.
    bool TextAlreadyShown(const std::string& key, const RECT& ink) const;
    void NoteText(std::string key, const RECT& ink);
    // The ink of every run intact on the picture, in logical pixels (where hosts' pictures may
    // differ: each host rasterises text with its own font engine).
    std::vector<RECT> TextInks() const;
    // The text intact on the picture within a logical rectangle (each run whose ink centre lies
    // in it), top to bottom and left to right, runs joined by a space: what a reader of the
    // screen sees there.
    std::string TextShownIn(const RECT& logical) const;
    // Something else is drawn over a logical rectangle: text runs under it are no longer intact.
    void DrawnOver(const RECT& logical);
    // Hands the changed area to the presenter (the window) and forgets it; returns at once
    // when nothing changed. The presenter must put the pixels on the screen before returning.
    void Present();
    void SetPresenter(std::function<void(const std::vector<RECT>&)> presenter) { m_presenter = std::move(presenter); }

    // The device pixels of a band of rows as `p` shows this picture, in rows of 32-bit pixels
    // `stride` pixels apart from `out`: white outside the shown rectangle. Every present, whole
    // or partial, goes through this, so each device pixel always gets the same value from the
    // same picture. The columns' framebuffer pixels are found once (ShownColumns).
    struct Columns {
        std::vector<Presentation::Taps> taps;
        int from = -1, to = -1;   // the columns inside the shown rectangle
        bool straight = false;    // one framebuffer pixel each, one after the other
    };
    Columns ShownColumns(const Presentation& p, int left, int width) const;
    // Reads only: several threads may show bands of rows at once.
    void Show(const Presentation& p, const Columns& columns, int top, int rows, Pixel* out, ptrdiff_t stride) const;
    // The device rectangle's pixels, into rows from (0, 0).
    void Show(const Presentation& p, const RECT& device, Pixel* out, ptrdiff_t stride) const;
    // Whether `p` shows this picture at its own scale, so presenting is a plain copy.
    bool ShownOneToOne(const Presentation& p) const;

private:
    void Fill() const;
    // Every row, as they are (a blank picture's are not filled yet).
    PixelRows AllRows() const;

    struct FreePixels {
        void operator()(Pixel* p) const;
    };
    std::unique_ptr<Pixel[], FreePixels> m_pixels;
    mutable bool m_blank = true;
    int m_width = 0, m_height = 0, m_scale = 1;
    std::vector<RECT> m_dirty;
    struct TextRun {
        std::string key;
        RECT ink;
    };
    std::vector<TextRun> m_texts;
    std::function<void(const std::vector<RECT>&)> m_presenter;
};

// The framebuffer behind a window's client area (the view), or null.
Framebuffer* FramebufferOf(const CWnd* wnd);
// Presents every framebuffer's changed area now (GdiFlush, sound starts, handler returns).
void PresentAll();

} // namespace platform
