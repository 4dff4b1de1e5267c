// Effects and music. The mixer and its tracks arrive with the sound work;
// until then the frame loop's calls land here and play nothing.
#pragma once

#include <cstdint>

void UpdateSound();
void PlayMusic(int32_t track);
