// Where the soldiers of a new battle start: random flat land, above the
// beach, away from each other.
#pragma once

#include <cstdint>

// Draws a soldier may make under the strict rule (flat, high enough, spaced)
// and under each of its relaxed forms before the next one is tried.
constexpr int32_t kPlacementDrawsPerStage = 100000;

// The rule a drawn cell has to meet, from strict to none.
enum class PlacementRule : int32_t {
  Strict = 0,     // flat (highest - lowest < 10 over 11 x 11 cells), height > 20, spaced
  AnyFlatness = 1,
  AnySpacing = 2,  // and any flatness
  AnyCell = 3,
};

struct PlacementResult {
  int32_t strict;           // 1: every soldier was placed within its strict draws
  int32_t draws;            // cells drawn for all soldiers together
  int32_t mostDraws;        // the most cells one soldier needed
  PlacementRule loosest;    // the loosest rule a soldier was placed under
};

// 1 when the cell (10 ... 499 on both axes) meets the rule for soldier s,
// given the soldiers before it.
int CellQualifies(int32_t cx, int32_t cy, int32_t s, PlacementRule rule);

// Cells (10 ... 499 on both axes) where the strict rule places a first
// soldier: the chance of a first draw succeeding is this / (490 * 490).
int32_t CountPlaceableCells();

// Places soldiers 0 ... soldierCount - 1 in order on random cells and sets
// their start values (health, steps, aim, facing). Each soldier tries the
// strict rule for kPlacementDrawsPerStage draws, then relaxes it step by
// step, so a battle starts on any landscape.
PlacementResult PlaceSoldiers();
