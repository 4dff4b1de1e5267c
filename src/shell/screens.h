// The top-level screen state machine: which screen runs this frame.
#pragma once

#include <cstdint>

namespace Screen {
enum Value : int32_t {
  Battle = 0,
  Shop = 1,
  MapSelect = 2,
  Settings = 3,
  Splash = 4,
  MainMenu = 5,
  FadeToMenu = 6,
  FadeAndQuit = 7,
  MenuIntro = 8,
  About = 9,
  Quit = 99,
};
}  // namespace Screen

// The current screen. The loop sets Splash at its start; after that only the
// screens change it.
extern int32_t ScreenId;

// Runs one frame of the screen `id` names; a value outside the table runs
// nothing, so the picture stays as it is.
void RunScreenFrame(int32_t id);

// A screen's name as scripts write it ("MainMenu"); nullptr for no screen.
const char* ScreenName(int32_t id);
