// The sound player: plays a numbered sound resource of the program.
#pragma once
#include "platform/win_types.h"

// Plays the sound and returns at once; a sound started later cuts it short.
void PlaySoundResource(UINT nSound);
// Plays the sound and returns when it has ended.
void PlaySoundResourceSync(UINT nSound);
