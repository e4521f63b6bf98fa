// Writes a Windows device-independent bitmap file: 8 bits per pixel, a 256-entry palette,
// rows stored bottom-up and padded to 4 bytes, no compression.
#pragma once
#include "tools/resgen/quantise.h"

#include <vector>

namespace art {
std::vector<uint8_t> EncodeBmp(const IndexedImage& img);
} // namespace art
