// The player's choices that outlive a battle, stored as "settings.dat".
#pragma once

#include <cstdint>

// The file is exactly these 44 bytes, little-endian, no header.
struct GameSettingsRecord {
  int32_t aiLevel;            // 0 "Easy", 1 "Normal", 2 "Hard"
  int32_t soundMode;          // 0 off, 1 effects, 2 (and anything else) effects and music
  int32_t reserved1;          // kept with the file, used by nothing
  int32_t detail;             // landscape detail, 5 ... 70
  int32_t followProjectiles;  // 1: the camera follows flying projectiles
  int32_t viewRange;          // far limit factor
  int32_t reserved2;          // kept with the file, used by nothing
  int32_t opponent;           // Blue: 0 a person, 1 the computer
  int32_t teamSizeIndex;      // soldiers per team minus one, 0 ... 4
  int32_t windOn;             // 0 no wind, 1 wind
  int32_t moneyIndex;         // 0 ... 4, see MoneyForIndex
};
static_assert(sizeof(GameSettingsRecord) == 44, "settings.dat is 44 bytes");

extern GameSettingsRecord GameSettings;

constexpr const char* kSettingsFileName = "settings.dat";

// The sound mode of a new player, shown and played as "Music" like every
// mode outside 0 ... 2.
constexpr int32_t kDefaultSoundMode = 60;

// The battle's options tab moves `detail` by steps of kDetailStep within
// kLeastDetail ... kMostDetail.
constexpr int32_t kDetailStep = 5;
constexpr int32_t kLeastDetail = 5;
constexpr int32_t kMostDetail = 70;

// Starting money of a money index; -1 for an index outside 0 ... 4, which
// has no amount (callers then leave the money as it is).
int32_t MoneyForIndex(int32_t moneyIndex);

void SetDefaultSettings();
// Defaults, then as much of the file as it holds (created empty if missing).
void LoadSettings();
// Writes the 44 bytes; the old file is replaced only by a complete new one.
void SaveSettings();
// Brings values a damaged file or a script may hold back into the ranges the
// game uses: every field then holds a value the game's own screens can give it
// (soundMode 0 ... 2 or the default 60, detail a step of 5 ... 70, the
// reserved fields anything).
void RepairSettings(GameSettingsRecord* settings);
