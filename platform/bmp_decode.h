// Reads a Windows BMP image (with or without its 14-byte file header, as a resource holds it)
// into a Bitmap: uncompressed 1, 4, 8, 24 and 32 bits per pixel, bottom-up or top-down.
#pragma once
#include "platform/bitmap.h"
#include <cstddef>
#include <memory>

namespace platform {
// Null when the bytes are not a BMP of a supported kind or are cut short.
std::unique_ptr<Bitmap> DecodeBmp(const unsigned char* data, size_t size);
// The same checks, but the pixels are decoded when first asked for (DecodePixels): the bytes
// must outlive the bitmap, as a resource's do.
std::unique_ptr<Bitmap> ReadBmpHeaders(const unsigned char* data, size_t size);
} // namespace platform
