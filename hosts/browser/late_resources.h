// The resources the page fetches after the first board (the sounds' samples): each a place in
// the program's memory that the late file's bytes fill, in the order of this table.
#pragma once
#include <cstddef>
#include <span>

namespace platform {
struct LateResource {
    unsigned char* data;
    size_t size;
    int differencedBits;   // 8 or 16: PCM samples sent as their second differences; 0: as they are
};
// Defined in the generated resource table (embed_resources.py --late).
std::span<const LateResource> LateResources();
} // namespace platform
