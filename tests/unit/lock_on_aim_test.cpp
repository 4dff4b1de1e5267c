// The lock-on aim, the firing arithmetic and the lock-on target search.
#include <gtest/gtest.h>

#include "battle/firing.h"
#include "battle/lock_on_aim.h"
#include "battle/projectile_flight.h"
#include "battle_test_support.h"

namespace {

using LockOn = BattleRulesTest;
using Firing = BattleRulesTest;

// HeadingTo counts 256 units to a full turn, starting at east and growing toward +y, so a quarter
// turn is 64.
TEST_F(LockOn, HeadingToTruncatesTowardZeroAndKeepsTheLowEightBits) {
  struct Case {
    int32_t dx, dy;  // world units from soldier 0 to soldier 1
    int32_t heading;
  };
  // The three shallow cases pin down the rounding. For -295 over 10000 the angle is about -1.2
  // units, which truncates to -1 and becomes 255 under the low eight bits. For -221 it is about
  // -0.9, which truncates to 0, where rounding down would have given 255.
  const Case cases[] = {
      {2560, 0, 0},      // east
      {0, 2560, 64},     // south on the map: +y
      {-2560, 0, 128},
      {0, -2560, 192},
      {10000, -295, 255},  // -1.2 turns into -1
      {10000, -221, 0},    // -0.9 truncates to 0
      {10000, 221, 0},
  };
  for (const Case& c : cases) {
    // Both soldiers start on the same cell, so the offsets added to the second one are the whole
    // distance between them. A cell is 256 world units, so 2560 is ten cells.
    PutSoldier(0, 200, 200);
    Soldier& to = PutSoldier(1, 200, 200);
    to.x += c.dx;
    to.y += c.dy;
    EXPECT_EQ(HeadingTo(0, 1), c.heading) << c.dx << ", " << c.dy;
  }
}

TEST_F(LockOn, AimTurnsTheShooterAtTheTargetWithOneRandomElevation) {
  PutSoldier(0, 100, 100);
  PutSoldier(1, 180, 140, Team::Blue);
  BattleState.currentSoldier = 0;
  BattleState.lockedSoldier = 1;
  BattleState.currentWeapon = Weapon::IrLocker;
  SeedRandom(kSeed);
  AimLockOn();
  // The draws have to be counted before the next line seeds again. The second seeding then replays
  // the same first draw, from which the expected elevation, 10 to 34, is worked out.
  EXPECT_EQ(DrawsSinceSeed(), 1);
  SeedRandom(kSeed);
  EXPECT_EQ(BattleState.plannedElevation, 10 + NextRandom() % 25);
  EXPECT_EQ(BattleState.plannedHeading, HeadingTo(0, 1));
  EXPECT_EQ(BattleState.soldiers[0].aimHeading, BattleState.plannedHeading);
  EXPECT_EQ(BattleState.soldiers[0].aimElevation, BattleState.plannedElevation);
  // The charge counts sixteenths of a power step, the scale that LaunchPower divides away again
  // when the shot is fired.
  EXPECT_EQ(BattleState.shotCharge, BattleState.plannedPower * 16);
  EXPECT_GE(BattleState.plannedPower, 1);
}

TEST_F(LockOn, ThePowerIsTheLowestOfThoseThatMissLeast) {
  PutSoldier(0, 100, 100);
  PutSoldier(1, 160, 130, Team::Blue);
  BattleState.currentSoldier = 0;
  BattleState.currentWeapon = Weapon::IrLocker;
  // FindLockOnPower is called here without AimLockOn, so the heading and elevation that its traces
  // use must be set by hand first. It returns the smallest miss and leaves the power that gave it
  // in plannedPower.
  BattleState.plannedHeading = HeadingTo(0, 1);
  BattleState.plannedElevation = 20;
  const int32_t best = FindLockOnPower(1);
  const int32_t chosen = BattleState.plannedPower;
  EXPECT_EQ(LockOnMiss(chosen, 1), best);
  for (int32_t power = 1; power <= kLockOnPowers; ++power) {
    const int32_t miss = LockOnMiss(power, 1);
    // A power without a usable miss answers -1. Compared like a distance, it would look better
    // than the best one.
    if (miss == -1) continue;
    EXPECT_GE(miss, best) << power;
    // A lower power has to miss by strictly more. An equal miss there would mean that a tie had
    // gone to the higher power.
    if (power < chosen) {
      EXPECT_GT(miss, best) << power;
    }
  }
  EXPECT_LE(best, 3);  // on flat ground some power comes close
}

TEST_F(LockOn, WhenEveryTraceLeavesTheMapThePowerStays) {
  // Both at the east edge, the target a few units further east: every shot
  // flies off the map before it comes down.
  Soldier& shooter = PutSoldier(0, 511, 200);
  Soldier& target = PutSoldier(1, 511, 200, Team::Blue);
  // The positions are set again in world units to keep both soldiers inside the last cell: 200 is
  // less than the 256 units of a cell. The target is due east, hence the heading 0 below.
  shooter.x = 511 * 256;
  target.x = 511 * 256 + 200;
  BattleState.currentSoldier = 0;
  BattleState.lockedSoldier = 1;
  BattleState.currentWeapon = Weapon::IrLocker;
  // An arbitrary power that the search has to leave alone. The charge is still derived from it, 37
  // * 16 = 592, even though no power was found.
  BattleState.plannedPower = 37;
  AimLockOn();
  EXPECT_EQ(BattleState.plannedPower, 37);
  EXPECT_EQ(BattleState.shotCharge, 37 * 16);
  EXPECT_EQ(BattleState.plannedHeading, 0);
  EXPECT_EQ(shooter.aimHeading, 0);
  EXPECT_GE(shooter.aimElevation, 10);
  EXPECT_EQ(FindLockOnPower(1), kNoLockOnDistance);
}

TEST_F(LockOn, TheTraceLandsWhereItDropsBelowTheGroundOrLeavesTheMap) {
  struct Case {
    double x, vx, vz, dt;
    int32_t onMap, cx;
  };
  const Case cases[] = {
      {100 * 256, 256, -100, 1.0, 1, 101},  // straight into the ground on the first step
      {100 * 256, 256, 0, 1.0, 1, 107},    // 40 units above: 100, 98, 94, 88, 80, 70, 58
      {511 * 256, 256, 50, 1.0, 0, 512},     // east off the map
      {100 * 256, 256, 0, 0.0, 0, 0},        // no step forward: ended at once, not looped
  };
  for (const Case& c : cases) {
    // In the second case the listed heights put the ground at 60, 40 below the start at 100. The
    // first step does not drop yet, and the seventh height, 58, is the first one under the ground.
    // Seven steps of 256 units lead from cell 100 to cell 107.
    const TraceResult r = TraceShot(c.x, 100 * 256, kGround + 40, c.vx, 0, c.vz, c.dt);
    EXPECT_EQ(r.onMap, c.onMap) << c.x << " " << c.vz;
    if (c.onMap) {
      EXPECT_EQ(r.cx, c.cx) << c.x << " " << c.vz;
      EXPECT_EQ(r.cy, 100);
    }
  }
}

// ---- firing -----------------------------------------------------------------------

TEST_F(Firing, PowerFollowsTheChargeButTheLazersIsFixed) {
  struct Case {
    int weapon;
    int32_t charge, power;
  };
  // The charge is divided by 16 before the weapon's factor applies: 848 / 16 = 53 and 53 * 50 =
  // 2650 for the rocket, 400 / 16 = 25 and 25 * 25 = 625 for the grenade. A charge of 15 is
  // therefore worth nothing, not 46.
  const Case cases[] = {{Weapon::Rocket, 848, 2650}, {Weapon::Rocket, 15, 0}, {Weapon::Grenade, 400, 625},
                        {Weapon::Lazer, 0, 2500},    {Weapon::Lazer, 848, 2500}};
  for (const Case& c : cases) {
    BattleState.currentWeapon = c.weapon;
    BattleState.shotCharge = c.charge;
    EXPECT_EQ(LaunchPower(), c.power) << c.weapon << " " << c.charge;
  }
}

TEST_F(Firing, AShotLeavesFortyUnitsAboveTheFeetAlongTheAim) {
  Soldier& s = PutSoldier(0, 200, 200);
  s.aimHeading = 32;
  s.aimElevation = 16;
  BattleState.currentWeapon = Weapon::Rocket;
  BattleState.ammo[Team::Red][Weapon::Rocket] = 9999;
  BattleState.shotCharge = 848;
  BattleState.charging = 1;
  FireShot();
  Point3 v{};
  RotateVector({2650, 0, 0}, &v, 0, 16, 32);
  const Projectile& p = BattleState.projectiles[0];
  EXPECT_EQ(p.z, (kGround + 40) * 256);
  EXPECT_EQ(p.vx, v.x * 256);
  EXPECT_EQ(p.vy, v.y * 256);
  // The vertical speed loses its low five bits before it is scaled by 256, and is then halved.
  // Another order of these steps would keep bits that the game drops.
  EXPECT_EQ(p.vz, ((v.z >> 5) * 256) >> 1);
  EXPECT_EQ(BattleState.ammo[Team::Red][Weapon::Rocket], 9998);
  EXPECT_EQ(BattleState.shotInFlight, 1);
  EXPECT_EQ(BattleState.shotCharge, 0);
  EXPECT_EQ(BattleState.charging, 0);
  EXPECT_EQ(BattleState.fireHeld, -1);
}

TEST_F(Firing, TheZapperFansFiveShotsForOneUnit) {
  Soldier& s = PutSoldier(0, 200, 200, Team::Blue);
  s.aimHeading = 3;
  s.aimElevation = 20;
  BattleState.currentWeapon = Weapon::Zapper;
  BattleState.ammo[Team::Blue][Weapon::Zapper] = 2;
  BattleState.shotCharge = 500;
  FireShot();
  // The fan is the aim, then 10 to either side, then 5 to either side, in slot order. Headings
  // wrap at 256: 3 - 10 gives 249 and 3 - 5 gives 254.
  const int32_t headings[] = {3, 13, 249, 8, 254};
  for (int i = 0; i < 5; ++i) {
    Point3 v{};
    RotateVector({1937, 0, 0}, &v, 0, 20, headings[i]);  // (31 * 20 * 50) / 16
    EXPECT_EQ(BattleState.projectiles[i].vx, v.x * 256) << i;
    EXPECT_EQ(BattleState.projectiles[i].vy, v.y * 256) << i;
  }
  EXPECT_EQ(BattleState.projectiles[5].active, 0);
  EXPECT_EQ(BattleState.ammo[Team::Blue][Weapon::Zapper], 1);
}

TEST_F(Firing, TheLockTargetIsTheNearestHeadingWithinFourUnits) {
  Soldier& shooter = PutSoldier(0, 200, 200);
  PutSoldier(1, 300, 200, Team::Blue);   // heading 0
  PutSoldier(2, 300, 200, Team::Blue);   // the same: the lower slot wins
  PutSoldier(3, 200, 300, Team::Blue);   // heading 64
  struct Case {
    int32_t aim, target;
  };
  // The limit of four units is inclusive and holds across the wrap: 252 is four away from heading
  // 0, while 5 is one too many.
  const Case cases[] = {{0, 1}, {4, 1}, {252, 1}, {5, -1}, {60, 3}, {64, 3}, {128, -1}};
  for (const Case& c : cases) {
    shooter.aimHeading = c.aim;
    EXPECT_EQ(FindLockTarget(0), c.target) << c.aim;
  }
  BattleState.soldiers[1].alive = 0;
  shooter.aimHeading = 0;
  EXPECT_EQ(FindLockTarget(0), 2);  // the dead are passed over
  BattleState.soldiers[2].alive = 0;
  EXPECT_EQ(FindLockTarget(0), -1);  // the nearest, soldier 3, lies 64 off
}

}  // namespace
