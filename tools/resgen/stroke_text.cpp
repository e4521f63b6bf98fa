// Each glyph's centre lines become round-capped strokes; arcs are cut into short chords.
#include "tools/resgen/stroke_text.h"

#include "res/fonts/stroke_font.h"
#include "tools/resgen/shapes.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace art {
namespace {
const res::StrokeGlyph& Glyph(char c) {
    for (const auto& g : res::kStrokeFont)
        if (g.ch == c) return g;
    throw std::runtime_error(std::string("no glyph for '") + c + "'");
}

// Reads the numbers that follow a command letter: "1.5,2,3".
std::vector<double> Numbers(std::string_view s) {
    // Empty text gives an empty list. The path reader fetches values with at(), so a command with
    // too few numbers throws.
    std::vector<double> v;
    while (!s.empty()) {
        size_t cut = s.find(',');
        v.push_back(std::stod(std::string(s.substr(0, cut))));
        if (cut == std::string_view::npos) break;
        s = s.substr(cut + 1);
    }
    return v;
}

// Takes glyph coordinates, in tenths of the text size, to pixels.
struct Mapper {
    double ox, oy, scale;
    bool hint;
    double offset;   // where stroke centres sit within a pixel when hinted
    // With weight 3 the offset is 0.5, so 7.3 becomes round(6.8) + 0.5 = 7.5, the middle of a
    // pixel.
    double snap(double v) const { return hint ? std::round(v - offset) + offset : v; }
    Pt map(double x, double y) const { return {snap(ox + x * scale), snap(oy + y * scale)}; }
    // A whole radius around a snapped centre puts the arc's extremes on the same grid as the
    // stems. The floor keeps a tiny arc from collapsing to a point.
    double radius(double r) const { return hint ? std::max(0.5, std::round(r * scale)) : r * scale; }
};

void AddGlyph(Path& out, const res::StrokeGlyph& g, const Mapper& m, double weight) {
    std::string_view path = g.path;
    std::vector<Pt> line;
    // Turns the points gathered so far into one stroke. It runs before each new stroke and once
    // more after the loop, or the last stroke would be lost.
    auto flush = [&] {
        if (!line.empty()) out.add(Polyline(line, weight));
        line.clear();
    };
    while (!path.empty()) {
        size_t cut = path.find(' ');
        std::string_view token = path.substr(0, cut);
        path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
        if (token.empty()) continue;
        std::vector<double> n = Numbers(token.substr(1));
        switch (token[0]) {
        case 'M':
            flush();
            line.push_back(m.map(n.at(0), n.at(1)));
            break;
        case 'L':
            line.push_back(m.map(n.at(0), n.at(1)));
            break;
        case 'A': {
            flush();
            Pt c = m.map(n.at(0), n.at(1));
            // The arc's points stay in the open line, so an 'L' that follows continues from the
            // arc's end.
            line = ArcPoints(c.x, c.y, m.radius(n.at(2)), m.radius(n.at(3)), n.at(4), n.at(5));
            break;
        }
        default:
            throw std::runtime_error("bad glyph path");
        }
    }
    flush();
}

double Advance(const res::StrokeGlyph& g, const TextStyle& s) {
    // Tracking scales with the size but the pen does not: width 6 and tracking 1.8 at size 10 and
    // weight 2 advance 7.8 + 2 = 9.8 pixels.
    return (g.width + s.tracking) * s.size / 10.0 + s.weight;
}
} // namespace

double TextWidth(std::string_view text, const TextStyle& style) {
    double w = 0;
    for (char c : text) w += Advance(Glyph(c), style);
    // Only the tracking after the last letter is removed; its pen width is ink. Two letters of 9.8
    // measure 19.6 - 1.8 = 17.8.
    return text.empty() ? 0 : w - style.tracking * style.size / 10.0;
}

void DrawText(Painter& p, std::string_view text, double x, double top, const TextStyle& style) {
    Path path;
    // Centre lines move in by half the pen, so the ink's edge rather than its middle lands on x
    // and top.
    double half = style.weight / 2;
    // An odd pen covers whole pixels when centred in a pixel, an even one when centred on an edge.
    double offset = std::fmod(style.weight, 2.0) == 1.0 ? 0.5 : 0.0;
    for (char c : text) {
        const auto& g = Glyph(c);
        Mapper m{x + half, top + half, style.size / 10.0, style.hint, offset};
        AddGlyph(path, g, m, style.weight);
        // x keeps its fraction even when hinted; points are snapped separately, so rounding errors
        // do not build up along the text.
        x += Advance(g, style);
    }
    p.fill(path, style.colour);
}

void DrawTextCentred(Painter& p, std::string_view text, double cx, double cy, const TextStyle& style) {
    // For size 10, weight 2 and cy 20 the top is 14, and the capitals' ink spans 14 to 26.
    double x = cx - TextWidth(text, style) / 2, top = cy - (style.size + style.weight) / 2;
    if (style.hint) { x = std::round(x); top = std::round(top); }
    DrawText(p, text, x, top, style);
}

} // namespace art
