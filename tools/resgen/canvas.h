// A raster painter: fills are sampled on a finer grid (ss x ss samples per pixel) and
// averaged when the picture is read back, so edges are smoothed while anything aligned to
// whole pixels stays exact.
#pragma once
#include "tools/resgen/painter.h"

#include <vector>

namespace art {

struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;      // row by row, top row first
    std::vector<uint8_t> alpha;   // 255 = opaque; only icons have anything else
    Rgb at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    Rgb& at(int x, int y) { return pixels[size_t(y) * width + x]; }
};

class Canvas : public Painter {
public:
    Canvas(int width, int height, Rgb background, int ss = 4);
    // A canvas that starts transparent (for icons).
    static Canvas Transparent(int width, int height, int ss = 4);
    int width() const override { return width_; }
    int height() const override { return height_; }
    void fill(const Path& path, Rgb colour) override;
    void pushClip(Box box) override;
    void popClip() override;
    // The picture at its own size: each pixel the rounded mean of its samples.
    Image resolve() const;

private:
    int width_, height_, ss_;
    struct Sample {
        Rgb c;
        uint8_t a;
    };
    std::vector<Sample> samples_;
    std::vector<Box> clips_;   // in samples, already intersected
};

} // namespace art
