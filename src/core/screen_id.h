// Which top-level screen runs this frame. Every screen sets ScreenId to move
// on; the shell's dispatch runs the screen it names, and a script's `expect`
// checks it by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// A screen's name as scripts write it ("MainMenu"); nullptr for no screen.
const char* ScreenName(int32_t id);
// Every screen's name, in the order of the numbers: what a script may expect.
std::vector<std::string> AllScreenNames();
