// A small battlefield for the battle's rules: the game's buffers, a flat map,
// the angle tables and the weapon catalogue (its pictures and masks left
// empty), and soldiers put where a test wants them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "battle/battle_state.h"
#include "battle/weapon_catalogue.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "core/settings.h"
#include "terrain/angle_tables.h"
#include "terrain/terrain_maps.h"
#include "terrain_test_support.h"

class BattleRulesTest : public GameBuffersTest {
 protected:
  void SetUp() override {
    GameBuffersTest::SetUp();
    LowMemory = 0;
    BuildAngleTables();
    BuildWeaponCatalogue();
    BattleState = BattleStateRecord{};
    GameSettings.windOn = 0;
    Flatten(kGround);
    std::memset(ColourMap, 0xFF, kMapCells * sizeof(uint16_t));
    SeedRandom(kSeed);
  }
  void TearDown() override {
    ReleaseWeaponCatalogue();
    BattleState = BattleStateRecord{};
    GameBuffersTest::TearDown();
  }

  static constexpr int32_t kGround = 60;
  static constexpr uint32_t kSeed = 4242;

  static void Flatten(uint8_t height) { std::memset(HeightMap, height, kMapCells); }

  // Soldier slot s, alive at full health, standing on cell (cx, cy) of team
  // `team`; the soldier count grows to hold it.
  static Soldier& PutSoldier(int32_t s, int32_t cx, int32_t cy, int32_t team = Team::Red) {
    Soldier& soldier = BattleState.soldiers[s];
    soldier = Soldier{};
    soldier.x = cx * kWorldUnitsPerCell;
    soldier.y = cy * kWorldUnitsPerCell;
    soldier.z = HeightMap[cx + kMapSize * cy];
    soldier.health = soldier.tallyHealth = 100;
    soldier.alive = 1;
    soldier.team = team;
    soldier.aimElevation = 32;
    if (BattleState.soldierCount <= s) BattleState.soldierCount = s + 1;
    return soldier;
  }

  static const WeaponDef* Weapon(int index) { return &WeaponCatalogue[index]; }

  // How many values the random generator gave since it was seeded with
  // kSeed (up to 64): the next value is compared with a fresh sequence.
  static int DrawsSinceSeed() {
    const int next = NextRandom();
    SeedRandom(kSeed);
    for (int draws = 0; draws < 64; ++draws) {
      if (NextRandom() == next) return draws;
    }
    return -1;
  }
};
