// The embedded pictures, sounds and icons: formats and sizes as the game blits and plays them,
// the pixels the game's hit tests and digit fields rely on, and byte-for-byte rebuilds.
#include "platform/resources.h"
#include "platform/wave_decode.h"
#include "tests_paths.h"

#include <QByteArray>
#include <QImage>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Returns the address of the entry inside the table itself, or null when no entry has both the
// type and the id, so callers test for null before reading data. Types are compared as text with
// case: pictures are asked for as "BITMAP", sounds as "sound".
const platform::ResourceEntry* Find(const std::string& type, unsigned id) {
    for (const auto& e : platform::ResourceTable())
        if (type == e.type && e.id == id) return &e;
    return nullptr;
}

// Builds a little-endian value byte by byte, so it works at any alignment and on any host byte
// order. The top byte is widened before the shift, because a promoted int would overflow for bytes
// from 0x80 up. The bytes 22 56 00 00 give 0x5622, which is 22050.
uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Gives a null image when the id is absent or the data does not decode. The byte array only
// borrows the entry's bytes, which is enough because decoding ends within the statement.
// Converting to RGB32 makes pixel() return opaque colours, so pictures with different palettes
// compare by colour and not by index.
QImage Picture(unsigned id) {
    const auto* e = Find("BITMAP", id);
    if (!e) return {};
    return QImage::fromData(QByteArray::fromRawData(reinterpret_cast<const char*>(e->data), qsizetype(e->size)), "BMP")
        .convertToFormat(QImage::Format_RGB32);
}

// Alpha is 0xFF in each, as pixel() reports it for the RGB32 images that Picture returns.
constexpr QRgb kWhite = 0xFFFFFFFF, kGreen = 0xFF008000, kRed = 0xFFC00000, kBlack = 0xFF000000;

struct PictureSize {
    unsigned id;
    int width, height;
};
// The format test below walks this table, so a picture added to the game needs a row here to be
// checked. The order of the rows does not matter.
const PictureSize kPictures[] = {
    {130, 98, 134}, {131, 98, 134}, {133, 108, 58}, {134, 108, 58}, {147, 684, 20},  {148, 690, 134},
    {150, 300, 200}, {152, 31, 31}, {153, 31, 31},  {154, 98, 134}, {137, 110, 131}, {141, 110, 131},
    {156, 110, 131}, {157, 110, 131}, {138, 110, 131}, {142, 110, 131}, {158, 110, 131}, {159, 110, 131},
    {139, 110, 131}, {143, 110, 131}, {162, 110, 131}, {161, 110, 131}, {140, 110, 131}, {144, 110, 131},
};

TEST(Pictures, AreEightBitPalettisedBottomUpUncompressedAtTheirSizes) {
    for (const PictureSize& want : kPictures) {
        SCOPED_TRACE("picture " + std::to_string(want.id));
        const auto* e = Find("BITMAP", want.id);
        ASSERT_NE(e, nullptr);
        const unsigned char* b = e->data;
        // The header is read at fixed offsets from here on, so a shorter entry has to stop the
        // test first. The sum is 1078 bytes.
        ASSERT_GE(e->size, 14u + 40u + 1024u);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(U32(b + 2), e->size);
        EXPECT_EQ(U32(b + 10), 14u + 40u + 1024u);   // pixels right after a 256-entry palette
        const unsigned char* info = b + 14;
        EXPECT_EQ(U32(info), 40u);
        EXPECT_EQ(int32_t(U32(info + 4)), want.width);
        EXPECT_EQ(int32_t(U32(info + 8)), want.height);   // positive: bottom-up
        EXPECT_EQ(U16(info + 12), 1);
        EXPECT_EQ(U16(info + 14), 8);
        EXPECT_EQ(U32(info + 16), 0u);   // BI_RGB
        EXPECT_EQ(U32(info + 32), 256u);
        // Each bitmap row is padded to a multiple of four bytes. Width 98 gives a stride of 100,
        // so picture 130 has 100 * 134 = 13400 pixel bytes and a file of 1078 + 13400 = 14478.
        uint32_t stride = (uint32_t(want.width) + 3) & ~3u;
        EXPECT_EQ(U32(info + 20), stride * uint32_t(want.height));
        EXPECT_EQ(e->size, 14u + 40u + 1024u + stride * uint32_t(want.height));
        // The raw header was checked above; this asks whether Qt's decoder arrives at the same
        // size.
        QImage img = Picture(want.id);
        EXPECT_EQ(img.size(), QSize(want.width, want.height));
    }
}

