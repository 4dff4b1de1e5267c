// The game settings screen ("GAME SETTINGS"), the first screen of a new game:
// who plays Blue, the computer's difficulty, soldiers per team, starting
// money, wind and sound. "Done" goes on to the map selection, "Back" to the
// main menu.
#pragma once

#include <cstdint>

namespace SettingsRow {
enum Value : int32_t { PlayAgainst = 0, ComputerAi = 1, TeamSize = 2, Money = 3, Wind = 4, SoundFx = 5 };
}

// What a key asked for; it is carried out in the next frame without an
// action key. Right and Start on row r ask for 2r + 2, Left for 2r + 3.
namespace SettingsAction {
enum Value : int32_t {
  None = -1,
  Done = 0,
  Back = 1,
  OpponentRight = 2,
  OpponentLeft = 3,
  AiLevelUp = 4,
  AiLevelDown = 5,
  TeamSizeUp = 6,
  TeamSizeDown = 7,
  MoneyUp = 8,
  MoneyDown = 9,
  WindRight = 10,
  WindLeft = 11,
  SoundModeDown = 12,
  SoundModeUp = 13,
};
}

struct SettingsScreenRecord {
  int32_t settingsCursor;   // the row under the cursor; kept between visits
  int32_t settingsPending;  // a SettingsAction
};
extern SettingsScreenRecord SettingsScreen;

// The frame of ScreenId Settings.
void SettingsFrame();
// What Done does to the teams before the map is chosen: both get the starting
// money of the money setting and no weapons.
void ResetTeamsForNewGame();
// Carries out one action at once (the frame does so a frame after its key).
void CarryOutSettingsAction(int32_t action);
