// PNG: signature, IHDR, one IDAT, IEND; filter type 0 on every row, which keeps the encoder
// trivially deterministic.
#include "tools/resgen/png_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <zlib.h>

namespace art {
namespace {
// Most significant byte first, the order PNG uses for its integers.
void Be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void Chunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
    Be32(out, uint32_t(data.size()));
    // Taken after the length is written, because the CRC covers the type and the data but not the
    // length.
    size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
    Be32(out, uint32_t(crc));
}
} // namespace

std::vector<uint8_t> EncodePng(const Image& img) {
    // An alpha plane that is 255 throughout is dropped, so an opaque picture is written as RGB.
    bool withAlpha = !img.alpha.empty() &&
                     std::any_of(img.alpha.begin(), img.alpha.end(), [](uint8_t a) { return a != 255; });
    const int channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> raw;
    // Each row is a filter byte plus its pixels: 16 pixels of RGBA take 1 + 16 * 4 = 65 bytes.
    raw.reserve(size_t(img.height) * (1 + size_t(img.width) * channels));
    for (int y = 0; y < img.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < img.width; ++x) {
            size_t i = size_t(y) * img.width + x;
            raw.push_back(img.pixels[i].r);
            raw.push_back(img.pixels[i].g);
            raw.push_back(img.pixels[i].b);
            if (withAlpha) raw.push_back(img.alpha[i]);
        }
    }
    // This is the worst case. compress2 replaces it with the real length, so the resize below must
    // follow, or IDAT would end in unused bytes.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib failed");
    packed.resize(packedSize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Be32(ihdr, uint32_t(img.width));
    Be32(ihdr, uint32_t(img.height));
    // Bit depth 8, colour type 6 (RGBA) or 2 (RGB), then the standard compression and filter
    // methods and no interlacing.
    ihdr.insert(ihdr.end(), {8, uint8_t(withAlpha ? 6 : 2), 0, 0, 0});
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

} // namespace art
