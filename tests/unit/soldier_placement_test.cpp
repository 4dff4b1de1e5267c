/*
 * Checks where soldiers may stand and how random placement loosens its demands when no good cell
 * turns up. The tests share the global height map, the battle state and the random generator, so
 * each one paints its own terrain first. Some then ask about single cells or count the usable
 * ones; the others set up teams and a fixed seed before running the whole placement. The rules
 * loosen from Strict through AnyFlatness and AnySpacing to AnyCell, each step dropping one more
 * demand.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "battle/battle_state.h"
#include "battle/soldier_placement.h"
#include "battle/team_setup.h"
#include "core/random.h"
#include "terrain/terrain_maps.h"
#include "terrain_test_support.h"

namespace {

using SoldierPlacement = GameBuffersTest;

// The map is stored row by row, x running fastest; the reference lets tests write cells as well as
// read them.
uint8_t& H(int x, int y) { return HeightMap[x + kMapSize * y]; }

// Both corners are inclusive, hence the + 1: 100 to 400 covers 301 cells a side.
void Fill(int x0, int y0, int x1, int y1, uint8_t h) {
  for (int y = y0; y <= y1; ++y) std::memset(&H(x0, y), h, x1 - x0 + 1);
}

TEST_F(SoldierPlacement, StrictRuleWantsHeightAbove20) {
  std::memset(HeightMap, 21, kMapCells);
  EXPECT_EQ(CellQualifies(200, 200, 0, PlacementRule::Strict), 1);
  H(200, 200) = 20;
  EXPECT_EQ(CellQualifies(200, 200, 0, PlacementRule::Strict), 0);
  // Height is the last demand to go: dropping flatness and spacing still leaves a cell at 20
  // refused.
  EXPECT_EQ(CellQualifies(200, 200, 0, PlacementRule::AnySpacing), 0);
  EXPECT_EQ(CellQualifies(200, 200, 0, PlacementRule::AnyCell), 1);
}

TEST_F(SoldierPlacement, StrictRuleWantsFlatGroundOverElevenCells) {
  struct Case {
    int dx, dy, height;
    int expected;
  };
  // Against ground at 100 a difference of 9 passes (109, 91) and 10 fails (110, 90). The window
  // reaches 5 cells each way, corners included, so even 250 at a distance of 6 is ignored.
  const Case cases[] = {{5, 5, 109, 1}, {5, 5, 110, 0}, {-5, -5, 90, 0}, {-5, 0, 91, 1}, {6, 0, 250, 1}, {0, -6, 0, 1}};
  for (const Case& c : cases) {
    std::memset(HeightMap, 100, kMapCells);
    H(300 + c.dx, 300 + c.dy) = static_cast<uint8_t>(c.height);
    EXPECT_EQ(CellQualifies(300, 300, 0, PlacementRule::Strict), c.expected) << c.dx << ", " << c.dy << ": " << c.height;
    EXPECT_EQ(CellQualifies(300, 300, 0, PlacementRule::AnyFlatness), 1);
  }
}

TEST_F(SoldierPlacement, StrictRuleKeepsEarlierSoldiersAtADistance) {
  std::memset(HeightMap, 100, kMapCells);
  struct Case {
    int32_t x, y;  // the earlier soldier, world units; the cell is (100, 100)
    int expected;
  };
  // Spacing is judged per axis: 3999 off on both is refused, though the straight-line distance is
  // about 5655, while 4000 on a single axis is enough.
  const Case cases[] = {{25600 + 3999, 25600, 0}, {25600 - 3999, 25600 + 3999, 0}, {25600 + 4000, 25600, 1},
                        {25600, 25600 - 4000, 1}};
  for (const Case& c : cases) {
    BattleState.soldiers[0].x = c.x;
    BattleState.soldiers[0].y = c.y;
    EXPECT_EQ(CellQualifies(100, 100, 1, PlacementRule::Strict), c.expected) << c.x << ", " << c.y;
    EXPECT_EQ(CellQualifies(100, 100, 1, PlacementRule::AnySpacing), 1);
    EXPECT_EQ(CellQualifies(100, 100, 0, PlacementRule::Strict), 1);  // only soldiers before it count
  }
}

TEST_F(SoldierPlacement, DrawsColumnThenRowThenFacing) {
  std::memset(HeightMap, 100, kMapCells);
  SetUpTeams(0, 1);
  // Must follow SetUpTeams, which sets up both teams' soldiers.
  BattleState.soldierCount = 1;  // the first soldier alone: every cell will do
  // A stale value, so that the 0 expected below proves placement resets it.
  BattleState.soldiers[0].walkFrame = 3;
  SeedRandom(1234);
  // Declarators are evaluated left to right, so these three draws come in the order placement must
  // use; columns and rows span 10 to 499.
  const int column = 10 + NextRandom() % 490, row = 10 + NextRandom() % 490, facing = NextRandom() % 256;
  SeedRandom(1234);
  PlacementResult result = PlaceSoldiers();
  const Soldier& s = BattleState.soldiers[0];
  EXPECT_EQ(s.x, column * 256);
  EXPECT_EQ(s.y, row * 256);
  EXPECT_EQ(s.z, 100);
  EXPECT_EQ(s.facing, facing);
  EXPECT_EQ(s.aimHeading, facing);
  EXPECT_EQ(s.health, 100);
  EXPECT_EQ(s.tallyHealth, 100);
  EXPECT_EQ(s.stepsLeft, 61);
  EXPECT_EQ(s.aimElevation, 32);
  EXPECT_EQ(s.walkFrame, 0);
  EXPECT_EQ(result.strict, 1);
  EXPECT_EQ(result.draws, 1);
  EXPECT_EQ(result.loosest, PlacementRule::Strict);
}

TEST_F(SoldierPlacement, TenSoldiersOnAPlateauAllMeetTheStrictRule) {
  std::memset(HeightMap, 0, kMapCells);
  Fill(100, 100, 400, 400, 60);
  SetUpTeams(0, 5);
  SeedRandom(99);
  PlacementResult result = PlaceSoldiers();
  EXPECT_EQ(result.strict, 1);
  EXPECT_LT(result.mostDraws, kPlacementDrawsPerStage);
  for (int s = 0; s < 10; ++s) {
    const Soldier& soldier = BattleState.soldiers[s];
    // Repeats the check on the final positions; passing s as the index compares each soldier only
    // with those placed before it.
    EXPECT_EQ(CellQualifies(soldier.x / 256, soldier.y / 256, s, PlacementRule::Strict), 1) << s;
    EXPECT_EQ(soldier.z, 60);
  }
  EXPECT_EQ(BattleState.soldiers[10].x, 0);  // unused slot untouched
}

TEST_F(SoldierPlacement, AllSeaGivesUpEachRuleAfterItsDraws) {
  std::memset(HeightMap, 0, kMapCells);
  SetUpTeams(0, 1);
  SeedRandom(5);
  PlacementResult result = PlaceSoldiers();
  EXPECT_EQ(result.strict, 0);
  EXPECT_EQ(result.loosest, PlacementRule::AnyCell);
  // Three rules use up their full allowance, then the first AnyCell draw succeeds; mostDraws is
  // for one soldier, draws sums both.
  EXPECT_EQ(result.mostDraws, 3 * kPlacementDrawsPerStage + 1);
  EXPECT_EQ(result.draws, 2 * (3 * kPlacementDrawsPerStage + 1));
  for (int s = 0; s < 2; ++s) {
    const Soldier& soldier = BattleState.soldiers[s];
    EXPECT_GE(soldier.x, 10 * 256);
    EXPECT_LE(soldier.x, 499 * 256);
    EXPECT_GE(soldier.y, 10 * 256);
    EXPECT_LE(soldier.y, 499 * 256);
    EXPECT_EQ(soldier.z, 0);
    EXPECT_EQ(soldier.stepsLeft, 61);
  }
}

TEST_F(SoldierPlacement, FlatnessIsGivenUpBeforeSpacing) {
  // A rough 10 x 10 island: nobody stands flat, and two soldiers on it are
  // always closer than 4000 units.
  std::memset(HeightMap, 0, kMapCells);
  for (int y = 200; y < 210; ++y) {
    // Side-by-side cells differ by 30, well past the flatness limit of 9, yet both heights are
    // above 20.
    for (int x = 200; x < 210; ++x) H(x, y) = (x + y) % 2 ? 100 : 130;
  }
  SetUpTeams(0, 1);
  SeedRandom(17);
  PlacementResult result = PlaceSoldiers();
  EXPECT_EQ(result.strict, 0);
  EXPECT_EQ(result.loosest, PlacementRule::AnySpacing);
  for (int s = 0; s < 2; ++s) {
    const Soldier& soldier = BattleState.soldiers[s];
    EXPECT_GE(soldier.z, 100) << s;
    EXPECT_GE(soldier.x / 256, 200) << s;
    EXPECT_LT(soldier.x / 256, 210) << s;
  }
  // The second soldier runs through Strict and AnyFlatness in vain, since the first is at most 9
  // cells, or 2304 units, away on either axis.
  EXPECT_GT(result.mostDraws, 2 * kPlacementDrawsPerStage);
}

TEST_F(SoldierPlacement, PlaceableCellsCountsWhereAFirstSoldierMayStand) {
  std::memset(HeightMap, 100, kMapCells);
  EXPECT_EQ(CountPlaceableCells(), 490 * 490);
  H(250, 250) = 200;  // spoils the 11 x 11 cells around it
  EXPECT_EQ(CountPlaceableCells(), 490 * 490 - 121);
  // The spoiled square would span 7 to 17, but drawing starts at 10, leaving 10 to 17 on each
  // axis.
  H(12, 12) = 200;  // near the edge of the drawing area: 8 x 8 of them
  EXPECT_EQ(CountPlaceableCells(), 490 * 490 - 121 - 64);
  std::memset(HeightMap, 25, kMapCells);
  // A drop of 5 stays within the flatness limit, so only this cell is lost.
  H(100, 100) = 20;  // too low, but flat enough for its neighbours
  EXPECT_EQ(CountPlaceableCells(), 490 * 490 - 1);
}

}  // namespace
