/*
 * Finds random start cells for the soldiers and gives them their start values. PlaceSoldiers draws
 * cells until CellQualifies accepts one, with the rule loosening as the draws add up, while
 * CountPlaceableCells counts what the strict rule would accept without the spacing. SetUpTeams has
 * to run first, because it sets soldierCount and clears the slots, positions included.
 */
#include "battle/soldier_placement.h"

#include <cstdlib>

#include "battle/battle_state.h"
#include "core/random.h"
#include "terrain/terrain_maps.h"

namespace {
// Whether the 11 x 11 cells around differ by 10 or more; stops at the first proof.
bool TooUneven(int32_t cx, int32_t cy) {
  // Nothing here checks the indices, so the cell must lie at least 5 cells inside the map.
  int lowest = 255, highest = 0;
  for (int32_t j = cy - 5; j <= cy + 5; ++j) {
    for (int32_t i = cx - 5; i <= cx + 5; ++i) {
      const int h = HeightMap[i + kMapSize * j];
      if (h < lowest) lowest = h;
      if (h > highest) highest = h;
      if (highest - lowest >= 10) return true;
    }
  }
  return false;
}

bool TooClose(int32_t cx, int32_t cy, int32_t s) {
  for (int32_t e = 0; e < s; ++e) {
    const Soldier& other = BattleState.soldiers[e];
    // Both axes must be under 4000 to count as close, so 16 cells apart on one axis (4096) is
    // enough and 15 (3840) is not.
    if (std::abs(cx * 256 - other.x) < 4000 && std::abs(cy * 256 - other.y) < 4000) return true;
  }
  return false;
}

void SetStartValues(Soldier& soldier, int32_t cx, int32_t cy) {
  soldier.x = cx * 256;
  soldier.y = cy * 256;
  soldier.z = HeightMap[cx + kMapSize * cy];
  soldier.health = 100;
  soldier.tallyHealth = 100;
  soldier.stepsLeft = 61;
  soldier.walkFrame = 0;
  soldier.walkTicks = 0;
  soldier.weaponIndex = 0;
  soldier.aimElevation = 32;  // an eighth of a turn
  soldier.facing = NextRandom() % 256;
  soldier.aimHeading = soldier.facing;
}
}  // namespace

// The rules are compared by their numeric order, so each test drops out once the rule reaches the
// enumerator it names.
int CellQualifies(int32_t cx, int32_t cy, int32_t s, PlacementRule rule) {
  // The cheap tests first; the outcome does not depend on their order.
  if (rule < PlacementRule::AnyCell && HeightMap[cx + kMapSize * cy] <= 20) return 0;
  if (rule < PlacementRule::AnySpacing && TooClose(cx, cy, s)) return 0;
  if (rule < PlacementRule::AnyFlatness && TooUneven(cx, cy)) return 0;
  return 1;
}

int32_t CountPlaceableCells() {
  int32_t count = 0;
  for (int32_t cy = 10; cy <= 499; ++cy) {
    // Lowest and highest of the 11 rows around cy, column by column.
    uint8_t low[kMapSize], high[kMapSize];
    // Folding the rows once per column lets each cell below compare 11 columns instead of 121
    // cells.
    for (int x = 0; x < kMapSize; ++x) {
      low[x] = 255;
      high[x] = 0;
      for (int32_t j = cy - 5; j <= cy + 5; ++j) {
        const uint8_t h = HeightMap[x + kMapSize * j];
        if (h < low[x]) low[x] = h;
        if (h > high[x]) high[x] = h;
      }
    }
    for (int32_t cx = 10; cx <= 499; ++cx) {
      if (HeightMap[cx + kMapSize * cy] <= 20) continue;
      int lowest = 255, highest = 0;
      for (int32_t i = cx - 5; i <= cx + 5; ++i) {
        if (low[i] < lowest) lowest = low[i];
        if (high[i] > highest) highest = high[i];
      }
      if (highest - lowest < 10) ++count;
    }
  }
  return count;
}

PlacementResult PlaceSoldiers() {
  PlacementResult result = {1, 0, 0, PlacementRule::Strict};
  const int32_t count = BattleState.soldierCount < kSoldierSlots ? BattleState.soldierCount : kSoldierSlots;
  for (int32_t s = 0; s < count; ++s) {
    int32_t draws = 0;
    int32_t cx = 0, cy = 0;
    for (;;) {
      // Draws 0 to 99999 are strict. From 300000 on AnyCell accepts every cell, so the search ends
      // at the 300001st draw at the latest.
      const PlacementRule rule = static_cast<PlacementRule>(draws / kPlacementDrawsPerStage);
      cx = 10 + NextRandom() % 490;
      cy = 10 + NextRandom() % 490;
      ++draws;
      if (CellQualifies(cx, cy, s, rule)) {
        if (rule != PlacementRule::Strict) result.strict = 0;
        if (rule > result.loosest) result.loosest = rule;
        break;
      }
    }
    SetStartValues(BattleState.soldiers[s], cx, cy);
    result.draws += draws;
    if (draws > result.mostDraws) result.mostDraws = draws;
  }
  return result;
}