TEST(Pictures, PanelsHaveTheirWhiteDigitFieldExactlyAtX17To90Y16To40) {
    for (unsigned id : {133u, 134u}) {
        SCOPED_TRACE("panel " + std::to_string(id));
        QImage img = Picture(id);
        ASSERT_FALSE(img.isNull());
        // The field is 74 by 25 pixels with both ends included. An assertion here ends the test at
        // the first wrong pixel, where an expectation could report up to 1850 of them.
        for (int y = 16; y <= 40; ++y)
            for (int x = 17; x <= 90; ++x) ASSERT_EQ(img.pixel(x, y), kWhite) << x << "," << y;
        // The field ends there: the pixels around it belong to the frame.
        for (int y = 15; y <= 41; ++y) {
            // Together with the rows checked below, this walks the one-pixel ring around the
            // field: columns 16 and 91, rows 15 and 41. A field one pixel too large on any side
            // fails.
            EXPECT_NE(img.pixel(16, y), kWhite) << y;
            EXPECT_NE(img.pixel(91, y), kWhite) << y;
        }
        for (int x = 16; x <= 91; ++x) {
            EXPECT_NE(img.pixel(x, 15), kWhite) << x;
            EXPECT_NE(img.pixel(x, 41), kWhite) << x;
        }
    }
}

TEST(Pictures, PanelsDifferOnlyInTheirTitles) {
    // Both pictures are read with the first one's dimensions, which relies on the two panels being
    // the same size, 108 by 58 in the table above.
    QImage score = Picture(133), countdown = Picture(134);
    int differing = 0, differingBelowTitle = 0;
    for (int y = 0; y < score.height(); ++y)
        for (int x = 0; x < score.width(); ++x)
            if (score.pixel(x, y) != countdown.pixel(x, y)) {
                ++differing;
                // Rows 0 to 15 may differ; from row 16, where the digit field starts, the panels
                // must match pixel for pixel.
                if (y >= 16) ++differingBelowTitle;
            }
    // Guards against both ids holding the same picture. It also fails when the first picture is
    // missing, since the loops then run zero times.
    EXPECT_GT(differing, 20);
    EXPECT_EQ(differingBelowTitle, 0);
}

// Box b (1..18) covers x = 38 (b - 1) .. 38 b - 1; its left two columns are the green line.
TEST(Pictures, WildStripBoxesAre38PixelsApartWithTwoPixelGreenLines) {
    QImage img = Picture(147);
    // The coordinates below are fixed numbers, so the size must hold before any pixel is read.
    ASSERT_EQ(img.size(), QSize(684, 20));
    for (int y = 0; y < 20; ++y) {
        // Here b counts from 0, one less than the box number in the messages. Box 1 has its line
        // at x = 0 and 1, box 18 at x = 646 and 647.
        for (int b = 0; b < 18; ++b) {
            EXPECT_EQ(img.pixel(38 * b, y), kGreen) << "box " << b + 1 << " row " << y;
            EXPECT_EQ(img.pixel(38 * b + 1, y), kGreen) << "box " << b + 1 << " row " << y;
        }
        // The last box also has a line on its right, in its own last two columns, since no further
        // box follows to supply one.
        EXPECT_EQ(img.pixel(682, y), kGreen);
        EXPECT_EQ(img.pixel(683, y), kGreen);
    }
    for (int x = 0; x < 684; ++x)
        for (int y : {0, 1, 18, 19}) ASSERT_EQ(img.pixel(x, y), kGreen) << x << "," << y;
    // Inside each box, the columns next to the lines are white: the boxes are exactly 36 wide
    // (the last 34, before the right frame).
    for (int b = 0; b < 18; ++b) {
        // Box 1 is white at x = 2 and x = 37, and the next line starts at 38. Box 18 runs from 648
        // to 681, which is 34 columns.
        int first = 38 * b + 2, last = b < 17 ? 38 * b + 37 : 681;
        for (int y = 2; y < 18; ++y) {
            EXPECT_EQ(img.pixel(first, y), kWhite) << "box " << b + 1;
            EXPECT_EQ(img.pixel(last, y), kWhite) << "box " << b + 1;
        }
    }
}

