// Text by stb_truetype for the hosts without a font engine of their own; see stb_text.h.
#include "hosts/common/stb_text.h"
#include "platform/font_roles.h"
#include "platform/framebuffer.h"
#include "platform/raster.h"
#include "platform/rect_ops.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

namespace platform {
namespace {

// The files of each family's styles, by the names Debian's font packages give them.
struct FaceFile {
    const char* family;
    int weight;
    const char* file;
};
constexpr FaceFile kFaceFiles[] = {
    {"Open Sans", 400, "OpenSans-Regular.ttf"},
    {"Open Sans", 700, "OpenSans-Bold.ttf"},
    {"Open Sans", 800, "OpenSans-ExtraBold.ttf"},
    {"Roboto", 400, "Roboto-Regular.ttf"},
    {"Roboto", 700, "Roboto-Bold.ttf"},
    {"Roboto", 900, "Roboto-Black.ttf"},
    {"DejaVu Sans Condensed", 400, "DejaVuSansCondensed.ttf"},
    {"DejaVu Sans Condensed", 700, "DejaVuSansCondensed-Bold.ttf"},
    {"Nimbus Mono PS", 400, "NimbusMonoPS-Regular.otf"},
    {"Nimbus Mono PS", 700, "NimbusMonoPS-Bold.otf"},
    {"Liberation Mono", 400, "LiberationMono-Regular.ttf"},
    {"Liberation Mono", 700, "LiberationMono-Bold.ttf"},
    {"DejaVu Sans Mono", 400, "DejaVuSansMono.ttf"},
    {"DejaVu Sans Mono", 700, "DejaVuSansMono-Bold.ttf"},
    {"Liberation Sans", 400, "LiberationSans-Regular.ttf"},
    {"Liberation Sans", 700, "LiberationSans-Bold.ttf"},
    {"DejaVu Sans", 400, "DejaVuSans.ttf"},
    {"DejaVu Sans", 700, "DejaVuSans-Bold.ttf"},
};

const char* const kFontFolders[] = {"/usr/share/fonts", "/usr/local/share/fonts"};

// Every font file under the font folders, by file name (the first found wins).
const std::map<std::string, std::string>& InstalledFiles() {
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> found;
        for (const char* folder : kFontFolders) {
            std::error_code ec;
            for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                if (it->is_regular_file(ec)) found.emplace(it->path().filename().string(), it->path().string());
            }
        }
        return found;
    }();
    return files;
}

struct Face {
    std::string family;
    int weight = 0;
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float ascent = 0, descent = 0;   // in font units, descent positive
};

std::unique_ptr<Face> LoadFace(const FaceFile& f) {
    const auto& files = InstalledFiles();
    const auto it = files.find(f.file);
    if (it == files.end()) return nullptr;
    // Read whole, in one call. C's stdio rather than a stream: in the browser's program the
    // streams bring their locale machinery, a quarter of its code, for this one read.
    auto face = std::make_unique<Face>();
    face->family = f.family;
    face->weight = f.weight;
    if (std::FILE* in = std::fopen(it->second.c_str(), "rb")) {
        const long size = std::fseek(in, 0, SEEK_END) == 0 ? std::ftell(in) : -1;
        if (size > 0 && std::fseek(in, 0, SEEK_SET) == 0) {
            face->data.resize(size_t(size));
            if (std::fread(face->data.data(), 1, face->data.size(), in) != face->data.size()) face->data.clear();
        }
        std::fclose(in);
    }
    if (face->data.empty() || !stbtt_InitFont(&face->info, face->data.data(), stbtt_GetFontOffsetForIndex(face->data.data(), 0)))
        return nullptr;
    // The line's ascent and descent as the desktop's font engine takes them: the OS/2 table's
    // Windows values where it has them (Nimbus Mono PS's hhea values are its em, 603 and 397,
    // its Windows values its real reach, 1007 and 393), else the hhea table's.
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    face->ascent = float(ascent);
    face->descent = float(-descent);
    const stbtt_uint32 os2 = stbtt__find_table(face->info.data, stbtt_uint32(face->info.fontstart), "OS/2");
    if (os2) {
        const int winAscent = ttUSHORT(face->info.data + os2 + 74), winDescent = ttUSHORT(face->info.data + os2 + 76);
        if (winAscent + winDescent > 0) {
            face->ascent = float(winAscent);
            face->descent = float(winDescent);
        }
    }
    return face;
}

} // namespace

