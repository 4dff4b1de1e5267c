/*
 * Fires the current soldier's shot and finds a target for locking on. FireShot reads the aim and
 * the charged power, launches one projectile or a fan, then resets the firing state for the turn.
 * FindLockTarget changes nothing and only compares headings.
 */
#include "battle/firing.h"

#include <cstdlib>

#include "battle/battle_state.h"
#include "battle/lock_on_aim.h"
#include "battle/projectile_flight.h"
#include "battle/weapon_catalogue.h"
#include "terrain/angle_tables.h"

namespace {
constexpr int32_t kLaunchLift = 40;
// The Zapper's four extra shots, as heading offsets.
constexpr int32_t kZapperFan[] = {10, -10, 5, -5};

void Launch(const Soldier& s, int32_t power, int32_t heading, const WeaponDef* weapon) {
  Point3 v{};
  RotateVector({power, 0, 0}, &v, 0, s.aimElevation, heading & 255);
  SpawnProjectile(s.x, s.y, s.z + kLaunchLift, v.x, v.y, v.z >> 5, weapon);
}
}  // namespace

int32_t LaunchPower() {
  const WeaponDef& w = WeaponCatalogue[BattleState.currentWeapon];
  if (w.kind == WeaponKind::LongBeam) return w.launchSpeed * 50;
  // The charge counts in whole steps of 16, so under 16 gives no speed. A charge of 400 and a
  // launchSpeed of 2 give 25 * 2 * 50 / 16 = 156.
  return ((BattleState.shotCharge >> 4) * w.launchSpeed * 50) / 16;
}

void FireShot() {
  BattleStateRecord& b = BattleState;
  const Soldier& s = b.soldiers[b.currentSoldier];
  const WeaponDef* w = &WeaponCatalogue[b.currentWeapon];
  // Read before shotCharge is cleared below, and shared by all the shots of a fan.
  const int32_t power = LaunchPower();
  Launch(s, power, s.aimHeading, w);
  if (w->childMode == 2) {
    for (int32_t offset : kZapperFan) Launch(s, power, s.aimHeading + offset, w);
  }
  // A fan of five projectiles still uses one round.
  b.ammo[s.team][b.currentWeapon] -= 1;
  b.charging = 0;
  b.fireHeld = -1;
  b.shotCharge = 0;
  b.shotInFlight = 1;
}

int32_t FindLockTarget(int32_t shooter) {
  const BattleStateRecord& b = BattleState;
  int32_t best = -1, target = -1;
  for (int32_t i = 0; i < b.soldierCount; ++i) {
    // Teams are not compared, so a teammate can be the target too.
    if (!b.soldiers[i].alive || i == shooter) continue;
    int32_t diff = std::abs(HeadingTo(shooter, i) - b.soldiers[shooter].aimHeading);
    // Takes the shorter way round the circle: headings 250 and 5 differ by 245, which becomes 11.
    if (diff > 128) diff = 256 - diff;
    if (best == -1 || diff < best) {
      best = diff;
      target = i;
    }
  }
  return best != -1 && best < kLockOnCone ? target : -1;
}