// What a box shows: its ink colours and, as a signature, which pixels are ink.
struct BoxInk {
    // Only exact black and exact red set these flags, while the mask counts every pixel that is
    // not white, blended edge colours included.
    bool black = false, red = false;
    std::vector<bool> mask;
};

// Takes a box index from 0 and scans 34 columns by 16 rows, so each mask has 544 entries in the
// same order and two masks can be compared directly. The width is that of the narrower last box;
// the last two columns of the other boxes are not looked at.
BoxInk InkOfBox(const QImage& img, int b) {
    BoxInk ink;
    for (int y = 2; y < 18; ++y)
        for (int x = 38 * b + 2; x < 38 * b + 36; ++x) {
            QRgb c = img.pixel(x, y);
            ink.mask.push_back(c != kWhite);
            ink.black |= c == kBlack;
            ink.red |= c == kRed;
        }
    return ink;
}

TEST(Pictures, WildStripLabelsArePositiveInBlackThenNegativeInRed) {
    QImage img = Picture(147);
    std::vector<BoxInk> boxes;
    for (int b = 0; b < 18; ++b) boxes.push_back(InkOfBox(img, b));
    for (int b = 0; b < 18; ++b) {
        SCOPED_TRACE("box " + std::to_string(b + 1));
        // Both flags are tested for each box, so a label that mixes the two colours fails as well
        // as one in the wrong colour.
        EXPECT_EQ(boxes[b].black, b < 9);
        EXPECT_EQ(boxes[b].red, b >= 9);
        // Comparing with the earlier boxes only covers each pair once.
        for (int other = 0; other < b; ++other) EXPECT_NE(boxes[b].mask, boxes[other].mask) << other + 1;
    }
    // "-n" is "n" with a minus in front: more ink than the same digit alone.
    for (int n = 0; n < 9; ++n) {
        auto count = [](const BoxInk& i) { return std::count(i.mask.begin(), i.mask.end(), true); };
        // Index 9 + n is the negative partner of index n: box 10 is weighed against box 1, box 18
        // against box 9.
        EXPECT_GT(count(boxes[9 + n]), count(boxes[n])) << n + 1;
    }
}

// The operation wheel's window is the pale green ground; the sign in its middle is found by
// its red pixels in the centre reel.
struct Window {
    // The centre is kept as a double because a window with an even number of pixels has its middle
    // between two of them.
    double cx, cy;
    int width, height;
};

// Green has to be bright and beat red and blue by more than 20 each. White fails, as 255 + 20 is
// not below 255, and kGreen fails because its green is only 128; (160, 220, 160) passes.
bool PaleGreen(QRgb c) { return qGreen(c) >= 180 && qRed(c) + 20 < qGreen(c) && qBlue(c) + 20 < qGreen(c); }

