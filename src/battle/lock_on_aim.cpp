/*
 * Turns the shooter toward a locked soldier and finds the launch power by trial. AimLockOn stores
 * the heading and a random elevation in BattleState, then FindLockOnPower has LockOnMiss trace
 * each power with TraceShot and keeps the one landing closest. The result ends up in the shot's
 * charge and the soldier's aim.
 */
#include "battle/lock_on_aim.h"

#include <cmath>
#include <cstdlib>

#include "battle/battle_state.h"
#include "battle/weapon_catalogue.h"
#include "core/random.h"
#include "terrain/angle_tables.h"
#include "terrain/terrain_maps.h"

namespace {
constexpr double kAngleUnitsPerRadian = 40.74366543152521;  // 128 / pi
constexpr int32_t kLowestLockOnElevation = 10;
constexpr int32_t kLockOnElevations = 25;  // 10 ... 34
constexpr double kTraceGravity = 2.0;
constexpr int32_t kLaunchLift = 40;  // shots leave 40 height units above the feet

bool CellOnMap(int32_t cx, int32_t cy) { return cx >= 0 && cx < kMapSize && cy >= 0 && cy < kMapSize; }
}  // namespace

int32_t HeadingTo(int32_t from, int32_t to) {
  const Soldier& a = BattleState.soldiers[from];
  const Soldier& b = BattleState.soldiers[to];
  const double dx = static_cast<double>(b.x - a.x), dy = static_cast<double>(b.y - a.y);
  // The mask turns negative angles into headings: dx 3 and dy -4 give -37.78, truncated to -37,
  // which becomes 219.
  return static_cast<int32_t>(std::atan2(dy, dx) * kAngleUnitsPerRadian) & 255;
}

void AimLockOn() {
  BattleStateRecord& b = BattleState;
  b.plannedHeading = HeadingTo(b.currentSoldier, b.lockedSoldier);
  b.plannedElevation = kLowestLockOnElevation + NextRandom() % kLockOnElevations;
  // Heading and elevation must already be set, because LockOnMiss reads them from BattleState for
  // every trace.
  FindLockOnPower(b.lockedSoldier);
  b.shotCharge = b.plannedPower * 16;
  Soldier& shooter = b.soldiers[b.currentSoldier];
  shooter.aimElevation = b.plannedElevation;
  shooter.aimHeading = b.plannedHeading;
}

int32_t FindLockOnPower(int32_t target) {
  int32_t best = kNoLockOnDistance, bestPower = 0;
  for (int32_t power = 1; power <= kLockOnPowers; ++power) {
    const int32_t miss = LockOnMiss(power, target);
    // The -1 of a trace that left the map has to be excluded first, or it would beat every real
    // distance.
    if (miss != -1 && miss < best) {
      best = miss;
      bestPower = power;
    }
  }
  if (bestPower) BattleState.plannedPower = bestPower;
  return best;
}

int32_t LockOnMiss(int32_t power, int32_t target) {
  const BattleStateRecord& b = BattleState;
  // Matches LaunchPower's ordinary formula at a charge of power * 16; power 8 with launchSpeed 3
  // gives 1200 / 16 = 75.
  const int32_t speed = power * WeaponCatalogue[b.currentWeapon].launchSpeed * 50 / 16;
  Point3 v{};
  RotateVector({speed, 0, 0}, &v, 0, b.plannedElevation, b.plannedHeading);
  const Soldier& shooter = b.soldiers[b.currentSoldier];
  const TraceResult landing =
      TraceShot(shooter.x, shooter.y, shooter.z + kLaunchLift, v.x, v.y, v.z >> 5, 1.0);
  if (!landing.onMap) return -1;
  const Soldier& aim = b.soldiers[target];
  return std::abs((aim.x >> 8) - landing.cx) + std::abs((aim.y >> 8) - landing.cy);
}

TraceResult TraceShot(double x, double y, double z, double vx, double vy, double vz, double dt) {
  // Without a forward step the trace would never come down.
  if (!(dt > 0)) return {0, 0, 0};
  const double sx = vx * dt, sy = vy * dt;
  for (;;) {
    x += sx;
    y += sy;
    z += vz * dt;
    const int32_t cx = static_cast<int32_t>(std::trunc(x)) >> 8;
    const int32_t cy = static_cast<int32_t>(std::trunc(y)) >> 8;
    if (!CellOnMap(cx, cy)) return {0, cx, cy};
    // Gravity acts on every step, so even a steep climb ends below the ground or off the map.
    vz -= kTraceGravity;
    if (std::trunc(z) < HeightMap[cx + kMapSize * cy]) return {1, cx, cy};
  }
}
