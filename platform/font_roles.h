// Which installed font stands in for a Windows face name, and at what size: CreateFont asks for
// a face by name and a cell height; we answer with an explicit family list and weight so that
// the user's fontconfig aliases never decide (they map "Arial Black" to a regular weight).
#pragma once
#include <string_view>
#include <vector>

namespace platform {

struct FontCandidate {
    const char* family;
    int weight;   // CSS-style weight of the wanted style (400 regular, 700 bold, 800, 900)
};

struct FontRole {
    const char* name;                      // for messages and tests
    std::vector<FontCandidate> candidates; // the first one installed wins
    // The imitated face's em as a fraction of its cell (ascent + descent): CreateFont's positive
    // height is a cell height, and the glyphs must come out the size the game was drawn with.
    double emPerCell;
    bool weightFromRequest;                // the role has no weight of its own: use CreateFont's
};

// The role for a face name (case-insensitive). Unknown and empty names get the default role.
const FontRole& FontRoleForFace(std::string_view face);

// CreateFont's height to a cell height and an em height, in whole pixels.
// > 0: a cell height; < 0: an em height; 0: the default cell of 16 px.
int CellHeightFor(int requestedHeight, const FontRole& role);
int EmPixelsFor(int requestedHeight, const FontRole& role);

} // namespace platform
