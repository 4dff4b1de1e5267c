// Blasts, craters, damage, falls and drowning on a flat test map.
#include <gtest/gtest.h>

#include <vector>

#include "battle/blasts.h"
#include "battle_test_support.h"

namespace {

using Blasts = BattleRulesTest;

// A projectile of `weapon` in slot 0, as flight leaves it at an impact.
void ShellInSlot0(int weapon) {
  Projectile& p = BattleState.projectiles[0];
  p = Projectile{};
  p.active = 1;
  p.weapon = &WeaponCatalogue[weapon];
}

TEST_F(Blasts, TheLossFallsWithDistanceToNothingAtTheRadius) {
  struct Case {
    int32_t distance, loss;
  };
  // The Rocket: damage 30, radius 30.
  const Case cases[] = {{0, 30}, {10, 20}, {29, 1}, {30, 0}, {31, 0}};
  for (const Case& c : cases) {
    Flatten(kGround);
    BattleState.soldierCount = 0;
    PutSoldier(0, 100 + c.distance, 100);
    ShellInSlot0(Weapon::Rocket);
    Blast(100, 100, 0);
    EXPECT_EQ(100 - BattleState.soldiers[0].health, c.loss) << "at distance " << c.distance;
  }
}

TEST_F(Blasts, EachAxisCountsWholeCellsAndTheShooterIsHurtToo) {
  PutSoldier(0, 100, 100).x += 255;        // same cell: 0 cells away
  PutSoldier(1, 105, 105, Team::Blue);      // 10 cells, Manhattan
  PutSoldier(2, 100, 100, Team::Blue).alive = 0;
  BattleState.currentSoldier = 0;
  ShellInSlot0(Weapon::Rocket);
  Blast(100, 100, 0);
  EXPECT_EQ(BattleState.soldiers[0].health, 70);
  EXPECT_EQ(BattleState.soldiers[1].health, 80);
  EXPECT_EQ(BattleState.soldiers[2].health, 100);  // the dead are left alone
}

TEST_F(Blasts, ATeleportNeitherHurtsNorDigs) {
  PutSoldier(0, 100, 100);
  ShellInSlot0(Weapon::Teleport);
  viewDirty = 0;
  Blast(100, 100, 0);
  EXPECT_EQ(BattleState.soldiers[0].health, 100);
  EXPECT_EQ(viewDirty, 0);
}

TEST_F(Blasts, ExactlyZeroHealthDiesAtTheNextSettlingAndBelowZeroAtOnce) {
  struct Case {
    int32_t loss;
    int aliveAfterHit, healthAfterHit, draws;  // pain sound, then scream: one draw each
  };
  const Case cases[] = {{10, 1, 90, 0}, {11, 1, 89, 1}, {100, 1, 0, 1}, {101, 0, 0, 2}};
  for (const Case& c : cases) {
    Soldier& s = PutSoldier(0, 100, 100);
    SeedRandom(kSeed);
    HurtSoldier(&s, c.loss);
    EXPECT_EQ(DrawsSinceSeed(), c.draws) << c.loss;
    EXPECT_EQ(s.alive, c.aliveAfterHit) << c.loss;
    EXPECT_EQ(s.health, c.healthAfterHit) << c.loss;
    SettleSoldier(0);
    EXPECT_EQ(s.alive, c.healthAfterHit > 0 ? 1 : 0) << c.loss;
  }
}

TEST_F(Blasts, TrialHitsDrawNoRandomNumbers) {
  Soldier& s = PutSoldier(0, 100, 100);
  BattleState.simulating = 1;
  SeedRandom(kSeed);
  HurtSoldier(&s, 150);
  EXPECT_EQ(DrawsSinceSeed(), 0);
  EXPECT_EQ(s.alive, 0);
}

TEST_F(Blasts, FallsBeyondFiftyHurtAndTheSeaDrowns) {
  struct Case {
    int32_t from, ground;  // heights before and after the ground sank
    int32_t health, alive;
  };
  const Case cases[] = {
      {255, 205, 100, 1},  // 50: nothing
      {255, 204, 99, 1},   // 51: 1
      {255, 55, 0, 0},     // 200: 150 from 100, dead on this tick
      {40, 0, 0, 0},       // a safe drop, but into the sea
  };
  for (const Case& c : cases) {
    Soldier& s = PutSoldier(0, 100, 100);
    s.z = c.from;
    Flatten(static_cast<uint8_t>(c.ground));
    SettleSoldier(0);
    EXPECT_EQ(s.z, c.ground) << c.from << " to " << c.ground;
    EXPECT_EQ(s.health, c.health) << c.from << " to " << c.ground;
    EXPECT_EQ(s.alive, c.alive) << c.from << " to " << c.ground;
  }
}

TEST_F(Blasts, ACraterDugToTheSeaDrownsTheSoldierInIt) {
  Flatten(10);
  Soldier& s = PutSoldier(0, 100, 100);
  std::vector<uint8_t> hole(16 * 16, 20), burn(16 * 16, 255);
  CutCrater(hole.data(), burn.data(), 16, 16, 100, 100);
  SettleSoldier(0);
  EXPECT_EQ(s.z, 0);
  EXPECT_EQ(s.health, 0);
  EXPECT_EQ(s.alive, 0);
}

TEST_F(Blasts, ACraterAtTheEdgeIsTheSameCraterCutOff) {
  // A mask whose every cell is told apart by its depth and burn.
  const int size = 128;
  std::vector<uint8_t> hole(size * size), burn(size * size);
  for (int i = 0; i < size * size; ++i) {
    hole[i] = static_cast<uint8_t>(i * 7 % 61);
    burn[i] = static_cast<uint8_t>(i * 13 % 256);
  }
  Flatten(200);
  CutCrater(hole.data(), burn.data(), size, size, 5, 5);
  const std::vector<uint8_t> corner(HeightMap, HeightMap + kMapCells);
  const std::vector<uint16_t> cornerColours(ColourMap, ColourMap + kMapCells);
  Flatten(200);
  std::memset(ColourMap, 0xFF, kMapCells * sizeof(uint16_t));
  CutCrater(hole.data(), burn.data(), size, size, 300, 300);
  // Cell (col, row) of the corner crater is cell (col + 295, row + 295) of the middle one.
  for (int row = 0; row < 70; ++row) {
    for (int col = 0; col < 70; ++col) {
      const int a = col + kMapSize * row, b = col + 295 + kMapSize * (row + 295);
      ASSERT_EQ(corner[a], HeightMap[b]) << col << ", " << row;
      ASSERT_EQ(cornerColours[a], ColourMap[b]) << col << ", " << row;
    }
  }
  EXPECT_EQ(corner[69 + kMapSize * 5], 200);  // the mask ends at column 5 + 63
  EXPECT_EQ(corner[68 + kMapSize * 5], 200 - hole[(64 + 63) + size * 64]);
}

TEST_F(Blasts, BurnScalesEachChannelOfTheGround) {
  struct Case {
    uint16_t colour;
    uint8_t burn;
    uint16_t after;
  };
  const Case cases[] = {
      {0xFFFF, 255, 0xF7DE},  // 31 -> 30, 63 -> 62: 255 is almost unchanged
      {0xFFFF, 128, 0x7BEF},  // halves: 15, 31, 15
      {0xF800, 0, 0x0000},
      {0x07E0, 64, 0x01E0},  // green 63 -> 15
  };
  for (const Case& c : cases) {
    ColourMap[200 + kMapSize * 200] = c.colour;
    const uint8_t hole = 0;
    CutCrater(&hole, &c.burn, 1, 1, 200, 200);
    EXPECT_EQ(ColourMap[200 + kMapSize * 200], c.after) << std::hex << c.colour << " " << int(c.burn);
  }
}

TEST_F(Blasts, OnlyRealShellsWithMasksDigAndDirtyTheView) {
  // The catalogue's masks are empty here: give the Rocket's a bite to see.
  uint8_t* hole = const_cast<uint8_t*>(WeaponCatalogue[Weapon::Rocket].holeMask);
  ASSERT_NE(hole, nullptr);
  std::memset(hole, 5, 16 * 16);
  for (int simulating : {1, 0}) {
    Flatten(kGround);
    BattleState.simulating = simulating;
    viewDirty = 0;
    ShellInSlot0(Weapon::Rocket);
    Blast(100, 100, 0);
    EXPECT_EQ(HeightMap[100 + kMapSize * 100], simulating ? kGround : kGround - 5);
    EXPECT_EQ(viewDirty, simulating ? 0 : 1);
  }
  ShellInSlot0(Weapon::Lazer);  // no masks: nothing to dig
  viewDirty = 0;
  Blast(100, 100, 0);
  EXPECT_EQ(viewDirty, 0);
}

TEST_F(Blasts, BeamsSpareTheCurrentSoldierAndNeedAHeightMatch) {
  PutSoldier(0, 100, 100);                 // the shooter
  PutSoldier(1, 100, 100, Team::Blue);     // same place, another soldier
  PutSoldier(2, 103, 100, Team::Blue).z = kGround + 30;  // its chest above the beam
  PutSoldier(3, 100, 100, Team::Blue).z = kGround + 20;  // exactly the reach above
  PutSoldier(4, 100, 100, Team::Blue).z = kGround - 19;  // just within the reach below
  BattleState.currentSoldier = 0;
  Projectile& beam = BattleState.projectiles[0];
  beam = Projectile{};
  beam.active = 1;
  beam.weapon = &WeaponCatalogue[Weapon::Lazer];
  beam.x = 100 * 65536;
  beam.y = 100 * 65536;
  beam.z = (kGround + 40) * 256;
  BeamDamage(0);
  EXPECT_EQ(BattleState.soldiers[0].health, 100);
  EXPECT_EQ(BattleState.soldiers[1].health, 60);   // damage 40 at distance 0
  EXPECT_EQ(BattleState.soldiers[2].health, 100);  // |30 + 40 - 40| is not below 20
  EXPECT_EQ(BattleState.soldiers[3].health, 100);  // nor is |20 + 40 - 40|
  EXPECT_EQ(BattleState.soldiers[4].health, 60);   // |-19 + 40 - 40| is
}

}  // namespace
