// The two fades: the picture on the screen darkening into the menu
// background (after the about screen and after a battle), and darkening to
// black before the game ends.
#pragma once

#include <cstdint>

struct FadeStateRecord {
  int32_t fadePhase;  // fade to the menu: 0 darkening, 1 background coming up
  int32_t fadeStep;   // 0 ... 64 within the phase
  int32_t quitStep;   // fade before quitting: 0 ... 64
};
extern FadeStateRecord FadeState;

// The frame of ScreenId FadeToMenu: 65 frames down, 65 up, then MenuIntro.
void FadeToMenuFrame();
// The frame of ScreenId FadeAndQuit: 65 frames down, then Quit.
void FadeAndQuitFrame();
