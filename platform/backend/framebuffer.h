// The view's client area as a persistent picture: client DCs draw into it at any time and the
// window presents it, scaled to fit. Internal to the platform (it is a Qt type).
#pragma once
#include <QImage>
#include <QRegion>
#include <functional>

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
    QImage& Image() { return m_image; }   // ARGB32_Premultiplied, devicePixelRatio set
    const QImage& Image() const { return m_image; }

    // Logical rectangles that changed since the last present.
    void MarkDirty(const QRect& logical);
    // Hands the changed area to the presenter (the window) and forgets it; returns at once
    // when nothing changed. The presenter must put the pixels on the screen before returning.
    void Present();
    void SetPresenter(std::function<void(const QRegion&)> presenter) { m_presenter = std::move(presenter); }

private:
    QImage m_image;
    int m_width = 0, m_height = 0;
    qreal m_dpr = 1.0;
    QRegion m_dirty;
    std::function<void(const QRegion&)> m_presenter;
};

// The framebuffer behind a window's client area (the view), or null.
Framebuffer* FramebufferOf(const CWnd* wnd);
// Presents every framebuffer's changed area now (GdiFlush, sound starts, handler returns).
void PresentAll();

} // namespace platform