// Walks inwards from the four edges to the first pale green pixel, along the middle row and along
// column 38. When there is none, left passes right and the width comes out negative, which the
// callers' size assertions catch before using the centre.
Window WheelWindow(const QImage& img) {
    // Row 65 and column 38 cross only the ground between the reels' contents.
    int left = 0, right = img.width() - 1, top = 0, bottom = img.height() - 1;
    while (left < img.width() && !PaleGreen(img.pixel(left, img.height() / 2))) ++left;
    while (right > 0 && !PaleGreen(img.pixel(right, img.height() / 2))) --right;
    while (top < img.height() && !PaleGreen(img.pixel(38, top))) ++top;
    while (bottom > 0 && !PaleGreen(img.pixel(38, bottom))) --bottom;
    // Both edges belong to the window, hence the + 1. Edges at 10 and 99 give a centre of 54.5 and
    // a width of 90.
    return {(left + right) / 2.0, (top + bottom) / 2.0, right - left + 1, bottom - top + 1};
}

struct Sign {
    // The box starts inside out, so the first red pixel sets all four sides. If none is found, x1
    // - x0 stays at -1001 and the callers' width assertion fails.
    int x0 = 1000, y0 = 1000, x1 = -1, y1 = -1;
    double cx() const { return (x0 + x1) / 2.0; }
    double cy() const { return (y0 + y1) / 2.0; }
};

// Takes the bounding box of the exact red pixels in a 41 by 41 square around the window's centre,
// leaving out red elsewhere on the wheel. Callers check the window's size first, which keeps the
// square inside the picture.
Sign RedSignAtCentre(const QImage& img, const Window& w) {
    Sign s;
    for (int y = int(w.cy) - 20; y <= int(w.cy) + 20; ++y)
        for (int x = int(w.cx) - 20; x <= int(w.cx) + 20; ++x)
            if (img.pixel(x, y) == kRed) {
                s.x0 = std::min(s.x0, x); s.x1 = std::max(s.x1, x);
                s.y0 = std::min(s.y0, y); s.y1 = std::max(s.y1, y);
            }
    return s;
}

TEST(Pictures, WheelFrameZeroShowsARedPlusExactlyInTheMiddle) {
    QImage img = Picture(137);
    Window w = WheelWindow(img);
    ASSERT_GT(w.width, 80);
    ASSERT_GT(w.height, 100);
    Sign s = RedSignAtCentre(img, w);
    ASSERT_GT(s.x1 - s.x0, 15);
    // Comparing doubles this strictly works because both centres are whole numbers divided by two,
    // which a double holds exactly. Being half a pixel off is a failure.
    EXPECT_DOUBLE_EQ(s.cx(), w.cx);
    EXPECT_DOUBLE_EQ(s.cy(), w.cy);
    // A plus: its arms reach the middle of each side, its corners are empty.
    EXPECT_EQ(img.pixel(s.x0, int(s.cy())), kRed);
    EXPECT_EQ(img.pixel(s.x1, int(s.cy())), kRed);
    EXPECT_EQ(img.pixel(int(s.cx()), s.y0), kRed);
    EXPECT_EQ(img.pixel(int(s.cx()), s.y1), kRed);
    // Two pixels in from two opposite corners of the bounding box; a times sign would have ink
    // about there.
    EXPECT_NE(img.pixel(s.x0 + 2, s.y0 + 2), kRed);
    EXPECT_NE(img.pixel(s.x1 - 2, s.y1 - 2), kRed);
}

