// The one saved battle, "savegame.dat" in the player's folder: a plain dump
// of the landscape and of who stands where with what, 820304 bytes,
// little-endian, no header.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr const char* kSaveGameFileName = "savegame.dat";

// Where each block lies in the file, in the order it is written and read.
constexpr size_t kSaveHeightMapAt = 0;               // 512 x 512 heights
constexpr size_t kSaveColourMapAt = 262144;          // 512 x 512 RGB565
constexpr size_t kSaveWaterTextureAt = 786432;       // 128 x 128 RGB565
constexpr size_t kSaveAmmoAt = 819200;               // 2 x 15 int32, Red first
constexpr size_t kSaveCurrentTeamAt = 819320;
constexpr size_t kSaveSoldiersAt = 819324;           // 11 slots of 88 bytes
constexpr size_t kSaveSkyIdAt = 820292;
constexpr size_t kSaveCurrentSoldierAt = 820296;
constexpr size_t kSaveSoldierCountAt = 820300;
constexpr size_t kSaveGameBytes = 820304;

// 1 when "savegame.dat" can be opened for reading, else -1.
int SaveGameExists();
// Restores the saved battle: the landscape, the sky and the minimap (into
// `panel`, see BuildMinimap) made from it, the ammunition, the soldier table
// and whose turn it is (the main menu then resumes it at the fire tab).
// Everything else (money, wind, projectiles, the turn's flags) keeps what
// memory holds. Every value taken is brought into the range play leaves it
// in (a soldier's name that does not end within its 12 bytes is cut to 11
// characters, a health above 100 taken as 100, the slots past soldierCount
// emptied), so the game's own saves load
// as they were written and a damaged one as the nearest battle play could
// have left. 1 on success; 0 without the landscape buffers or a
// panel, or when the file is missing or damaged (not exactly 820304 bytes,
// soldierCount not an even 2 ... 10, currentSoldier not below it,
// currentTeam not 0 or 1): nothing is changed then.
int LoadGame(uint16_t* panel);
// Writes the battle as above, replacing the old save only once the new one
// is complete. Failures are silent.
void WriteSaveGame();