// A font as a run is drawn in it: the face, its em in logical pixels, the cell and baseline.
struct Resolved {
    const Face* face = nullptr;
    int em = 0;
    int cellHeight = 0;
    int baseline = 0;
};

struct StbTextRenderer::Fonts {
    std::map<const char*, std::unique_ptr<Face>> faces;   // by file, loaded once (null: missing)
    std::map<std::tuple<std::string, int, int>, Resolved> resolved;
    // Glyph coverage by face, pixel em, glyph and quarter-pixel offset.
    struct Coverage {
        int x0 = 0, y0 = 0, width = 0, height = 0;
        std::vector<unsigned char> alpha;
    };
    std::map<std::tuple<const Face*, int, int, int>, Coverage> glyphs;

    const Face* FaceOf(const FaceFile& f) {
        auto it = faces.find(f.file);
        if (it == faces.end()) it = faces.emplace(f.file, LoadFace(f)).first;
        return it->second.get();
    }

    // The role's first installed family, in its style closest to the weight wanted.
    const Face* Choose(const FontRole& role, const FontSpec& request) {
        for (const FontCandidate& c : role.candidates) {
            const int weight = role.weightFromRequest ? request.weight : c.weight;
            const Face* best = nullptr;
            for (const FaceFile& f : kFaceFiles) {
                if (std::string_view(f.family) != c.family) continue;
                const Face* face = FaceOf(f);
                if (face && (!best || std::abs(face->weight - weight) < std::abs(best->weight - weight))) best = face;
            }
            if (best) return best;
        }
        return nullptr;
    }

    const Resolved& Resolve(const FontSpec& request) {
        const auto key = std::make_tuple(request.face, request.height, request.weight);
        auto it = resolved.find(key);
        if (it != resolved.end()) return it->second;
        const FontRole& role = FontRoleForFace(request.face);
        Resolved r;
        r.face = Choose(role, request);
        if (!r.face) {
            std::fprintf(stderr, "sumbrix: no font file of the %s role is installed\n", role.name);
            std::abort();
        }
        r.em = EmPixelsFor(request.height, role);
        r.cellHeight = CellHeightFor(request.height, role);
        r.baseline = int(std::lround(r.cellHeight * r.face->ascent / (r.face->ascent + r.face->descent)));
        return resolved.emplace(key, r).first->second;
    }

    const Coverage& Glyph(const Face* face, int pixelEm, int glyph, int quarter) {
        const auto key = std::make_tuple(face, pixelEm, glyph, quarter);
        auto it = glyphs.find(key);
        if (it != glyphs.end()) return it->second;
        const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, float(pixelEm));
        const float shift = float(quarter) / 4.0f;
        Coverage c;
        int x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&face->info, glyph, scale, scale, shift, 0, &c.x0, &c.y0, &x1, &y1);
        c.width = std::max(0, x1 - c.x0);
        c.height = std::max(0, y1 - c.y0);
        c.alpha.assign(size_t(c.width) * size_t(c.height), 0);
        if (c.width > 0 && c.height > 0)
            stbtt_MakeGlyphBitmapSubpixel(&face->info, c.alpha.data(), c.width, c.height, c.width, scale, scale, shift, 0, glyph);
        return glyphs.emplace(key, std::move(c)).first->second;
    }
};

namespace {
// GDI draws each character of a run on its own: pen positions are the sum of the unhinted
// advances, in pixels of the given em.
template <typename Each>
float Walk(const Face& face, float pixelEm, std::string_view text, Each each) {
    const float scale = stbtt_ScaleForMappingEmToPixels(&face.info, pixelEm);
    float pen = 0;
    for (const char ch : text) {
        const int glyph = stbtt_FindGlyphIndex(&face.info, static_cast<unsigned char>(ch));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&face.info, glyph, &advance, &bearing);
        each(glyph, pen);
        pen += float(advance) * scale;
    }
    return pen;
}

