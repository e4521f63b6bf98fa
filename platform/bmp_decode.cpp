// Decodes the program's BMP pictures (8-bit palettised, bottom-up, uncompressed) and the other
// uncompressed kinds a BITMAPINFOHEADER describes. RLE and bit-field images are refused.
#include "platform/bmp_decode.h"

#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
// With sides up to 16384 and 4 bytes per pixel, a picture needs at most 2^30 bytes, so the size
// sums below cannot overflow.
constexpr int kMaxSide = 16384;

// Put together byte by byte, so the data needs no alignment and the machine's byte order does not
// matter.
uint32_t U32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return 0xFF000000u | r << 16 | g << 8 | b; }

struct Header {
    int width = 0, height = 0;   // height > 0 here; topDown says which row comes first
    bool topDown = false;
    int bitCount = 0;
    uint32_t paletteSize = 0;
};

// The fields sit at fixed offsets from the start of the info header. A longer header passes too,
// because its first 40 bytes have the same layout.
bool ReadHeader(const unsigned char* info, size_t size, Header& h) {
    if (size < kInfoHeaderSize || U32(info) < kInfoHeaderSize) return false;
    int32_t width = int32_t(U32(info + 4)), height = int32_t(U32(info + 8));
    h.bitCount = U16(info + 14);
    uint32_t compression = U32(info + 16), clrUsed = U32(info + 32);
    if (compression != kBiRgb || width <= 0 || height == 0 || width > kMaxSide || std::abs(height) > kMaxSide)
        return false;
    if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 24 && h.bitCount != 32) return false;
    h.width = width;
    h.topDown = height < 0;
    h.height = std::abs(height);
    // A zero colour count means the full palette, so 4 bits give 16 entries. Above 8 bits the
    // pixels hold colours themselves and the size stays 0.
    if (h.bitCount <= 8) h.paletteSize = clrUsed ? clrUsed : 1u << h.bitCount;
    // FillPixels has room for 256 entries, so a larger count must be refused here.
    return h.paletteSize <= 256;
}

// Packed pixels start at the high bits: at 4 bits, x = 3 is the low half of byte 1; at 1 bit, x =
// 10 is byte 1 shifted right by 5. Full colours are stored blue, green, red, and the fourth byte
// of a 32-bit pixel is ignored.
uint32_t PixelAt(const unsigned char* row, int x, const Header& h, const uint32_t* palette) {
    switch (h.bitCount) {
    case 1: return palette[(row[x / 8] >> (7 - x % 8)) & 1];
    case 4: return palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
    case 8: return palette[row[x]];
    case 24: return Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default: return Rgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    }
}

} // namespace

namespace {

// Where a BMP's palette and rows are, once its headers have been checked.
struct Layout {
    // Points into the caller's bytes; both offsets below count from here, not from the file
    // header.
    const unsigned char* info = nullptr;
    Header header;
    size_t paletteAt = 0, bitsOffset = 0, stride = 0;
};

// Checks the palette and every row against the size, so FillPixels can read without checks of its
// own.
bool ReadLayout(const unsigned char* data, size_t size, Layout& l) {
    if (!data) return false;
    l.info = data;
    size_t infoSize = size;
    l.bitsOffset = 0;   // from `info`; 0: right after the palette
    if (size >= kFileHeaderSize && data[0] == 'B' && data[1] == 'M') {
        l.info = data + kFileHeaderSize;
        infoSize = size - kFileHeaderSize;
        size_t offBits = U32(data + 10);
        if (offBits < kFileHeaderSize) return false;
        // The file counts this offset from its own start. For 8 bits with a full palette, 1078
        // becomes 1064, which is 40 bytes of header and 1024 of palette.
        l.bitsOffset = offBits - kFileHeaderSize;
    }
    Header& h = l.header;
    if (!ReadHeader(l.info, infoSize, h)) return false;
    l.paletteAt = U32(l.info);
    if (l.paletteAt + 4 * size_t(h.paletteSize) > infoSize) return false;
    if (l.bitsOffset == 0) l.bitsOffset = l.paletteAt + 4 * size_t(h.paletteSize);
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, or 15 bytes, and
    // take 16.
    l.stride = (size_t(h.width) * size_t(h.bitCount) + 31) / 32 * 4;
    // The offset is tested first, as the subtraction would wrap round if it were beyond the end.
    return l.bitsOffset <= infoSize && l.stride * size_t(h.height) <= infoSize - l.bitsOffset;
}

void FillPixels(const Layout& l, Bitmap& bmp) {
    const Header& h = l.header;
    uint32_t palette[256] = {};   // out-of-range indices read black
    for (uint32_t i = 0; i < h.paletteSize; ++i) {
        const unsigned char* q = l.info + l.paletteAt + 4 * i;
        palette[i] = Rgb(q[2], q[1], q[0]);
    }
    bmp.pixels.resize(size_t(h.width) * size_t(h.height));
    for (int y = 0; y < h.height; ++y) {
        // Bitmap wants the top row first. In a bottom-up picture 3 rows high, row 0 is therefore
        // read from stored row 2.
        int stored = h.topDown ? y : h.height - 1 - y;
        const unsigned char* row = l.info + l.bitsOffset + l.stride * size_t(stored);
        for (int x = 0; x < h.width; ++x) bmp.pixels[size_t(y) * size_t(h.width) + size_t(x)] = PixelAt(row, x, h, palette);
    }
}

} // namespace

std::unique_ptr<Bitmap> DecodeBmp(const unsigned char* data, size_t size) {
    auto bmp = ReadBmpHeaders(data, size);
    // Decoding at once also drops the source pointer, so the caller may free the bytes afterwards.
    if (bmp) DecodePixels(*bmp);
    return bmp;
}

std::unique_ptr<Bitmap> ReadBmpHeaders(const unsigned char* data, size_t size) {
    Layout l;
    if (!ReadLayout(data, size, l)) return nullptr;
    auto bmp = std::make_unique<Bitmap>();
    bmp->width = l.header.width;
    bmp->height = l.header.height;
    bmp->source = data;
    bmp->sourceSize = size;
    return bmp;
}

const std::vector<uint32_t>& DecodePixels(const Bitmap& bmp) {
    // The first call changes the bitmap despite the const, so threads must not race to make it.
    Bitmap& b = const_cast<Bitmap&>(bmp);   // the pixels are a cache of the image's bytes
    Layout l;
    // The layout is not kept in the bitmap, so it is worked out again here. Without a source the
    // pixels are returned as they stand.
    if (b.source && ReadLayout(b.source, b.sourceSize, l)) FillPixels(l, b);
    // Marks the decoding as done, so later calls return the stored pixels and no longer touch the
    // bytes.
    b.source = nullptr;
    return b.pixels;
}

} // namespace platform
