// resgen: makes every picture, sound and icon of res/catalogue.h from its source.
//
//   resgen OUT_DIR                  writes the files under OUT_DIR and OUT_DIR/resources_embed.cpp
//   resgen --contact-sheet FILE     writes one PNG of every picture at 1x and 3x
//
// The output depends on nothing but the sources: no time stamps, no randomness.
#include "res/catalogue.h"
#include "tools/resgen/bmp_writer.h"
#include "tools/resgen/canvas.h"
#include "tools/resgen/contact_sheet.h"
#include "tools/resgen/embed_source.h"
#include "tools/resgen/icon_pixels.h"
#include "tools/resgen/png_writer.h"
#include "tools/resgen/quantise.h"
#include "tools/resgen/svg_painter.h"
#include "tools/resgen/wav_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// Turns the catalogue's entries into files. WriteAll has Encode pick a renderer and an encoder by
// the entry's kind, writes the bytes, and collects the entries marked for embedding; the generated
// source comes last because it needs their paths and sizes. WriteContactSheet uses the same
// picture and icon renderers but gathers the results into one PNG. Errors travel as exceptions up
// to main, which prints them and returns 1.
art::IndexedImage RenderPicture(const res::Entry& e) {
    art::Canvas c(e.width, e.height, art::rgb(255, 255, 255));
    e.draw(c, e.variant);
    return art::Quantise(c.resolve());
}

// Starts from alpha 0, so whatever the drawing leaves uncovered stays transparent, and returns the
// resolved image without quantising it.
art::Image RenderIcon(const res::Entry& e) {
    art::Canvas c = art::Canvas::Transparent(e.width, e.height);
    e.draw(c, e.variant);
    return c.resolve();
}

// The icon at each size the frame offers the window manager.
std::vector<art::Image> RenderWindowIcons(const res::Entry& e) {
    std::vector<art::Image> sizes;
    for (int size : res::kWindowIconSizes) {
        // Works on a copy so that only the size changes. Each size is drawn afresh at its own
        // resolution, not scaled from another.
        res::Entry sized = e;
        sized.width = sized.height = size;
        sizes.push_back(RenderIcon(sized));
    }
    return sizes;
}

art::Image ToImage(const art::IndexedImage& in) {
    // Alpha stays empty, which Blit on the contact sheet reads as opaque.
    art::Image out{in.width, in.height, {}, {}};
    for (uint8_t i : in.index) out.pixels.push_back(in.palette[i]);
    return out;
}

art::WaveFormat FormatOf(res::Wave w) {
    switch (w) {
    case res::Wave::Pcm8: return art::WaveFormat::Pcm8;
    case res::Wave::Pcm16: return art::WaveFormat::Pcm16;
    default: return art::WaveFormat::MsAdpcm;
    }
}

std::vector<float> RenderSound(const res::Entry& e) {
    std::vector<float> s = e.sound(size_t(e.samples));
    // The catalogue's sample count is binding: a generator that returns more or fewer samples
    // stops the run before this sound is encoded.
    if (s.size() != size_t(e.samples))
        throw std::runtime_error("sound " + std::to_string(e.id) + " has the wrong length");
    return s;
}

void WriteFile(const fs::path& path, const void* data, size_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    // A file that could not be opened also ends here, because a failed open leaves the stream in a
    // failed state.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) { WriteFile(path, bytes.data(), bytes.size()); }

std::vector<uint8_t> Encode(const res::Entry& e, const fs::path& outDir) {
    switch (e.kind) {
    case res::Kind::Picture:
        return art::EncodeBmp(RenderPicture(e));
    case res::Kind::Icon:
        return art::EncodePng(RenderIcon(e));
    case res::Kind::IconPixels:
        return art::EncodeIconPixels(RenderWindowIcons(e));
    case res::Kind::ScalableIcon: {
        // The draw callback that paints a Canvas for the other kinds runs here against an SVG
        // painter, and the resulting text becomes the file's bytes.
        art::SvgPainter svg(e.width, e.height);
        e.draw(svg, e.variant);
        std::string doc = svg.document();
        return std::vector<uint8_t>(doc.begin(), doc.end());
    }
    case res::Kind::Sound: {
        std::vector<float> s = RenderSound(e);
        if (e.wave == res::Wave::MsAdpcm) {
            // The PCM the ADPCM was made from, kept beside it so tests can measure the encoder.
            fs::path ref = outDir / fs::path(e.file).replace_extension(".source.wav");
            WriteFile(ref, art::EncodeWav(s, art::WaveFormat::Pcm16));
        }
        return art::EncodeWav(s, FormatOf(e.wave), "Sumbrix " + fs::path(e.file).stem().string());
    }
    }
    // Each case above returns, so only a kind outside the switch gets here, and WriteAll then
    // writes an empty file for it.
    return {};
}

int WriteAll(const fs::path& outDir) {
    std::vector<art::EmbeddedFile> embedded;
    for (const res::Entry& e : res::kCatalogue) {
        fs::path path = outDir / e.file;
        std::vector<uint8_t> bytes = Encode(e, outDir);
        WriteFile(path, bytes);
        // Entries without embedAs are still written to disk but stay out of the generated source.
        if (e.embedAs) embedded.push_back({e.embedAs, e.id, fs::absolute(path).string(), bytes.size()});
    }
    std::string source = art::EmbedSource(embedded);
    WriteFile(outDir / "resources_embed.cpp", source.data(), source.size());
    return 0;
}

int WriteContactSheet(const fs::path& file) {
    std::vector<art::SheetItem> items;
    for (const res::Entry& e : res::kCatalogue) {
        if (e.kind == res::Kind::Picture) items.push_back({std::to_string(e.id), ToImage(RenderPicture(e))});
        if (e.kind == res::Kind::Icon && e.embedAs)
            items.push_back({std::to_string(e.id) + " " + std::to_string(e.width), RenderIcon(e)});
    }
    // A second pass puts the icons that are not embedded after everything else. Those narrower
    // than 48 are left out; a 64-wide one also gets its 3x copy, while a 128-wide one is shown at
    // 1x only.
    for (const res::Entry& e : res::kCatalogue)
        if (e.kind == res::Kind::Icon && !e.embedAs && e.width >= 48)
            items.push_back({std::to_string(e.id) + " " + std::to_string(e.width), RenderIcon(e), e.width < 128});
    WriteFile(file, art::EncodePng(art::ContactSheet(items)));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::string(argv[1]) == "--contact-sheet") return WriteContactSheet(argv[2]);
        // Refusing a leading dash keeps a mistyped option from being taken as a folder name.
        if (argc == 2 && argv[1][0] != '-') return WriteAll(argv[1]);
        std::fprintf(stderr, "usage: resgen OUT_DIR | resgen --contact-sheet FILE.png\n");
        // Wrong usage returns 2, which a calling build can tell from the 1 of a failed run.
        return 2;
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "resgen: %s\n", ex.what());
        return 1;
    }
}
