// Projectile flight on a flat test map: spawning, the order of a tick, apex
// bursts and children, homing, beams, and the trial shots' differences.
#include <gtest/gtest.h>

#include <vector>

#include "battle/projectile_flight.h"
#include "battle_test_support.h"

namespace {

using Flight = BattleRulesTest;

// Launch positions count 256 to a cell and SpawnProjectile multiplies them by 256, so a flying
// shell has 65536 to a cell.
constexpr int32_t kCell = 65536;  // a map cell in projectile units

// Adds up the flags themselves, which gives a count only while active is 0 or 1. An exploding
// shell still counts, as it keeps its slot until the blast ends.
int ActiveSlots() {
  int n = 0;
  for (const Projectile& p : BattleState.projectiles) n += p.active;
  return n;
}

// Ticks until nothing flies (at most `limit`); how many it took.
int FlyUntilDone(int limit = 10000) {
  // Shells move before beams are traced, the same order the beam tests use by hand. A result equal
  // to the limit means that something may still be flying.
  int ticks = 0;
  while (AnyProjectileFlying() && ticks < limit) {
    FlyProjectiles();
    TickBeams();
    ++ticks;
  }
  return ticks;
}

TEST_F(Flight, SpawnTakesTheLowestFreeSlotAndDropsTheTwentyFirst) {
  BattleState.projectiles[0].active = 1;
  BattleState.projectiles[0].weapon = Weapon(Weapon::Rocket);
  SpawnProjectile(1000, 2000, 70, 12, -3, 14, Weapon(Weapon::Grenade));
  const Projectile& p = BattleState.projectiles[1];
  EXPECT_EQ(p.active, 1);
  EXPECT_EQ(p.x, 1000 * 256);
  EXPECT_EQ(p.y, 2000 * 256);
  EXPECT_EQ(p.z, 70 * 256);
  EXPECT_EQ(p.vx, 12 * 256);
  EXPECT_EQ(p.vy, -3 * 256);
  EXPECT_EQ(p.vz, 14 * 128);
  EXPECT_EQ(p.weapon, Weapon(Weapon::Grenade));
  // Slots 0 and 1 are taken, so thirty more launches are more than the rest can hold; the surplus
  // must vanish without touching a slot in use.
  for (int i = 0; i < 30; ++i) SpawnProjectile(1000, 2000, 70, 0, 0, 0, Weapon(Weapon::Rocket));
  EXPECT_EQ(ActiveSlots(), kProjectileSlots);
  EXPECT_EQ(BattleState.projectiles[1].weapon, Weapon(Weapon::Grenade));  // nothing was overwritten
}

TEST_F(Flight, TheFirstTickMovesByTheLaunchVelocityThenGravityActs) {
  SpawnProjectile(100 * 256, 100 * 256, 200, 300, 0, 40, Weapon(Weapon::Rocket));
  FlyProjectiles();
  const Projectile& p = BattleState.projectiles[0];
  EXPECT_EQ(p.x, 100 * kCell + 300 * 256);
  // Vertical speed is scaled by 128, not 256: a launch speed of 40 lifts the shell 5120, or 20
  // height units, in the first tick. Gravity is taken off afterwards and shows in the second
  // tick's move.
  EXPECT_EQ(p.z, 200 * 256 + 40 * 128);
  EXPECT_EQ(p.vz, 40 * 128 - kGravity);
  FlyProjectiles();
  EXPECT_EQ(p.z, 200 * 256 + 40 * 128 + 40 * 128 - kGravity);
}

TEST_F(Flight, WindDriftsEveryShellButTheLockOnRocket) {
  GameSettings.windOn = 1;
  SetWind(64, 10);  // along +y
  struct Case {
    int weapon;
    int32_t drift;
  };
  const Case cases[] = {{Weapon::Rocket, BattleState.windDriftY}, {Weapon::IrLocker, 0}, {Weapon::HeatSeeker,
                                                                                           BattleState.windDriftY}};
  for (const Case& c : cases) {
    ClearProjectiles();
    // With no sideways launch speed, whatever y gains in one tick is the wind's drift alone.
    SpawnProjectile(200 * 256, 200 * 256, 200, 0, 0, 40, Weapon(c.weapon));
    FlyProjectiles();
    EXPECT_EQ(BattleState.projectiles[0].y, 200 * kCell + c.drift) << c.weapon;
  }
  GameSettings.windOn = 0;
  ClearProjectiles();
  SpawnProjectile(200 * 256, 200 * 256, 200, 0, 0, 40, Weapon(Weapon::Rocket));
  FlyProjectiles();
  EXPECT_EQ(BattleState.projectiles[0].y, 200 * kCell);
}

TEST_F(Flight, DriftOffTheMapFreesTheShellInThatTick) {
  GameSettings.windOn = 1;
  SetWind(0, 18);  // 161280 a tick along +x
  // The start lies 56/256 of a cell, or 14336 units, short of the east edge, so one tick of drift
  // carries the shell over it. Without wind the same launch stays on the map.
  SpawnProjectile(511 * 256 + 200, 300 * 256, 200, 0, 0, 40, Weapon(Weapon::Rocket));
  FlyProjectiles();
  EXPECT_EQ(BattleState.projectiles[0].active, 0);
  EXPECT_EQ(BattleState.projectiles[0].exploding, 0);  // no blast
  GameSettings.windOn = 0;
  SpawnProjectile(511 * 256 + 200, 300 * 256, 200, 0, 0, 40, Weapon(Weapon::Rocket));
  FlyProjectiles();
  EXPECT_EQ(BattleState.projectiles[0].active, 1);
}

TEST_F(Flight, AClusterLaunchedFlatBurstsOnItsFirstTickIntoThreeSpreadBomblets) {
  SpawnProjectile(250 * 256, 250 * 256, 150, 0, 0, 0, Weapon(Weapon::ClusterX3));
  SeedRandom(kSeed);
  FlyProjectiles();
  const Projectile& parent = BattleState.projectiles[0];
  EXPECT_EQ(parent.exploding, 1);
  EXPECT_EQ(parent.z, 150 * 256);  // moved by vz 0, then burst where it was
  // Seeding again replays the draw that the burst made, so the test knows the first bomblet's
  // heading. The other two follow at 85 and 170, about thirds of the 256-step circle.
  SeedRandom(kSeed);
  const int start = NextRandom() & 255;
  const int offsets[] = {0, 85, 170};
  for (int k = 0; k < 3; ++k) {
    const Projectile& child = BattleState.projectiles[1 + k];
    ASSERT_EQ(child.active, 1) << k;
    EXPECT_EQ(child.weapon, Weapon(kBombletRecord));
    const int a = (start + offsets[k]) & 255;
    // Placed in higher slots, the bomblets already moved once in the same pass.
    EXPECT_EQ(child.vx, ((200 * CosTable[a]) >> 10) * 256) << k;
    EXPECT_EQ(child.vy, ((200 * SinTable[a]) >> 10) * 256) << k;
    EXPECT_EQ(child.vz, 14 * 128 - kGravity) << k;
  }
}

TEST_F(Flight, GroundBombsLaunchTheirBombletsOnlyFromLand) {
  struct Case {
    uint8_t ground;
    int children;
  };
  const Case cases[] = {{kGround, 3}, {0, 0}};
  for (const Case& c : cases) {
    ClearProjectiles();
    Flatten(c.ground);
    SpawnProjectile(250 * 256, 250 * 256, c.ground, 0, 0, 0, Weapon(Weapon::GroundBX3));
    // The launch has no vertical speed, so the first tick leaves the bomb at ground height and
    // merely gives it a fall; the second tick takes it under.
    FlyProjectiles();  // level with the ground: still flying
    EXPECT_EQ(BattleState.projectiles[0].exploding, 0);
    FlyProjectiles();  // below it
    EXPECT_EQ(BattleState.projectiles[0].exploding, 1);
    // The burst lifts the record 20 height units above the ground, over the sea as well, where no
    // bomblets follow.
    EXPECT_EQ(BattleState.projectiles[0].z, (c.ground + 20) * 256);
    // One is taken off for the bomb itself, which holds its slot while it explodes.
    EXPECT_EQ(ActiveSlots() - 1, c.children) << int(c.ground);
  }
}

TEST_F(Flight, ABlastRunsSixteenFramesOfDelayPlusOneTicks) {
  struct Case {
    int weapon;
    int ticks;  // the impact tick, then the frames
  };
  // Starting one unit under the ground makes the first tick the impact. Sixteen frames then last
  // one tick each for the rocket and two each for the nuke, 17 and 33 ticks in all.
  const Case cases[] = {{Weapon::Rocket, 1 + 16}, {Weapon::Nuke, 1 + 32}};
  for (const Case& c : cases) {
    ClearProjectiles();
    SpawnProjectile(250 * 256, 250 * 256, kGround - 1, 0, 0, 0, Weapon(c.weapon));
    EXPECT_EQ(FlyUntilDone(), c.ticks) << c.weapon;
  }
}

TEST_F(Flight, ATrialShellIsFreedOnImpactAndChangesNothing) {
  uint8_t* hole = const_cast<uint8_t*>(WeaponCatalogue[Weapon::Rocket].holeMask);
  // The mask is filled with a depth other than zero, so that an unchanged height below shows that
  // the trial dug nothing, not that there was nothing to dig.
  std::memset(hole, 9, 16 * 16);
  PutSoldier(0, 250, 250);
  BattleState.simulating = 1;
  viewDirty = 0;
  SpawnProjectile(250 * 256, 250 * 256, kGround - 1, 0, 0, 0, Weapon(Weapon::Rocket));
  FlyProjectiles();
  EXPECT_EQ(AnyProjectileFlying(), 0);
  EXPECT_EQ(BattleState.soldiers[0].health, 70);  // the damage is real
  EXPECT_EQ(HeightMap[250 + kMapSize * 250], kGround);
  EXPECT_EQ(viewDirty, 0);
}

TEST_F(Flight, ATrialGroundBombStillLaunchesAllItsBomblets) {
  BattleState.simulating = 1;
  SpawnProjectile(250 * 256, 250 * 256, kGround - 1, 0, 0, 0, Weapon(Weapon::GroundBX3));
  FlyProjectiles();
  // Freed on impact, so the first bomblet takes its slot over.
  int bomblets = 0;
  // Counted by weapon, because the bomb has left its slot and taking one off the active slots
  // would give two.
  for (const Projectile& p : BattleState.projectiles) bomblets += p.active && p.weapon == Weapon(kBombletRecord);
  EXPECT_EQ(bomblets, 3);
}

TEST_F(Flight, TheBouncerHitsTheGroundThreeTimes) {
  std::vector<int32_t> hits;  // the records that burst, in order
  bool wasExploding[kProjectileSlots] = {};
  SpawnProjectile(250 * 256, 250 * 256, kGround + 5, 3, 0, 10, Weapon(Weapon::Bouncer));
  for (int tick = 0; tick < 2000 && AnyProjectileFlying(); ++tick) {
    FlyProjectiles();
    for (int i = 0; i < kProjectileSlots; ++i) {
      const Projectile& p = BattleState.projectiles[i];
      const bool exploding = p.active && p.exploding;
      // Only the change from flying to exploding is recorded, or each frame of a blast would add
      // its weapon again. The bounces show as different catalogue records, which is how the hops
      // are told apart.
      if (exploding && !wasExploding[i]) hits.push_back(CatalogueIndex(p.weapon));
      wasExploding[i] = exploding;
    }
  }
  const std::vector<int32_t> want = {Weapon::Bouncer, kBouncerSecondHop, kBouncerThirdHop};
  EXPECT_EQ(hits, want);
}

TEST_F(Flight, HomingSteersAtTheNearestLivingSoldierTheLowerSlotOnATie) {
  PutSoldier(0, 300, 300).alive = 0;  // nearest, but dead
  PutSoldier(1, 310, 300);             // 10 cells east
  PutSoldier(2, 300, 310, Team::Blue);  // 10 cells south: the same distance
  Projectile& p = BattleState.projectiles[0];
  SpawnProjectile(300 * 256, 300 * 256, 250, 0, 0, 0, Weapon(Weapon::HeatSeeker));
  // Set by hand so that the fall starts at exactly one height unit a tick. SteerHoming is then
  // called alone, without a flight tick that would move the shell first.
  p.vz = -256;
  SteerHoming(0);
  EXPECT_GT(p.vx, 0);
  EXPECT_EQ(p.vy, 0);
  // The fall is foreseen with a pull of 1 a tick: from z 250 to the ground 60.
  int32_t ticks = 1, z = p.z + p.vz, fall = p.vz - 1;
  while ((z >> 8) > kGround) {
    z += fall;
    fall -= 1;
    ++ticks;
  }
  // Speed is distance over the ticks left to fall: 10 cells are 655360 units, the loop counts 148
  // ticks down to ground 60, and the quotient is 4428.
  EXPECT_EQ(p.vx, (10 * 256 * 256) / ticks);
  BattleState.soldiers[1].alive = BattleState.soldiers[2].alive = 0;
  p.vx = 77;
  SteerHoming(0);
  EXPECT_EQ(p.vx, 77);  // nobody alive: the course stays
}

TEST_F(Flight, TheSuicideFallsOntoItsOwnCell) {
  Soldier& s = PutSoldier(0, 200, 200);
  SpawnProjectile(s.x, s.y, s.z + 40, 0, 0, 0, Weapon(Weapon::Suicide));
  FlyUntilDone();
  EXPECT_EQ(s.alive, 0);  // 120 at distance 0
  // The shell is done by now, but its record still holds the last position, which the test reads.
  EXPECT_EQ(BattleState.projectiles[0].x >> 16, 200);
  EXPECT_EQ(BattleState.projectiles[0].y >> 16, 200);
}

// ---- beams ------------------------------------------------------------------

std::vector<int32_t> gSegmentSlots;
// Stands in for the real segment handler and notes one entry a segment. It is a plain function
// without state, so the list is global and a test must clear it before counting.
void CountSegment(int32_t slot, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  gSegmentSlots.push_back(slot);
}

TEST_F(Flight, BeamsLiveTheirTicksUnlessBlocked) {
  struct Case {
    int weapon;
    int life;
  };
  const Case cases[] = {{Weapon::Lazer, 100}, {Weapon::ShotGun, 20}};
  for (const Case& c : cases) {
    ClearProjectiles();
    // Straight up from the middle of the map: never blocked, never off the map.
    SpawnProjectile(256 * 256, 256 * 256, kGround + 1, 0, 0, 2, Weapon(c.weapon));
    // Slower than any launch speed can give, since those come in steps of 128. Over a hundred
    // ticks the beam climbs less than half a height unit.
    BattleState.projectiles[0].vz = 1;
    int ticks = 0;
    while (AnyProjectileFlying() && ticks < 1000) {
      FlyProjectiles();
      // FlyProjectiles may just have freed slot 0, so the beam is traced only while something
      // still flies.
      if (AnyProjectileFlying()) BeamTick(0);
      ++ticks;
    }
    EXPECT_EQ(ticks, c.life + 1) << c.weapon;
  }
}

TEST_F(Flight, ABeamGrowsOneSegmentATickThenStreaksAtItsLength) {
  gSegmentSlots.clear();
  SetBeamSegmentHandler(CountSegment);
  SpawnProjectile(100 * 256, 256 * 256, kGround + 20, 64, 0, 0, Weapon(Weapon::ShotGun));
  std::vector<size_t> perTick;
  for (int tick = 0; tick < 9; ++tick) {
    FlyProjectiles();
    gSegmentSlots.clear();
    BeamTick(0);
    perTick.push_back(gSegmentSlots.size());
  }
  SetBeamSegmentHandler(nullptr);
  // age 1 ... 4: 5 - age segments already out plus one a tick up to 6 in all.
  const std::vector<size_t> want = {2, 3, 4, 5, 6, 6, 6, 6, 6};
  EXPECT_EQ(perTick, want);
  // Nine ticks were run but the origin moved in five of them, a quarter of a cell each: it stands
  // still while the beam grows.
  EXPECT_EQ(BattleState.projectiles[0].x, 100 * kCell + 5 * 64 * 256);  // moved since age 5
}

TEST_F(Flight, ABeamBlockedAtItsOriginEndsOnTheNextTick) {
  SpawnProjectile(100 * 256, 256 * 256, kGround - 10, 64, 0, 0, Weapon(Weapon::Lazer));
  BattleState.projectiles[0].age = 25;  // fully grown; a growing beam lives on behind its gun
  FlyProjectiles();
  BeamTick(0);
  // A blocked beam is not freed by BeamTick; it gets the final age, and the next FlyProjectiles
  // clears the slot.
  EXPECT_EQ(BattleState.projectiles[0].age, kBeamOverAge);
  FlyProjectiles();
  EXPECT_EQ(BattleState.projectiles[0].active, 0);
}

TEST_F(Flight, ATrialBeamTracesWithoutAdvancing) {
  gSegmentSlots.clear();
  SetBeamSegmentHandler(CountSegment);
  BattleState.simulating = 1;
  SpawnProjectile(100 * 256, 256 * 256, kGround + 20, 64, 0, 0, Weapon(Weapon::Lazer));
  FlyProjectiles();
  BeamTick(0);
  SetBeamSegmentHandler(nullptr);
  EXPECT_TRUE(gSegmentSlots.empty());
  // The one tick of FlyProjectiles made the age 1. A beam found blocked would show kBeamOverAge
  // here instead.
  EXPECT_EQ(BattleState.projectiles[0].age, 1);  // not ended
}

}  // namespace
