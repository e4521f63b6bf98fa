// Popularity quantiser with nearest-colour mapping; deterministic by construction.
#include "tools/resgen/quantise.h"

#include <algorithm>
#include <map>

namespace art {
namespace {
// Packs as 0xRRGGBB, so a colour can be unpacked again and keys order by red, green, blue.
uint32_t Key(Rgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

int Distance(Rgb a, Rgb b) {
    int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    // A difference of 10 costs 400 in green, 300 in red and 200 in blue.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;   // green counts most to the eye
}
} // namespace

IndexedImage Quantise(const Image& img, std::span<const Rgb> keep) {
    std::map<uint32_t, int> counts;
    for (Rgb c : img.pixels) ++counts[Key(c)];

    std::vector<std::pair<int, uint32_t>> byUse;   // (count, key), most used first
    for (auto [key, n] : counts) byUse.push_back({n, key});
    std::sort(byUse.begin(), byUse.end(), [](auto& a, auto& b) {
        // Equal counts fall back to the key, which is unique, so the unstable sort still has only
        // one possible result.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });

    IndexedImage out{img.width, img.height, {}, std::vector<uint8_t>(img.pixels.size())};
    std::map<uint32_t, int> slot;
    auto addColour = [&](Rgb c) {
        // The size test must come first: emplacing into a full palette would record a slot with no
        // colour behind it. A repeated colour fails the emplace and is not added twice.
        if (out.palette.size() < 256 && slot.emplace(Key(c), int(out.palette.size())).second)
            out.palette.push_back(c);
    };
    // These go in before the popular colours, so they get slots first; one that the picture lacks
    // takes none.
    for (Rgb c : keep)
        if (counts.count(Key(c))) addColour(c);
    for (auto [n, key] : byUse) addColour(rgb(key >> 16, (key >> 8) & 255, key & 255));

    std::map<uint32_t, uint8_t> mapped;
    for (auto [key, n] : counts) {
        auto it = slot.find(key);
        if (it != slot.end()) { mapped[key] = uint8_t(it->second); continue; }
        Rgb c = rgb(key >> 16, (key >> 8) & 255, key & 255);
        int best = 0;
        // The strict comparison gives ties to the lower index.
        for (int i = 1; i < int(out.palette.size()); ++i)
            if (Distance(c, out.palette[i]) < Distance(c, out.palette[best])) best = i;
        mapped[key] = uint8_t(best);
    }
    for (size_t i = 0; i < img.pixels.size(); ++i) out.index[i] = mapped[Key(img.pixels[i])];
    return out;
}

} // namespace art
