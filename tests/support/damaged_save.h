// A "savegame.dat" no battle could leave, for the tests that resume one:
// two soldiers a team on flat ground 64 high, Red to play. Red's first
// stands at the highest health with its tally below the lowest, facing,
// aiming and walking at the ends of int32 with more steps than a turn gives;
// Red's second lives at the lowest health; Blue's first stands far above the
// sky at the highest health. Red holds the most Grenades an int32 counts.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

inline std::string DamagedSave() {
  constexpr int32_t kLowest = INT32_MIN, kHighest = INT32_MAX;
  std::string save(820304, '\0');
  std::memset(save.data(), 64, 262144);  // the heights; the colours and the sea stay black
  auto put = [&save](size_t at, int32_t value) { std::memcpy(&save[at], &value, 4); };
  put(819200, 9999);          // Red's Rockets
  put(819200 + 60, 9999);     // Blue's
  put(819200 + 8, kHighest);  // Red's Grenades
  for (int slot = 0; slot < 4; ++slot) {
    const size_t at = 819324 + 88 * slot;
    std::memcpy(&save[at], "Damaged", 8);
    put(at + 24, (100 + 40 * slot) * 256);  // x
    put(at + 28, (100 + 40 * slot) * 256);  // y
    put(at + 32, 64);                       // z
    put(at + 36, 100);                      // health
    put(at + 40, 100);                      // tallyHealth
    put(at + 44, 61);                       // stepsLeft
    put(at + 52, slot / 2);                 // team
    put(at + 60, 32);                       // aimElevation
    put(at + 68, 1);                        // alive
  }
  struct Word {
    int slot;
    size_t offset;
    int32_t value;
  };
  const Word damaged[] = {
      {0, 36, kHighest}, {0, 40, kLowest}, {0, 12, kLowest}, {0, 56, kHighest}, {0, 60, kLowest},
      {0, 76, 3},        {0, 80, kHighest}, {0, 44, kLowest}, {1, 36, kLowest},  {2, 32, kHighest},
      {2, 36, kHighest}, {2, 40, kLowest},
  };
  for (const Word& w : damaged) put(819324 + 88 * w.slot + w.offset, w.value);
  put(820300, 4);  // soldierCount; currentSoldier and currentTeam stay 0
  return save;
}