TEST(Pictures, WheelFrameSevenShowsARedTimesExactlyInTheMiddle) {
    QImage img = Picture(159);
    Window w = WheelWindow(img);
    ASSERT_GT(w.width, 80);
    ASSERT_GT(w.height, 100);
    Sign s = RedSignAtCentre(img, w);
    ASSERT_GT(s.x1 - s.x0, 15);
    EXPECT_DOUBLE_EQ(s.cx(), w.cx);
    EXPECT_DOUBLE_EQ(s.cy(), w.cy);
    // A times sign: ink on the diagonals near the corners, none at the middle of the sides.
    EXPECT_EQ(img.pixel(s.x0 + 3, s.y0 + 3), kRed);
    EXPECT_EQ(img.pixel(s.x1 - 3, s.y1 - 3), kRed);
    EXPECT_EQ(img.pixel(s.x1 - 3, s.y0 + 3), kRed);
    // The same points that must be red in the plus must not be red here, which tells the two signs
    // apart.
    EXPECT_NE(img.pixel(s.x0, int(s.cy())), kRed);
    EXPECT_NE(img.pixel(int(s.cx()), s.y0), kRed);
}

TEST(Pictures, WheelFramesAreAllDifferentAndShareTheirFrame) {
    // Listed by frame number, which the ids do not follow: index 0 is picture 137 and index 7 is
    // picture 159, the two frames the tests above look at.
    const unsigned frames[] = {137, 141, 156, 157, 138, 142, 158, 159, 139, 143, 162, 161, 140, 144};
    std::vector<QImage> imgs;
    for (unsigned id : frames) imgs.push_back(Picture(id));
    for (size_t i = 0; i < imgs.size(); ++i) {
        // With 14 frames this makes 91 comparisons, each pair once.
        for (size_t j = 0; j < i; ++j) EXPECT_NE(imgs[i], imgs[j]) << frames[i] << " vs " << frames[j];
        // The shared frame is judged by row 2 alone, over the full width of 110 pixels.
        for (int x = 0; x < 110; ++x) EXPECT_EQ(imgs[i].pixel(x, 2), imgs[0].pixel(x, 2)) << frames[i];
    }
}

TEST(Pictures, GameOverCardHasBlueLettersAndRedHere) {
    QImage img = Picture(150);
    int blue = 0, redInLastLine = 0, redInFirstLines = 0;
    // A margin of 20 pixels on each side is left out, so the card's border cannot add to the
    // counts.
    for (int y = 20; y < 180; ++y)
        for (int x = 20; x < 280; ++x) {
            QRgb c = img.pixel(x, y);
            if (c == 0xFF0000C0) ++blue;
            // The conditional picks which counter to raise: red at rows 126 to 179 counts for the
            // last line, red at rows 20 to 125 for the lines above it, where none is allowed.
            if (c == kRed) (y > 125 ? redInLastLine : redInFirstLines) += 1;
        }
    EXPECT_GT(blue, 2000);
    EXPECT_GT(redInLastLine, 300);
    EXPECT_EQ(redInFirstLines, 0);
}

// Icons: PNG, with transparent corners.
TEST(Icons, ProgramAndDocumentIconsAreEmbeddedAt32And16) {
    for (unsigned id : {128u, 129u}) {
        // Each id exists under both types, and the type decides the size, so four images are
        // checked.
        for (auto [type, size] : {std::pair{"ICON", 32}, std::pair{"ICON_16", 16}}) {
            SCOPED_TRACE(std::string(type) + " " + std::to_string(id));
            const auto* e = Find(type, id);
            ASSERT_NE(e, nullptr);
            QImage img = QImage::fromData(QByteArray::fromRawData(reinterpret_cast<const char*>(e->data), qsizetype(e->size)), "PNG");
            ASSERT_EQ(img.size(), QSize(size, size));
            EXPECT_TRUE(img.hasAlphaChannel());
            EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
        }
    }
}

