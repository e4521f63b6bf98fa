// Writes PNG files (8-bit RGBA or RGB, zlib at its highest level) for the desktop icons and
// the contact sheet.
#pragma once
#include "tools/resgen/canvas.h"

#include <vector>

namespace art {
// RGBA when the picture has any transparency, RGB otherwise.
std::vector<uint8_t> EncodePng(const Image& img);
} // namespace art
