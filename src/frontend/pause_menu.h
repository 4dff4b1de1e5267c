// The pause menu over the dimmed, frozen battle: resume, the sound mode,
// save the battle, abort it.
#pragma once

#include <cstdint>

// What the frozen picture was last prepared for (the value of paused).
extern int32_t pauseShown;

// One frame of the pause menu; the battle does not tick meanwhile.
void PauseMenuFrame();