TEST(Icons, DesktopIconsAreWrittenForTheThemeAtEverySize) {
    fs::path dir = fs::path(SUMBRIX_BINARY_DIR) / "res/icons/hicolor";
    for (int size : {16, 32, 48, 64, 128, 256}) {
        // These files come from the build folder and not from the embedded table. One that is
        // missing loads as a null image, whose size fails the comparison below.
        QImage img((dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps/sumbrix.png").c_str());
        EXPECT_EQ(img.size(), QSize(size, size)) << size;
    }
    std::ifstream svg(dir / "scalable/apps/sumbrix.svg");
    // A missing file leaves the text empty, and the three searches below then fail.
    std::string text((std::istreambuf_iterator<char>(svg)), {});
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("viewBox=\"0 0 256 256\""), std::string::npos);
    EXPECT_NE(text.find("<path"), std::string::npos);
}

// Sounds: the wave header the player relies on and lengths close to the game's.
struct SoundSpec {
    unsigned id;
    // Format tag 1 is PCM and 2 is Microsoft ADPCM, whose samples take 4 bits each.
    int formatTag, bits;
    double seconds;
};
// The lengths are nominal and are checked to within a tenth. The shortest, 0.011 seconds, is about
// 243 samples.
const SoundSpec kSounds[] = {
    {132, 1, 8, 1.86}, {135, 1, 16, 0.51}, {149, 2, 4, 2.12}, {151, 1, 8, 0.75}, {163, 1, 16, 0.011},
};

struct Chunk {
    // Null means that the chunk was not found. Otherwise it points into the entry's own bytes, so
    // nothing has to be freed.
    const unsigned char* data = nullptr;
    uint32_t size = 0;
};

// Starts at byte 12, past "RIFF", the length and "WAVE", and steps from one chunk header to the
// next until the tag matches. The size returned is the stored one, without the pad byte.
Chunk FindChunk(const platform::ResourceEntry& e, const char* tag) {
    for (size_t at = 12; at + 8 <= e.size;) {
        uint32_t size = U32(e.data + at + 4);
        if (std::equal(tag, tag + 4, e.data + at)) return {e.data + at + 8, size};
        // Chunks start at even offsets, so an odd size is followed by a pad byte: size 5 moves on
        // by 8 + 5 + 1 = 14. Without this the next header would be read one byte early.
        at += 8 + size + (size & 1);
    }
    return {};
}

TEST(Sounds, AreMonoWavesAt22050HzInTheirFormatsAndLengths) {
    for (const SoundSpec& want : kSounds) {
        SCOPED_TRACE("sound " + std::to_string(want.id));
        const auto* e = Find("sound", want.id);
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(std::equal(e->data, e->data + 4, "RIFF"));
        ASSERT_TRUE(std::equal(e->data + 8, e->data + 12, "WAVE"));
        // The stored length leaves out the eight bytes of the "RIFF" tag and the length field
        // itself.
        EXPECT_EQ(U32(e->data + 4), e->size - 8);
        Chunk fmt = FindChunk(*e, "fmt "), data = FindChunk(*e, "data");
        ASSERT_NE(fmt.data, nullptr);
        ASSERT_NE(data.data, nullptr);
        EXPECT_EQ(U16(fmt.data), want.formatTag);
        EXPECT_EQ(U16(fmt.data + 2), 1);
        EXPECT_EQ(U32(fmt.data + 4), 22050u);
        EXPECT_EQ(U16(fmt.data + 14), want.bits);
        double samples = 0;
        if (want.formatTag == 2) {
            EXPECT_EQ(U16(fmt.data + 12), 512);    // block align
            // A mono block of 512 bytes has a 7-byte header that carries two samples, and the
            // other 505 bytes hold two each: 2 + 1010 = 1012.
            EXPECT_EQ(U16(fmt.data + 18), 1012);   // samples per block
            EXPECT_EQ(U16(fmt.data + 20), 7);      // standard coefficient pairs
            Chunk fact = FindChunk(*e, "fact");
            ASSERT_NE(fact.data, nullptr);
            // The last block need not be full, so the exact number of samples comes from the fact
            // chunk and not from the data size.
            samples = U32(fact.data);
            // Rounds up to whole blocks. For 2.12 seconds, about 46746 samples, this gives 47, so
            // the data must be over 46 * 512 bytes and at most 47 * 512.
            uint32_t blocks = (uint32_t(samples) + 1011) / 1012;
            EXPECT_LE(data.size, blocks * 512);
            EXPECT_GT(data.size, (blocks - 1) * 512);
        } else {
            samples = double(data.size) / (want.bits / 8);
        }
        EXPECT_NEAR(samples / 22050.0, want.seconds, want.seconds * 0.1);
    }
}

// Decoded as the player decodes them: every sound starts and ends at rest (no click) and
// peaks loud enough to hear without clipping.
TEST(Sounds, DecodeWithSdlAndStartAndEndQuietly) {
    for (const SoundSpec& want : kSounds) {
        SCOPED_TRACE("sound " + std::to_string(want.id));
        const auto* e = Find("sound", want.id);
        ASSERT_NE(e, nullptr);
        SDL_AudioSpec audio;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        // The 1 makes SDL close the stream itself. The buffer it returns belongs to SDL, so the
        // samples are copied out before SDL_FreeWAV.
        ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(e->data, int(e->size)), 1, &audio, &buf, &len), nullptr)
            << SDL_GetError();
        std::vector<double> s;
        // 8-bit samples are unsigned with silence at 128, so 0 becomes -1.0. The others, ADPCM
        // included, arrive as signed 16-bit little-endian pairs.
        if (SDL_AUDIO_BITSIZE(audio.format) == 8)
            for (Uint32 i = 0; i < len; ++i) s.push_back((buf[i] - 128) / 128.0);
        else
            for (Uint32 i = 0; i + 1 < len; i += 2) s.push_back(int16_t(buf[i] | buf[i + 1] << 8) / 32768.0);
        SDL_FreeWAV(buf);
        ASSERT_FALSE(s.empty());
        EXPECT_NEAR(s.size() / 22050.0, want.seconds, want.seconds * 0.1);
        // For 8-bit sounds this allows two steps away from 128 (0.0156) but not three (0.0234).
        EXPECT_LT(std::abs(s.front()), 0.02);
        EXPECT_LT(std::abs(s.back()), 0.02);
        double peak = 0;
        for (double v : s) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.4);
        // An 8-bit sample of 255 gives 127 / 128 = 0.992 and fails as clipped, while 254 gives
        // 0.984 and passes.
        EXPECT_LT(peak, 0.99);
    }
}

