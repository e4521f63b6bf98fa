// FindResourceA, LoadResource, LockResource and SizeofResource: the lookup over a small table of
// our own, then over the program's resources.
#include "platform/resources.h"
#include "platform/wave.h"

#include <gtest/gtest.h>

namespace {

using platform::ResourceEntry;

// The four arrays have different lengths, 3, 5, 6 and 4 bytes, so a size taken from the wrong
// entry would show.
const unsigned char kBitmap130[] = {'B', 'M', 1};
const unsigned char kSound130[] = {'R', 'I', 'F', 'F', 2};
const unsigned char kSound163[] = {'R', 'I', 'F', 'F', 3, 3};
const unsigned char kIcon128[] = {0x89, 'P', 'N', 'G'};

// The same number under two types, as the program has it, and a type name in mixed case.
const ResourceEntry kTable[] = {
    {"BITMAP", 130, kBitmap130, sizeof kBitmap130},
    {"sound", 130, kSound130, sizeof kSound130},
    {"Sound", 163, kSound163, sizeof kSound163},
    {"ICON", 128, kIcon128, sizeof kIcon128},
};

// Each expected value is the address of a table entry, so the test tells which entry was found,
// not just that one was. Number 130 stands under two types and must be told apart by type alone;
// the string "130" does not count as the number.
TEST(ResourceLookupTest, FindsByTypeAndNumberAsWindowsMatchesThem) {
    const struct {
        const char* what;
        LPCSTR name;
        LPCSTR type;
        const ResourceEntry* expected;
    } cases[] = {
        {"a sound by number", MAKEINTRESOURCE(130), "sound", &kTable[1]},
        {"the same number as a picture", MAKEINTRESOURCE(130), RT_BITMAP, &kTable[0]},
        {"a type name in any case", MAKEINTRESOURCE(163), "sound", &kTable[2]},
        {"... upper case", MAKEINTRESOURCE(130), "SOUND", &kTable[1]},
        {"a type name for RT_BITMAP", MAKEINTRESOURCE(130), "bitmap", &kTable[0]},
        {"an icon by its integer type", MAKEINTRESOURCE(128), MAKEINTRESOURCE(3), &kTable[3]},
        {"a number not in the table", MAKEINTRESOURCE(131), "sound", nullptr},
        {"a number under another type", MAKEINTRESOURCE(163), RT_BITMAP, nullptr},
        {"a type not in the table", MAKEINTRESOURCE(130), "WAVE", nullptr},
        {"a type name that only starts alike", MAKEINTRESOURCE(130), "sounds", nullptr},
        {"an unknown integer type", MAKEINTRESOURCE(130), MAKEINTRESOURCE(99), nullptr},
        {"a name given as a string", "130", "sound", nullptr},
        {"no name", nullptr, "sound", nullptr},
        {"no type", MAKEINTRESOURCE(130), nullptr, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FindResourceIn(kTable, c.name, c.type), c.expected) << c.what;
    // An empty table is a plain miss.
    EXPECT_EQ(platform::FindResourceIn({}, MAKEINTRESOURCE(130), "sound"), nullptr);
}

// LockResource must return the address of kSound163 itself, so no copy is made and the caller has
// nothing to free. The size is that entry's 6 bytes.
TEST(ResourceLookupTest, LoadingAndLockingHandBackTheResourceMemory) {
    HRSRC found = platform::FindResourceIn(kTable, MAKEINTRESOURCE(163), "sound");
    HGLOBAL loaded = LoadResource(AfxGetResourceHandle(), found);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(LockResource(loaded), kSound163);
    EXPECT_EQ(SizeofResource(AfxGetResourceHandle(), found), sizeof kSound163);
}

// Each call accepts the null of the one before, so a caller can chain them and check only the end
// result; the size of a missing resource is 0.
TEST(ResourceLookupTest, WhatIsMissingIsNullAllTheWayDown) {
    HRSRC found = FindResourceA(AfxGetResourceHandle(), MAKEINTRESOURCE(9999), "sound");
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(LoadResource(AfxGetResourceHandle(), found), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);
    EXPECT_EQ(SizeofResource(AfxGetResourceHandle(), nullptr), 0u);
    EXPECT_EQ(platform::FindResourceEntry("sound", 9999), nullptr);
    // The low 16 bits of this number are 163, a sound that exists. It must be a miss, not be cut
    // down to 163.
    EXPECT_EQ(platform::FindResourceEntry("sound", 0x10000 + 163), nullptr);
}

TEST(ProgramResourcesTest, TheSoundsAndPicturesAreFoundByNumber) {
    ASSERT_NE(AfxGetResourceHandle(), nullptr);
    for (unsigned number : {132u, 135u, 149u, 151u, 163u}) {
        SCOPED_TRACE(number);
        // A null module must find the same resources as the program's own handle.
        for (HINSTANCE module : {AfxGetResourceHandle(), HINSTANCE(nullptr)}) {
            HRSRC found = FindResourceA(module, MAKEINTRESOURCE(number), "sound");
            ASSERT_NE(found, nullptr);
            // Equal pointers show that both ways of looking up end at the same entry.
            EXPECT_EQ(found, platform::FindResourceEntry("sound", number));
            // The memory is the whole RIFF image.
            const void* image = LockResource(LoadResource(module, found));
            // The size worked out from the image must match the table's, so a cut or padded entry
            // would fail.
            EXPECT_EQ(platform::WaveImageSize(image), SizeofResource(module, found));
        }
    }
    for (unsigned number : {130u, 131u, 133u, 134u, 137u, 147u, 150u, 152u, 153u, 154u, 162u}) {
        HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCE(number), RT_BITMAP);
        // Stops the test here, since the checks below need an entry.
        ASSERT_NE(found, nullptr) << number;
        EXPECT_GT(SizeofResource(nullptr, found), 0u) << number;
        EXPECT_EQ(found, platform::FindResourceEntry("BITMAP", number));
    }
    // Unlike kTable, the program has no sound 130, though the loop above has just found a picture
    // with that number.
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCE(130), "sound"), nullptr);
}

} // namespace
