// Turns a true-colour picture into a palettised one of at most 256 colours.
#pragma once
#include "tools/resgen/canvas.h"

#include <span>

namespace art {

struct IndexedImage {
    int width = 0, height = 0;
    std::vector<Rgb> palette;      // at most 256 colours
    std::vector<uint8_t> index;    // row by row, top row first
    Rgb at(int x, int y) const { return palette[index[size_t(y) * width + x]]; }
};

// A picture with at most 256 colours keeps them all exactly. A richer one keeps its most used
// colours (the flat areas, and every colour in `keep`) and maps the rest, which are edge
// blends, to the nearest kept colour. The palette order is fixed by counts and values, so the
// result never depends on anything but the pixels.
IndexedImage Quantise(const Image& img, std::span<const Rgb> keep = {});

} // namespace art
