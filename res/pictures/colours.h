// The colours the pictures share, so the set reads as one. The game's own text colours
// (red 192,0,0 and green 0,128,0) are used where a picture sits next to its text.
#pragma once
#include "tools/resgen/painter.h"

namespace res::colour {
using art::rgb;
inline constexpr art::Rgb kWhite = rgb(255, 255, 255);
inline constexpr art::Rgb kBlack = rgb(0, 0, 0);
inline constexpr art::Rgb kRed = rgb(192, 0, 0);          // the game's red
inline constexpr art::Rgb kDeepRed = rgb(128, 0, 0);
inline constexpr art::Rgb kGreen = rgb(0, 128, 0);        // the game's green
inline constexpr art::Rgb kBlue = rgb(0, 0, 192);         // the game's dark blue
inline constexpr art::Rgb kMagenta = rgb(192, 0, 192);
inline constexpr art::Rgb kYellow = rgb(255, 208, 0);
inline constexpr art::Rgb kPink = rgb(255, 224, 228);     // card panels
inline constexpr art::Rgb kCream = rgb(255, 250, 232);
// Window-style greys for the keys.
inline constexpr art::Rgb kFace = rgb(192, 192, 192);
inline constexpr art::Rgb kLight = rgb(240, 240, 240);
inline constexpr art::Rgb kShade = rgb(128, 128, 128);
inline constexpr art::Rgb kDark = rgb(64, 64, 64);
} // namespace res::colour
