// CreateFont's description resolved to an installed Qt font of the face's role, with the cell
// it occupies. Hinting is off, so a text's advance is the same at every device pixel ratio.
#pragma once
#include "platform/gdi_objects.h"
#include <QFont>
#include <QFontMetricsF>

namespace platform {

struct ResolvedFont {
    QFont font;
    QFontMetricsF metrics{QFont()};
    int cellHeight = 0;   // what the game asked for: ascent + descent in pixels
    int baseline = 0;     // from the cell's top, splitting the cell as the font splits its own
    QString family;       // the family actually chosen, for tests
};

struct FontRole;

// Resolved once per distinct description and kept for the run.
const ResolvedFont& ResolveFont(const FontSpec& request);
// The first installed candidate of the role, sized for the request's height (not cached).
ResolvedFont ResolveFontOfRole(const FontRole& role, const FontSpec& request);

} // namespace platform
