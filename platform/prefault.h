// Pages of a large new picture made ready for writing in one call, before it is drawn.
// The first write to each 4 KiB page of fresh memory costs a page fault; a window's picture at
// 1920x1043 is some 2000 pages, and on a virtual machine each fault costs 15 to 25 µs (8 MB of
// shared memory: 30 to 45 ms touched page by page against 3 ms populated in one call). Linux
// populates a range at once with madvise(MADV_POPULATE_WRITE) since 5.14; elsewhere nothing
// happens and the pages fault as before.
#pragma once
#include <cstddef>

namespace platform {

// Populates the whole pages inside [data, data + bytes) for writing. Their contents are kept.
void PrefaultForWriting(void* data, size_t bytes);

} // namespace platform
