// BMP pictures as the resources hold them: 8-bit palettised and bottom-up, with or without the
// file header; the other uncompressed depths; damaged data is refused, not read past its end.
#include "platform/bmp_decode.h"
#include "platform/gdi_objects.h"
#include "platform/resources.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <string_view>
#include <vector>

using platform::DecodeBmp;

namespace {

// Writes the low 16 bits, least significant byte first as BMP wants, so 0x0102 goes out as 02 01
// whatever the host's byte order. Higher bits of x are dropped.
void Put16(std::vector<unsigned char>& v, unsigned x) { v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8)}); }
void Put32(std::vector<unsigned char>& v, uint32_t x) {
    v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16), uint8_t(x >> 24)});
}

// A BMP of `rows` given top row first as bit-packed indices (<= 8 bpp) or BGR bytes (24 bpp).
std::vector<unsigned char> MakeBmp(int width, int bpp, const std::vector<std::vector<unsigned char>>& rows,
                                   const std::vector<uint32_t>& palette, bool fileHeader, bool topDown = false,
                                   uint32_t compression = 0) {
    int height = int(rows.size());
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 8 bpp take (24 + 31) / 32 * 4 = 4
    // bytes, and 2 pixels at 24 bpp take (48 + 31) / 32 * 4 = 8.
    size_t stride = (size_t(width) * size_t(bpp) + 31) / 32 * 4;
    std::vector<unsigned char> info;
    Put32(info, 40);
    Put32(info, uint32_t(width));
    // The sign of the height carries the row order: negative means the top row is stored first.
    Put32(info, uint32_t(topDown ? -height : height));
    Put16(info, 1);
    Put16(info, unsigned(bpp));
    Put32(info, compression);
    Put32(info, uint32_t(stride * size_t(height)));
    Put32(info, 2835);
    Put32(info, 2835);
    // Without a file header, this count is what tells where the pixels start. Four colours at 8
    // bpp are a short palette, as 0 here would mean all 256.
    Put32(info, uint32_t(palette.size()));
    Put32(info, 0);
    for (uint32_t rgb : palette) Put32(info, rgb & 0xFFFFFF);   // stored as B, G, R, 0
    for (int i = 0; i < height; ++i) {
        // Bottom-up data starts with the last row given, so callers list rows top first in either
        // order.
        std::vector<unsigned char> row = rows[size_t(topDown ? i : height - 1 - i)];
        row.resize(stride, 0);
        info.insert(info.end(), row.begin(), row.end());
    }
    if (!fileHeader) return info;
    std::vector<unsigned char> file{'B', 'M'};
    Put32(file, uint32_t(14 + info.size()));
    Put32(file, 0);
    // Offset of the pixels from the start of the file: 14 bytes of file header, 40 of info header
    // and 4 for each colour, so 70 with the four-colour palette.
    Put32(file, uint32_t(14 + 40 + 4 * palette.size()));
    file.insert(file.end(), info.begin(), info.end());
    return file;
}

const std::vector<uint32_t> kPalette{0x000000, 0xC00000, 0x008000, 0xFFFFFF};   // 0xRRGGBB

TEST(BmpDecode, EightBitBottomUpWithAndWithoutFileHeader) {
    // Three pixels leave one padding byte in each row, so a decoder that did not skip it would
    // shift the second row read.
    std::vector<std::vector<unsigned char>> rows{{0, 1, 2}, {3, 2, 1}};
    for (bool header : {true, false}) {
        auto bytes = MakeBmp(3, 8, rows, kPalette, header);
        auto bmp = DecodeBmp(bytes.data(), bytes.size());
        ASSERT_TRUE(bmp) << header;
        EXPECT_EQ(bmp->width, 3);
        EXPECT_EQ(bmp->height, 2);
        EXPECT_EQ(bmp->pixels, (std::vector<uint32_t>{0xFF000000, 0xFFC00000, 0xFF008000,   // top row first
                                                      0xFFFFFFFF, 0xFF008000, 0xFFC00000}));
    }
}

