#include "sound/sound.h"

// Silent until the mixer is in: nothing is loaded, so there is nothing to
// feed or to start.
void UpdateSound() {}
void PlayMusic(int32_t) {}
