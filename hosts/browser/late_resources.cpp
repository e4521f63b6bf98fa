// The late file's bytes, handed over by the page, written into the resources that wait for them.
#include "hosts/browser/late_resources.h"
#include <emscripten.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
// Sums the second differences back into samples, twice a running sum modulo the sample's range
// (embed_resources.py's second_differences, undone); an odd last byte of 16-bit samples is kept.
template <class Sample> void SumTwice(unsigned char* bytes, size_t size) {
    const size_t count = size / sizeof(Sample);
    for (int pass = 0; pass < 2; ++pass) {
        Sample sum = 0;
        for (size_t i = 0; i < count; ++i) {
            Sample v;
            std::memcpy(&v, bytes + i * sizeof v, sizeof v);
            sum = Sample(sum + v);
            std::memcpy(bytes + i * sizeof v, &sum, sizeof v);
        }
    }
}
} // namespace

// A place for the late file's `size` bytes, which the page fills and hands to sumbrix_take_late.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned char* sumbrix_late_buffer(size_t size) {
    return static_cast<unsigned char*>(std::malloc(size ? size : 1));
}

// Writes the bytes into their resources when `size` is what the table waits for (1), else
// nothing (0: a file of another build); frees the buffer either way.
extern "C" EMSCRIPTEN_KEEPALIVE int sumbrix_take_late(unsigned char* buffer, size_t size) {
    size_t total = 0;
    for (const platform::LateResource& r : platform::LateResources()) total += r.size;
    const bool fits = size == total;
    if (fits) {
        const unsigned char* from = buffer;
        for (const platform::LateResource& r : platform::LateResources()) {
            std::memcpy(r.data, from, r.size);
            if (r.differencedBits == 8) SumTwice<uint8_t>(r.data, r.size);
            if (r.differencedBits == 16) SumTwice<uint16_t>(r.data, r.size);
            from += r.size;
        }
    }
    std::free(buffer);
    return fits ? 1 : 0;
}