// The platform's own decoder (the browser's and the headless host's voice) gives the game's
// sounds exactly as SDL does: sample for sample for 16-bit PCM and ADPCM, 8-bit PCM widened
// alike.
TEST(Sounds, ThePlatformsDecoderAgreesWithSdl) {
    for (const SoundSpec& want : kSounds) {
        SCOPED_TRACE("sound " + std::to_string(want.id));
        const auto* e = Find("sound", want.id);
        ASSERT_NE(e, nullptr);
        SDL_AudioSpec audio;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(e->data, int(e->size)), 1, &audio, &buf, &len), nullptr);
        std::vector<int16_t> sdl;
        // Widening multiplies by 256, so 0 becomes -32768 and 255 becomes 32512; the platform's
        // decoder has to use the same scale.
        if (SDL_AUDIO_BITSIZE(audio.format) == 8)
            for (Uint32 i = 0; i < len; ++i) sdl.push_back(int16_t((buf[i] - 128) * 256));
        else
            for (Uint32 i = 0; i + 1 < len; i += 2) sdl.push_back(int16_t(buf[i] | buf[i + 1] << 8));
        SDL_FreeWAV(buf);
        // The samples are compared as one plain sequence, which is one sample per moment only with
        // a single channel.
        ASSERT_EQ(audio.channels, 1);
        const auto ours = platform::DecodeWaveMono(e->data, e->size, int(audio.freq));
        ASSERT_TRUE(ours);
        EXPECT_EQ(*ours, sdl);
    }
}

