/*
 * These tests drive the battle rules that work on the global BattleState: its start values, the
 * wind, who has won, the ground under a point and the projectile slots. The state carries over
 * from one test to the next, so a test sets the fields it depends on before calling a rule. The
 * wind tests build the angle tables first, and the ground test uses a fixture for the map buffers.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "battle/battle_state.h"
#include "core/random.h"
#include "terrain/angle_tables.h"
#include "terrain/terrain_maps.h"
#include "terrain_test_support.h"

namespace {

TEST(BattleStateRecord, StartsWithTheGamesStartValues) {
  // A local record is used, so earlier tests cannot affect it. Since some start values are -1 or
  // 1, zeroed memory is no substitute for a fresh record.
  const BattleStateRecord state{};
  EXPECT_EQ(state.fireHeld, -1);
  EXPECT_EQ(state.lockedSoldier, -1);
  EXPECT_EQ(state.viewedSoldier, -1);
  EXPECT_EQ(state.turnSpeed, 1);
  EXPECT_EQ(state.phase, BattlePhase::WeaponTab);
  EXPECT_EQ(state.outcome, BattleOutcome::Playing);
  EXPECT_EQ(state.currentTeam, Team::Red);
  EXPECT_EQ(state.windStrength, 0);
  EXPECT_EQ(state.windDriftX, 0);
  EXPECT_EQ(state.money[Team::Blue], 0);
}

TEST(BattleStateRecord, DefaultsGiveEachTeam1000AndRedTheFirstTurn) {
  // Values other than the defaults are put in first, so the checks pass only if SetBattleDefaults
  // really writes them.
  BattleState.money[0] = BattleState.money[1] = 5;
  BattleState.currentTeam = Team::Blue;
  SetBattleDefaults();
  EXPECT_EQ(BattleState.money[Team::Red], 1000);
  EXPECT_EQ(BattleState.money[Team::Blue], 1000);
  EXPECT_EQ(BattleState.currentTeam, Team::Red);
}

// A full turn is 256 angle steps, so 64 is a quarter and 128 a half. Along an axis the drift is
// 8960 per unit of strength: 4 gives 35840 and 18 gives 161280. Both are multiples of 256, so
// dropping the low 8 bits leaves them alone. Off the axes it rounds down, not towards zero, which
// is why angles 1 and 255 give 768 and -1024 and do not mirror each other.
TEST(Wind, DriftFollowsStrengthAndHeading) {
  BuildAngleTables();
  struct Case {
    int32_t angle, strength, driftX, driftY;
  };
  const Case cases[] = {
      {0, 4, 35840, 0},
      {128, 4, -35840, 0},
      {0, 18, 161280, 0},
      {64, 18, 0, 161280},
      {1, 4, 35584, 768},      // 35805 and 875 lose their low 8 bits
      {255, 4, 35584, -1024},  // -875 rounds down to -1024
  };
  for (const Case& c : cases) {
    SetWind(c.angle, c.strength);
    EXPECT_EQ(BattleState.windAngle, c.angle);
    EXPECT_EQ(BattleState.windStrength, c.strength);
    EXPECT_EQ(BattleState.windDriftX, c.driftX) << c.angle << " " << c.strength;
    EXPECT_EQ(BattleState.windDriftY, c.driftY) << c.angle << " " << c.strength;
  }
}

// The expected values are drawn by hand, then the same seed is set again so that NewWind sees the
// same sequence. Swapping its two draws would change the wind of every seeded battle.
TEST(Wind, NewWindTakesTheAngleThenTheStrength) {
  BuildAngleTables();
  for (uint32_t seed : {1u, 77u, 4242u, 123456u}) {
    SeedRandom(seed);
    const int angle = NextRandom() & 255;
    // The remainder runs from 0 to 14, so the strength lies between 4 and 18.
    const int strength = NextRandom() % 15 + 4;
    SeedRandom(seed);
    NewWind();
    EXPECT_EQ(BattleState.windAngle, angle) << seed;
    EXPECT_EQ(BattleState.windStrength, strength) << seed;
    EXPECT_GE(BattleState.windStrength, 4);
    EXPECT_LE(BattleState.windStrength, 18);
    EXPECT_EQ(BattleState.windDriftX % 256, 0);
    EXPECT_EQ(BattleState.windDriftY % 256, 0);
  }
}

// Red's only living soldier stands in slot 2. With a count of 2 he is not seen and Red is wiped;
// raising the count to 4 brings him in without any change to the soldiers.
TEST(TeamWiped, LooksOnlyAtTheUsedSlots) {
  std::memset(BattleState.soldiers, 0, sizeof BattleState.soldiers);
  BattleState.soldierCount = 2;
  BattleState.soldiers[0] = Soldier{};
  BattleState.soldiers[0].team = Team::Red;
  BattleState.soldiers[1].team = Team::Blue;
  BattleState.soldiers[1].alive = 1;
  BattleState.soldiers[2].team = Team::Red;  // beyond the count
  BattleState.soldiers[2].alive = 1;
  EXPECT_EQ(TeamWiped(Team::Red), 1);
  EXPECT_EQ(TeamWiped(Team::Blue), 0);
  BattleState.soldiers[1].alive = 0;
  EXPECT_EQ(TeamWiped(Team::Blue), 1);
  BattleState.soldierCount = 4;
  EXPECT_EQ(TeamWiped(Team::Red), 0);
}

// A saved battle taken up again: four soldiers, Red in slots 0 and 2, Blue
// in 1 and 3, with the living ones given by the case.
TEST(OutcomeOfTeams, AWipedTeamGivesTheOtherTheVictory) {
  struct Case {
    int alive[4];
    BattleOutcome outcome;
    // On a victory the current soldier becomes the winners' first living one, counted from slot 0;
    // while the battle goes on, or in a draw, it stays as it was.
    int32_t currentSoldier;  // from slot 0
  };
  const Case cases[] = {
      {{1, 0, 0, 1}, BattleOutcome::Playing, 0},
      {{0, 0, 0, 1}, BattleOutcome::Victory, 3},  // Blue's only survivor
      {{0, 1, 0, 1}, BattleOutcome::Victory, 1},  // Blue's first survivor
      {{0, 0, 1, 0}, BattleOutcome::Victory, 2},
      {{0, 0, 0, 0}, BattleOutcome::Draw, 0},
  };
  for (const Case& c : cases) {
    std::memset(BattleState.soldiers, 0, sizeof BattleState.soldiers);
    BattleState.soldierCount = 4;
    // The call under test may move this, so each case starts from slot 0 again.
    BattleState.currentSoldier = 0;
    for (int i = 0; i < 4; ++i) {
      BattleState.soldiers[i].team = i % 2 ? Team::Blue : Team::Red;
      BattleState.soldiers[i].alive = c.alive[i];
    }
    const int* a = c.alive;
    EXPECT_EQ(OutcomeOfTeams(), c.outcome) << a[0] << a[1] << a[2] << a[3];
    EXPECT_EQ(BattleState.currentSoldier, c.currentSoldier) << a[0] << a[1] << a[2] << a[3];
  }
}

using GroundUnderTest = GameBuffersTest;

// GroundUnder looks at the square of cells up to 3 away from the point's own cell, 7 by 7 where it
// fits, and leaves out what lies beyond the map. A cell is 256 units wide: x = 131839 falls in
// cell 514, whose square starts at column 511, the last one. From cell 515 on nothing is left and
// the result is -1, which differs from 0, a height found on the map.
TEST_F(GroundUnderTest, TakesTheHighestCellOnTheMapAround) {
  std::memset(HeightMap, 0, kMapCells);
  HeightMap[3 + kMapSize * 3] = 50;
  HeightMap[4 + kMapSize * 0] = 90;  // four columns from the corner: outside
  HeightMap[511 + kMapSize * 200] = 70;
  HeightMap[300 + kMapSize * 300] = 33;
  HeightMap[0 + kMapSize * 5] = 44;
  struct Case {
    int32_t x, y, ground;
  };
  const Case cases[] = {
      {0, 0, 50},                    // the corner sees 4 x 4 cells
      {255, 255, 50},                // still cell (0, 0)
      {-2000, 0, -1},                // entirely off the map
      {0, -2000, -1},
      {-768, 768, 44},               // cell -3: column 0 is still in reach
      {131071 + 768, 200 * 256, 70},  // cell 514 reaches back to 511
      {131071 + 1024, 200 * 256, -1},
      {297 * 256, 303 * 256 + 255, 33},
      {296 * 256, 300 * 256, 0},     // on the map, nothing higher than the sea
  };
  for (const Case& c : cases) EXPECT_EQ(GroundUnder(c.x, c.y), c.ground) << c.x << ", " << c.y;
}

TEST(Projectiles, AnyActiveSlotIsFlyingUntilCleared) {
  ClearProjectiles();
  EXPECT_EQ(AnyProjectileFlying(), 0);
  BattleState.projectiles[19].active = 1;
  // Clearing `active` below leaves this speed in the slot. The final loop therefore also shows
  // that ClearProjectiles wipes slots that are no longer active.
  BattleState.projectiles[19].vz = -256;
  EXPECT_EQ(AnyProjectileFlying(), 1);
  BattleState.projectiles[19].active = 0;
  EXPECT_EQ(AnyProjectileFlying(), 0);
  BattleState.projectiles[3].active = 1;
  BattleState.projectiles[3].x = 12345;
  ClearProjectiles();
  EXPECT_EQ(AnyProjectileFlying(), 0);
  for (const Projectile& p : BattleState.projectiles) {
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.vz, 0);
    EXPECT_EQ(p.weapon, nullptr);
  }
}

}  // namespace
