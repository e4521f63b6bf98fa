// Sounds are whole RIFF WAVE images stored under the resource type "sound" and played straight
// from resource memory, which lives as long as the program. A sound that is missing or cannot
// be played is simply not heard.
#include "board/sound_player.h"
#include "platform/resources.h"
#include "platform/sound.h"

namespace {
void PlayFromResource(UINT nSound, UINT flags) {
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = FindResourceA(module, MAKEINTRESOURCE(nSound), "sound");
    if (!found) return;
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded) return;
    const void* image = LockResource(loaded);
    sndPlaySoundA(static_cast<LPCSTR>(image), flags);
}
} // namespace

void PlaySoundResource(UINT nSound) { PlayFromResource(nSound, SND_MEMORY | SND_NODEFAULT | SND_ASYNC); }

void PlaySoundResourceSync(UINT nSound) { PlayFromResource(nSound, SND_MEMORY | SND_NODEFAULT); }
