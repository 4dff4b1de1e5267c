// The menu entries sliding in, and the main menu: "NEW GAME", "RESUME GAME"
// (only while a saved game exists), "ABOUT" and "EXIT".
#pragma once

#include <cstdint>

// 1 when a save game file was found; -1 when not yet known or not found, on
// which the menu looks for the file again.
extern int32_t resumeState;

namespace MenuEntry {
enum Value : int32_t { NewGame = 0, ResumeGame = 1, About = 2, Exit = 3 };
}

struct MenuStateRecord {
  int32_t introItem;    // the entry sliding in, 0 ... 3
  int32_t introOffset;  // how far it has come, in steps of 8
  int32_t menuCursor;   // the entry under the cursor; kept between visits
};
extern MenuStateRecord MenuState;

// "RESUME GAME": loads the save and opens its battle at the fire tab with the
// Rocket chosen (a battle the save shows decided at its end screen). 1 then;
// 0 when the save is missing or refused, which changes nothing.
int ResumeSavedGame();

// The frame of ScreenId MenuIntro (10 ms frames); after "EXIT" has slid in,
// MainMenu follows.
void MenuIntroFrame();
// The frame of ScreenId MainMenu. With `pictureKept` (the frame buffer still
// holds what the menu's last frame drew) only the cursor is drawn again when
// it and the entries stand as they did: the picture is the same either way.
void MainMenuFrame(bool pictureKept = false);
