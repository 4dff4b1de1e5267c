// The about screen: the maker's logo, the game's title and credits around
// the mascot's portrait, and "Done" back to the menu.
#pragma once

#include <cstdint>

constexpr int kPortraitWidth = 36;
constexpr int kPortraitHeight = 46;

// "pexo.tga", held only while the about screen shows: loaded when the screen
// is first drawn, freed when it is left.
extern uint16_t* Portrait;

// The frame of ScreenId About; A, B or Start fades back to the menu.
void AboutFrame();
// Frees the portrait if it is held (also when the game ends on this screen).
void FreePortrait();
