// A painter that records the drawing as SVG paths, for the scalable desktop icon.
#pragma once
#include "tools/resgen/painter.h"

#include <string>

namespace art {

class SvgPainter : public Painter {
public:
    SvgPainter(int width, int height) : width_(width), height_(height) {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    void fill(const Path& path, Rgb colour) override;
    void pushClip(Box box) override;
    void popClip() override;
    std::string document() const;

private:
    int width_, height_;
    std::string defs_, body_;
    int clips_ = 0, open_ = 0;
};

} // namespace art
