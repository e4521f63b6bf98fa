// The drawings and sound recipes that res/catalogue.h names. Each drawing paints the whole
// picture at the painter's size; each recipe returns exactly the samples asked for.
#pragma once
#include <cstddef>
#include <vector>

namespace art {
class Painter;
}

namespace res {

using DrawFn = void (*)(art::Painter& p, int variant);
using SoundFn = std::vector<float> (*)(size_t samples);

void DrawCardFace(art::Painter& p, int);
void DrawCardBack(art::Painter& p, int);
void DrawWildCard(art::Painter& p, int);
void DrawScorePanel(art::Painter& p, int);
void DrawCountdownPanel(art::Painter& p, int);
void DrawWildStrip(art::Painter& p, int);
void DrawValueGrid(art::Painter& p, int);
void DrawGameOver(art::Painter& p, int);
void DrawPlusKey(art::Painter& p, int);
void DrawMinusKey(art::Painter& p, int);
void DrawWheelFrame(art::Painter& p, int frame);
void DrawProgramIcon(art::Painter& p, int);
void DrawDocumentIcon(art::Painter& p, int);

std::vector<float> StartupTune(size_t samples);
std::vector<float> RefusalBuzz(size_t samples);
std::vector<float> TimeUpSound(size_t samples);
std::vector<float> SetEndSound(size_t samples);
std::vector<float> WheelClick(size_t samples);

} // namespace res