uint32_t Blend(uint32_t dst, uint32_t color, unsigned a) {
    const auto channel = [&](int shift) {
        const unsigned d = (dst >> shift) & 0xFF, c = (color >> shift) & 0xFF;
        return ((d * (255 - a) + c * a + 127) / 255) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}
} // namespace

StbTextRenderer::StbTextRenderer() : m_fonts(std::make_unique<Fonts>()) {}
StbTextRenderer::~StbTextRenderer() = default;

int StbTextRenderer::CellHeight(const FontSpec& font) { return m_fonts->Resolve(font).cellHeight; }

int StbTextRenderer::Advance(const FontSpec& font, std::string_view text) {
    const Resolved& r = m_fonts->Resolve(font);
    return int(std::lround(Walk(*r.face, float(r.em), text, [](int, float) {})));
}

// Across, the glyphs' boxes; down, the face's whole line (its ascent and descent), as the
// desktop's font engine bounds a run; a pixel more on each side.
RECT StbTextRenderer::Ink(const FontSpec& font, std::string_view text) {
    const Resolved& r = m_fonts->Resolve(font);
    const float scale = stbtt_ScaleForMappingEmToPixels(&r.face->info, float(r.em));
    float left = 0, right = 0;
    bool any = false;
    Walk(*r.face, float(r.em), text, [&](int glyph, float pen) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!stbtt_GetGlyphBox(&r.face->info, glyph, &x0, &y0, &x1, &y1)) return;
        const float l = pen + float(x0) * scale, rr = pen + float(x1) * scale;
        left = any ? std::min(left, l) : l;
        right = any ? std::max(right, rr) : rr;
        any = true;
    });
    const int top = r.baseline + int(std::floor(-r.face->ascent * scale));
    const int bottom = r.baseline + int(std::ceil(r.face->descent * scale));
    return RECT{int(std::floor(left)) - 1, top - 1, int(std::ceil(right)) + 1, bottom + 1};
}

std::string StbTextRenderer::FontKey(const FontSpec& font) {
    const Resolved& r = m_fonts->Resolve(font);
    return r.face->family + "," + std::to_string(r.face->weight) + "," + std::to_string(r.em);
}

void StbTextRenderer::DrawRun(Framebuffer& fb, int x, int y, std::string_view text, const FontSpec& font,
                              COLORREF color, const RECT* clip) {
    const Resolved& r = m_fonts->Resolve(font);
    const int s = fb.Scale();
    const PixelRows rows = fb.Rows();
    RECT area{0, 0, rows.width, rows.height};
    if (clip) area = Intersect(area, RECT{clip->left * s, clip->top * s, clip->right * s, clip->bottom * s});
    if (IsEmpty(area)) return;
    const uint32_t ink = PixelOf(color);
    const int baseline = (y + r.baseline) * s;
    const float origin = float(x * s);
    Walk(*r.face, float(r.em * s), text, [&](int glyph, float pen) {
        const float at = origin + pen;
        const float whole = std::floor(at);
        const int quarter = std::min(3, int((at - whole) * 4.0f));
        const Fonts::Coverage& g = m_fonts->Glyph(r.face, r.em * s, glyph, quarter);
        const int left = int(whole) + g.x0, top = baseline + g.y0;
        for (int row = std::max(0, int(area.top) - top); row < g.height && top + row < area.bottom; ++row) {
            Pixel* line = rows.pixels + size_t(top + row) * size_t(rows.stride);
            const unsigned char* alpha = g.alpha.data() + size_t(row) * size_t(g.width);
            for (int col = std::max(0, int(area.left) - left); col < g.width && left + col < area.right; ++col) {
                if (alpha[col]) line[left + col] = Blend(line[left + col], ink, alpha[col]);
            }
        }
    });
}

} // namespace platform
