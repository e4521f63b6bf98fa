// Rectangle arithmetic the platform shares: GDI's half-open rectangles (right and bottom outside).
#pragma once
#include "platform/win_types.h"
#include <algorithm>

namespace platform {

inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The common part of two rectangles (empty when they do not overlap).
inline RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

inline bool Overlap(const RECT& a, const RECT& b) { return !IsEmpty(Intersect(a, b)); }

inline bool Contains(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

} // namespace platform
