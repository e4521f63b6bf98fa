// The view's client area as a persistent picture: client DCs draw into it at any time and the
// window presents it, scaled to fit. Internal to the platform (it is a Qt type).
#pragma once
#include "platform/emulated_screen.h"
#include <QImage>
#include <QRegion>
#include <functional>
#include <string>
#include <vector>

class CWnd;

namespace platform {

class Framebuffer {
public:
    // The logical size is the emulated client size; dpr is the real scale it is rendered at
    // (1 in tests), so text stays sharp on a scaled window.
    void Resize(int width, int height, qreal devicePixelRatio);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    qreal DevicePixelRatio() const { return m_dpr; }
    // RGB32 (the board is opaque, so presenting is a copy), devicePixelRatio set. A new picture
    // is white; its memory is first written when something draws (or erases) on it.
    QImage& Image();
    const QImage& Image() const;
    // Whether nothing has touched the picture since it was made: it shows white everywhere.
    bool Blank() const { return m_blank; }

    // Fills logical rectangles with the window background (white), as the paint's erase does.
    void Erase(const QRect& logical);
    // Logical rectangles that changed since the last present.
    void MarkDirty(const QRect& logical);

    // Anti-aliased text drawn over itself would darken its edges at every repaint, where the
    // period's plain text looked the same however often it was drawn. So a text run drawn
    // again, the same at the same place, with nothing drawn over its ink since, is left as it
    // is. `key` names the run (text, font, colour, place, clip); `ink` bounds its pixels.
    bool TextAlreadyShown(const std::string& key, const QRect& ink) const;
    void NoteText(std::string key, const QRect& ink);
    // Something else is drawn over a logical rectangle: text runs under it are no longer intact.
    void DrawnOver(const QRect& logical);
    // Hands the changed area to the presenter (the window) and forgets it; returns at once
    // when nothing changed. The presenter must put the pixels on the screen before returning.
    void Present();
    void SetPresenter(std::function<void(const QRegion&)> presenter) { m_presenter = std::move(presenter); }

    // The device pixels of deviceRect as `p` shows this picture, into `out` from (0, 0): white
    // outside the shown rectangle. Every present, whole or partial, goes through this, so each
    // device pixel always gets the same value from the same picture.
    void Show(const Presentation& p, const QRect& deviceRect, QImage& out) const;
    // The same in bands of rows, the columns' framebuffer pixels found once.
    struct Columns {
        std::vector<Presentation::Taps> taps;
        int from = -1, to = -1;   // the columns inside the shown rectangle
        bool straight = false;    // one framebuffer pixel each, one after the other
    };
    Columns ShownColumns(const Presentation& p, int left, int width) const;
    void Show(const Presentation& p, const Columns& columns, int top, int rows, QImage& out) const;
    // The same into rows of 32-bit pixels `bytesPerLine` apart (another picture's, in place).
    // Reads only: several threads may show bands of rows at once.
    void Show(const Presentation& p, const Columns& columns, int top, int rows, uchar* out, qsizetype bytesPerLine) const;
    // Whether `p` shows this picture at its own scale, so presenting is a plain copy.
    bool ShownOneToOne(const Presentation& p) const;

private:
    void Fill() const;

    mutable QImage m_image;
    mutable bool m_blank = true;
    int m_width = 0, m_height = 0;
    qreal m_dpr = 1.0;
    QRegion m_dirty;
    struct TextRun {
        std::string key;
        QRect ink;
    };
    std::vector<TextRun> m_texts;
    std::function<void(const QRegion&)> m_presenter;
};

// The framebuffer behind a window's client area (the view), or null.
Framebuffer* FramebufferOf(const CWnd* wnd);
// Presents every framebuffer's changed area now (GdiFlush, sound starts, handler returns).
void PresentAll();

} // namespace platform
