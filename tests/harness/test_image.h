// A picture of the view as the tests read it: one 0xFFRRGGBB word per client pixel, copied out
// of the framebuffer (at render scale 1; a larger scale is sampled at each pixel's top-left).
#pragma once
#include "platform/framebuffer.h"
#include "platform/raster.h"
#include <cstdint>
#include <vector>

using TestRgb = uint32_t;
constexpr TestRgb RgbOf(int r, int g, int b) { return 0xFF000000u | TestRgb(r) << 16 | TestRgb(g) << 8 | TestRgb(b); }

class TestImage {
public:
    TestImage() = default;
    TestImage(int width, int height) : m_width(width), m_height(height), m_pixels(size_t(width) * size_t(height)) {}

    static TestImage Of(const platform::Framebuffer& fb) {
        if (fb.Empty()) return {};
        const platform::ConstPixelRows rows = fb.Rows();
        const int s = fb.Scale();
        TestImage image(fb.Width(), fb.Height());
        for (int y = 0; y < image.m_height; ++y)
            for (int x = 0; x < image.m_width; ++x)
                image.m_pixels[size_t(y) * size_t(image.m_width) + size_t(x)] =
                    rows.pixels[size_t(y * s) * size_t(rows.stride) + size_t(x * s)] | 0xFF000000u;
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
