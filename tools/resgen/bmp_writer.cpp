// BITMAPFILEHEADER + BITMAPINFOHEADER + RGBQUAD[256] + bottom-up pixel rows.
#include "tools/resgen/bmp_writer.h"

#include "tools/resgen/bytes.h"

namespace art {

// Builds the whole file in one byte vector: headers, 256 palette slots, then the index rows. The
// sizes are worked out before the first write because the headers at the front already hold them.
std::vector<uint8_t> EncodeBmp(const IndexedImage& img) {
    // Rounds the width up to a multiple of four: 5 gives (5 + 3) & ~3 = 8, so each row ends in
    // three zero bytes.
    const uint32_t stride = (uint32_t(img.width) + 3) & ~3u;
    const uint32_t pixelBytes = stride * uint32_t(img.height);
    const uint32_t offset = 14 + 40 + 256 * 4;
    ByteWriter w;
    w.tag("BM");
    w.u32(offset + pixelBytes);
    w.u16(0);
    w.u16(0);
    w.u32(offset);
    w.u32(40);                 // biSize
    w.u32(uint32_t(img.width));
    w.u32(uint32_t(img.height)); // positive height: bottom-up
    w.u16(1);                  // planes
    w.u16(8);                  // bits per pixel
    w.u32(0);                  // BI_RGB
    w.u32(pixelBytes);
    w.u32(2835);               // 72 dpi
    w.u32(2835);
    w.u32(256);                // colours used
    w.u32(0);                  // all important
    for (int i = 0; i < 256; ++i) {
        // A shorter palette is filled up with Rgb{}, so the pixels still start at offset 1078.
        Rgb c = i < int(img.palette.size()) ? img.palette[i] : Rgb{};
        w.u8(c.b);
        w.u8(c.g);
        w.u8(c.r);
        w.u8(0);
    }
    for (int y = img.height - 1; y >= 0; --y) {
        for (int x = 0; x < img.width; ++x) w.u8(img.index[size_t(y) * img.width + x]);
        for (uint32_t pad = uint32_t(img.width); pad < stride; ++pad) w.u8(0);
    }
    return w.take();
}

} // namespace art
