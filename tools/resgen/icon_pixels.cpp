// Raw icon pixels; see icon_pixels.h.
#include "tools/resgen/icon_pixels.h"
#include "tools/resgen/bytes.h"

namespace art {

// Concatenates the images in the order given, with no count or end mark, so a reader finds the
// next image from each width and height.
std::vector<uint8_t> EncodeIconPixels(const std::vector<Image>& sizes) {
    ByteWriter out;
    for (const Image& img : sizes) {
        out.u32(uint32_t(img.width));
        out.u32(uint32_t(img.height));
        for (size_t i = 0; i < img.pixels.size(); ++i) {
            const Rgb c = img.pixels[i];
            // An empty alpha vector means a fully opaque image.
            const uint32_t a = img.alpha.empty() ? 255 : img.alpha[i];
            out.u32(a << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
    }
    return out.take();
}

} // namespace art