// Walks the chunks of a wave file in memory as FindChunk does and collects the 16-bit samples of
// its data. An empty file, or one without a data chunk, gives no samples.
std::vector<int16_t> Pcm16Of(const std::vector<char>& file) {
    std::vector<int16_t> s;
    const auto* b = reinterpret_cast<const unsigned char*>(file.data());
    for (size_t at = 12; at + 8 <= file.size();) {
        uint32_t size = U32(b + at + 4);
        if (std::equal(b + at, b + at + 4, "data"))
            for (uint32_t i = 0; i + 1 < size; i += 2) s.push_back(int16_t(U16(b + at + 8 + i)));
        at += 8 + size + (size & 1);
    }
    return s;
}

// Reports no error: a file that cannot be opened comes back empty, and the callers' comparisons
// have to show it.
std::vector<char> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), {});
}

// The ADPCM encoder, judged by SDL's decoder against the PCM it was made from.
TEST(Sounds, AdpcmRunOutSoundDecodesCloseToItsSource) {
    const auto* e = Find("sound", 149);
    ASSERT_NE(e, nullptr);
    SDL_AudioSpec audio;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(e->data, int(e->size)), 1, &audio, &buf, &len), nullptr);
    std::vector<int16_t> decoded(len / 2);
    for (size_t i = 0; i < decoded.size(); ++i) decoded[i] = int16_t(buf[2 * i] | buf[2 * i + 1] << 8);
    SDL_FreeWAV(buf);
    std::vector<int16_t> source = Pcm16Of(ReadFile(fs::path(SUMBRIX_BINARY_DIR) / "res/149_time_up.source.wav"));
    // The error is summed index by index below, so both sequences must have the same length.
    ASSERT_EQ(decoded.size(), source.size());
    double signal = 0, noise = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        signal += double(source[i]) * source[i];
        // The first factor is a double because the square of a 16-bit difference can exceed an
        // int: 65535 squared is over four billion.
        noise += double(decoded[i] - source[i]) * (decoded[i] - source[i]);
    }
    // A signal-to-noise ratio in decibels: above 25 dB the error's power is less than about 1/316
    // of the signal's. The floor of 1.0 avoids dividing by zero when the decoding is perfect.
    EXPECT_GT(10 * std::log10(signal / std::max(noise, 1.0)), 25.0);
}

// Running the resource compiler again, anywhere, gives the same bytes.
TEST(Rebuild, ResgenWritesIdenticalFilesEveryTime) {
    fs::path tool = SUMBRIX_RESGEN_PATH;   // this build's, or the one it took from another build
    fs::path built = fs::path(SUMBRIX_BINARY_DIR) / "res";
    // The process id keeps test runs going on at the same time out of each other's folders.
    fs::path a = fs::temp_directory_path() / ("resgen-a-" + std::to_string(::getpid()));
    fs::path b = fs::temp_directory_path() / ("resgen-b-" + std::to_string(::getpid()));
    ASSERT_EQ(std::system((tool.string() + " " + a.string()).c_str()), 0);
    ASSERT_EQ(std::system((tool.string() + " " + b.string()).c_str()), 0);
    int files = 0;
    for (const auto& f : fs::recursive_directory_iterator(a)) {
        if (!f.is_regular_file() || f.path().filename() == "resources_embed.cpp") continue;   // holds its own paths
        fs::path rel = fs::relative(f.path(), a);
        SCOPED_TRACE(rel.string());
        std::vector<char> first = ReadFile(f.path());
        // The two new runs show that the output repeats, and the build's own folder shows that it
        // does not depend on where it is written. A file absent from either place reads as empty
        // and so differs from any file with content.
        EXPECT_EQ(first, ReadFile(b / rel));
        EXPECT_EQ(first, ReadFile(built / rel));
        ++files;
    }
    // Without a minimum, a tool that wrote nothing would pass, as the loop would have nothing to
    // compare.
    EXPECT_GE(files, 40);
    fs::remove_all(a);
    fs::remove_all(b);
}

} // namespace
