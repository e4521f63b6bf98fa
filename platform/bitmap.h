// The GDI bitmap object behind an HBITMAP: a device-independent picture in 32-bit pixels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;   // 0xFFRRGGBB, top row first, width * height of them
    // A picture loaded from a resource keeps its BMP bytes until it is first drawn: the board
    // loads the wheel's 14 frames at the first paint, and most are drawn only when it spins.
    const unsigned char* source = nullptr;
    size_t sourceSize = 0;
    // GDI refuses to delete a bitmap selected into a DC; we free it when the last DC lets go.
    int selections = 0;
    bool deletePending = false;
};

// The bitmap's pixels, decoded from its BMP bytes the first time they are asked for.
const std::vector<uint32_t>& DecodePixels(const Bitmap& bitmap);
// DeleteObject's rule for bitmaps: false (and deferred) while selected into a DC.
bool DeleteBitmap(Bitmap* bitmap);
// A DC lets go of a bitmap it had selected; frees it if DeleteObject was deferred.
void ReleaseBitmapSelection(Bitmap* bitmap);

} // namespace platform