TEST(BmpDecode, OtherDepthsAndTopDown) {
    // 4 bpp, odd width: high nibble first.
    auto four = MakeBmp(3, 4, {{0x12, 0x30}}, kPalette, false);
    // The nibbles are 1, 2, 3 and a spare 0: the odd width leaves half of the last byte unused.
    auto b4 = DecodeBmp(four.data(), four.size());
    ASSERT_TRUE(b4);
    EXPECT_EQ(b4->pixels, (std::vector<uint32_t>{0xFFC00000, 0xFF008000, 0xFFFFFFFF}));
    // 1 bpp: most significant bit first.
    auto one = MakeBmp(10, 1, {{0b10100000, 0b01000000}}, {0x000000, 0xFFFFFF}, true);
    auto b1 = DecodeBmp(one.data(), one.size());
    ASSERT_TRUE(b1);
    EXPECT_EQ(b1->pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(b1->pixels[1], 0xFF000000u);
    EXPECT_EQ(b1->pixels[2], 0xFFFFFFFFu);
    // Pixel 9 is the second bit of the second byte, which checks that reading goes on across a
    // byte boundary.
    EXPECT_EQ(b1->pixels[9], 0xFFFFFFFFu);
    // 24 bpp top-down: B, G, R bytes.
    auto rgb = MakeBmp(2, 24, {{0x01, 0x02, 0x03, 0x10, 0x20, 0x30}, {0, 0, 0xFF, 0, 0xFF, 0}}, {}, true, true);
    auto b24 = DecodeBmp(rgb.data(), rgb.size());
    ASSERT_TRUE(b24);
    // The bytes 01 02 03 are blue, green, red, hence 0xFF030201. Alpha is filled in as opaque, as
    // the data has none.
    EXPECT_EQ(b24->pixels, (std::vector<uint32_t>{0xFF030201, 0xFF302010, 0xFFFF0000, 0xFF00FF00}));
}

TEST(BmpDecode, RefusesWhatItCannotRead) {
    std::vector<std::vector<unsigned char>> rows{{0, 1, 2, 3}, {3, 2, 1, 0}};
    auto good = MakeBmp(4, 8, rows, kPalette, true);
    auto cut = good;
    // Four pixels at 8 bpp need no padding, so the missing byte is a real pixel, the last one of
    // the top row.
    cut.resize(good.size() - 1);
    EXPECT_FALSE(DecodeBmp(cut.data(), cut.size()));
    // 30 bytes end inside the info header, after the 14 of the file header and 16 of its 40.
    EXPECT_FALSE(DecodeBmp(good.data(), 30));
    auto rle = MakeBmp(4, 8, rows, kPalette, true, false, 1 /* BI_RLE8 */);
    EXPECT_FALSE(DecodeBmp(rle.data(), rle.size()));
    // The row holds the full 8 bytes that 4 pixels at 16 bpp need, so it is the depth that is
    // refused and not a lack of data.
    auto deep = MakeBmp(4, 16, {{0, 0, 0, 0, 0, 0, 0, 0}}, {}, true);
    EXPECT_FALSE(DecodeBmp(deep.data(), deep.size()));
    const unsigned char junk[] = "not a picture at all, but long enough to have a header...........";
    EXPECT_FALSE(DecodeBmp(junk, sizeof junk));
    EXPECT_FALSE(DecodeBmp(nullptr, 0));
}

TEST(BmpDecode, LoadBitmapOfAnUnknownNumberIsNull) {
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCE(9999)), nullptr);
    EXPECT_EQ(LoadBitmapA(nullptr, "NAMED"), nullptr);
    CBitmap holder;
    EXPECT_FALSE(holder.LoadBitmap(9999));
    BITMAP info;
    // After the failed load the holder has no bitmap to describe, so no bytes are reported as
    // filled in.
    EXPECT_EQ(holder.GetBitmap(&info), 0);
}

TEST(BmpDecode, EveryPictureOfTheProgramLoads) {
    int pictures = 0;
    for (const platform::ResourceEntry& e : platform::ResourceTable()) {
        // Compares the text of the type, not the pointer; entries of other types are passed over.
        if (std::string_view(e.type) != "BITMAP") continue;
        ++pictures;
        CBitmap holder;
        ASSERT_TRUE(holder.LoadBitmap(e.id)) << e.id;
        BITMAP info;
        EXPECT_EQ(holder.GetBitmap(&info), int(sizeof(BITMAP)));
        auto direct = DecodeBmp(e.data, e.size);
        ASSERT_TRUE(direct);
        EXPECT_EQ(info.bmWidth, direct->width) << e.id;
        EXPECT_EQ(info.bmHeight, direct->height) << e.id;
        if (e.id == 131) {   // the card back
            EXPECT_EQ(info.bmWidth, 98);
            EXPECT_EQ(info.bmHeight, 134);
        }
    }
    // Also keeps the test from passing on an empty table, where the loop would check nothing.
    EXPECT_GE(pictures, 23);   // 9 pictures and 14 wheel frames
}

// A picture loaded by number is decoded when first drawn, to the pixels a direct decode gives.
TEST(BmpDecode, LoadedPicturesDecodeWhenFirstAskedFor) {
    for (unsigned id : {131u, 162u}) {   // the card back, a wheel frame
        const platform::ResourceEntry* e = platform::FindResourceEntry("BITMAP", id);
        ASSERT_TRUE(e) << id;
        HBITMAP loaded = LoadBitmapA(nullptr, MAKEINTRESOURCE(id));
        ASSERT_TRUE(loaded) << id;
        // Has to be checked before DecodePixels is called below, which fills this vector.
        EXPECT_TRUE(loaded->pixels.empty()) << id;
        auto direct = DecodeBmp(e->data, e->size);
        EXPECT_EQ(platform::DecodePixels(*loaded), direct->pixels) << id;
        // Comparing addresses shows that the result is the bitmap's own storage and not a fresh
        // copy made by each call.
        EXPECT_EQ(&platform::DecodePixels(*loaded), &loaded->pixels);   // decoded once
        DeleteObject(loaded);
    }
}

} // namespace
