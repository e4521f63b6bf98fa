// What the artwork draws on: filled paths in solid colours, with an optional clip rectangle.
// The raster canvas and the SVG writer both implement it, so one drawing gives the bitmap
// and the scalable icon.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace art {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    constexpr bool operator==(const Rgb&) const = default;
};
constexpr Rgb rgb(int r, int g, int b) { return Rgb{uint8_t(r), uint8_t(g), uint8_t(b)}; }

struct Pt {
    double x = 0, y = 0;
};

// Closed contours filled with the non-zero winding rule: a contour wound the other way cuts a
// hole. Every shape builder winds clockwise on screen (y down).
using Contour = std::vector<Pt>;
struct Path {
    std::vector<Contour> contours;
    Path& add(Contour c) { contours.push_back(std::move(c)); return *this; }
    Path& add(const Path& p) {
        contours.insert(contours.end(), p.contours.begin(), p.contours.end());
        return *this;
    }
};

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // left, top, right, bottom (right/bottom outside)
};

class Painter {
public:
    virtual ~Painter() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void fill(const Path& path, Rgb colour) = 0;
    // Later fills touch only the inside of the box (intersected with any clip already set).
    virtual void pushClip(Box box) = 0;
    virtual void popClip() = 0;
};

// Sets a clip for the life of the guard.
class ClipGuard {
public:
    ClipGuard(Painter& p, Box b) : p_(p) { p_.pushClip(b); }
    ~ClipGuard() { p_.popClip(); }
    ClipGuard(const ClipGuard&) = delete;
    ClipGuard& operator=(const ClipGuard&) = delete;

private:
    Painter& p_;
};

} // namespace art
