// Finds each role's font among the installed families by exact style (never by fontconfig's
// alias rules) and sizes it from the cell height CreateFont asked for.
#include "hosts/desktop/qt_dc_fonts.h"

#include "platform/font_roles.h"

#include <QFontDatabase>
#include <QStringList>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

namespace platform {
namespace {

// The family's style closest to the weight wanted, matching italic; empty if not installed.
QString StyleOf(const QString& family, int weight, bool italic) {
    QString best;
    int bestDistance = 1 << 30;
    for (const QString& style : QFontDatabase::styles(family)) {
        if (QFontDatabase::italic(family, style) != italic) continue;
        int distance = std::abs(QFontDatabase::weight(family, style) - weight);
        if (distance < bestDistance) {
            best = style;
            bestDistance = distance;
        }
    }
    return best;
}

QFont ChooseFont(const FontRole& role, const FontSpec& request, QString& family) {
    for (const FontCandidate& c : role.candidates) {
        int weight = role.weightFromRequest ? request.weight : c.weight;
        QString style = StyleOf(c.family, weight, request.italic);
        if (style.isEmpty()) continue;
        family = c.family;
        QFont f(family);
        f.setStyleName(style);
        return f;
    }
    // None installed: let Qt substitute, at least at the right weight.
    family = role.candidates.front().family;
    QFont f(family);
    f.setWeight(QFont::Weight(role.weightFromRequest ? request.weight : role.candidates.front().weight));
    f.setItalic(request.italic);
    return f;
}

} // namespace

ResolvedFont ResolveFontOfRole(const FontRole& role, const FontSpec& request) {
    ResolvedFont r;
    r.font = ChooseFont(role, request, r.family);
    r.font.setPixelSize(EmPixelsFor(request.height, role));
    r.font.setHintingPreference(QFont::PreferNoHinting);
    // GDI draws each character on its own: no ligatures ("fi", "ffl") and no kerning.
    r.font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias | QFont::PreferNoShaping));
    r.font.setKerning(false);   // GDI text is not kerned
    r.font.setUnderline(request.underline);
    r.font.setStrikeOut(request.strikeOut);
    r.metrics = QFontMetricsF(r.font);
    r.cellHeight = CellHeightFor(request.height, role);
    qreal ascent = r.metrics.ascent(), descent = r.metrics.descent();
    r.baseline = int(std::lround(r.cellHeight * ascent / (ascent + descent)));
    return r;
}

const ResolvedFont& ResolveFont(const FontSpec& request) {
    using Key = std::tuple<std::string, int, int, bool, bool, bool>;
    static std::map<Key, ResolvedFont> cache;
    Key key{request.face, request.height, request.weight, request.italic, request.underline, request.strikeOut};
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, ResolveFontOfRole(FontRoleForFace(request.face), request)).first;
    return it->second;
}

} // namespace platform
