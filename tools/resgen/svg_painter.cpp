// Paths are written with two decimals, which is finer than any icon size needs.
#include "tools/resgen/svg_painter.h"

#include <cmath>
#include <cstdio>

namespace art {
namespace {
std::string Num(double v) {
    char buf[32];
    // Adding 0.0 turns a negative zero into a plain one. The fixed two decimals guarantee a point,
    // which stops the zero stripping below: 100.00 becomes 100, not 1.
    std::snprintf(buf, sizeof buf, "%.2f", std::round(v * 100) / 100 + 0.0);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string Hex(Rgb c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}
} // namespace

void SvgPainter::fill(const Path& path, Rgb colour) {
    std::string d;
    // All contours share one path element, so SVG's default non-zero rule lets a reversed contour
    // cut its hole.
    for (const Contour& c : path.contours) {
        for (size_t i = 0; i < c.size(); ++i)
            d += (i == 0 ? "M" : "L") + Num(c[i].x) + " " + Num(c[i].y);
        d += "Z";
    }
    body_ += "<path fill=\"" + Hex(colour) + "\" d=\"" + d + "\"/>\n";
}

void SvgPainter::pushClip(Box b) {
    // The counter never goes back on popClip, so each clip's id stays unique in the document.
    std::string id = "c" + std::to_string(clips_++);
    defs_ += "<clipPath id=\"" + id + "\"><rect x=\"" + Num(b.x0) + "\" y=\"" + Num(b.y0) +
             "\" width=\"" + Num(b.x1 - b.x0) + "\" height=\"" + Num(b.y1 - b.y0) + "\"/></clipPath>\n";
    // Groups nest, so an inner clip is intersected with the outer ones, as Painter requires.
    body_ += "<g clip-path=\"url(#" + id + ")\">\n";
    ++open_;
}

void SvgPainter::popClip() {
    // A pop without a matching push is ignored, which avoids a stray closing tag.
    if (open_ == 0) return;
    body_ += "</g>\n";
    --open_;
}

// Call it once every clip is popped, since body_ is written as it stands.
std::string SvgPainter::document() const {
    std::string w = std::to_string(width_), h = std::to_string(height_);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n" +
           (defs_.empty() ? "" : "<defs>\n" + defs_ + "</defs>\n") + body_ + "</svg>\n";
}

} // namespace art
