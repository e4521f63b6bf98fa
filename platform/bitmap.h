// The GDI bitmap object behind an HBITMAP: a device-independent picture in 32-bit pixels.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;   // 0xFFRRGGBB, top row first, width * height of them
    // GDI refuses to delete a bitmap selected into a DC; we free it when the last DC lets go.
    int selections = 0;
    bool deletePending = false;
};

// DeleteObject's rule for bitmaps: false (and deferred) while selected into a DC.
bool DeleteBitmap(Bitmap* bitmap);
// A DC lets go of a bitmap it had selected; frees it if DeleteObject was deferred.
void ReleaseBitmapSelection(Bitmap* bitmap);

} // namespace platform
