// A picture of the view as the tests read it: one 0xFFRRGGBB word per client pixel, copied out
// of the framebuffer (at render scale 1; a larger scale is sampled at each pixel's top-left).
// The framebuffer's pixels are opaque: their top byte is 0xFF.
#pragma once
#include "platform/framebuffer.h"
#include "platform/raster.h"
#include <algorithm>
#include <cstdint>
#include <vector>

using TestRgb = uint32_t;
constexpr TestRgb RgbOf(int r, int g, int b) { return 0xFF000000u | TestRgb(r) << 16 | TestRgb(g) << 8 | TestRgb(b); }

class TestImage {
public:
    TestImage() = default;
    TestImage(int width, int height) : m_width(width), m_height(height), m_pixels(size_t(width) * size_t(height)) {}

    // The whole picture, or the client rectangle `part` of it (inside the picture).
    static TestImage Of(const platform::Framebuffer& fb) { return Of(fb, RECT{0, 0, fb.Width(), fb.Height()}); }
    static TestImage Of(const platform::Framebuffer& fb, const RECT& part) {
        if (fb.Empty()) return {};
        const platform::ConstPixelRows rows = fb.Rows();
        const int s = fb.Scale();
        TestImage image(part.right - part.left, part.bottom - part.top);
        for (int y = 0; y < image.m_height; ++y) {
            const platform::Pixel* row = rows.pixels + size_t((part.top + y) * s) * size_t(rows.stride);
            TestRgb* out = image.m_pixels.data() + size_t(y) * size_t(image.m_width);
            if (s == 1) {   // whole rows at once: the tests read pictures at every wheel frame
                std::copy(row + part.left, row + part.right, out);
            } else {
                for (int x = 0; x < image.m_width; ++x) out[x] = row[size_t((part.left + x) * s)];
            }
        }
        return image;
    }

    bool isNull() const { return m_pixels.empty(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    TestRgb pixel(int x, int y) const { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }
    void setPixel(int x, int y, TestRgb rgb) { m_pixels[size_t(y) * size_t(m_width) + size_t(x)] = rgb; }
    TestRgb* data() { return m_pixels.data(); }   // rows of width() pixels
    // The part at (x, y) of w x h pixels; pixels outside the picture are black.
    TestImage copy(int x, int y, int w, int h) const {
        TestImage part(w, h);
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                if (x + col >= 0 && x + col < m_width && y + row >= 0 && y + row < m_height)
                    part.setPixel(col, row, pixel(x + col, y + row));
                else
                    part.setPixel(col, row, 0xFF000000u);
        return part;
    }
    bool operator==(const TestImage&) const = default;

private:
    int m_width = 0, m_height = 0;
    std::vector<TestRgb> m_pixels;
};
