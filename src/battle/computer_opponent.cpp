/*
 * Picks the computer's shot by brute force, flying real projectiles through the live BattleState.
 * PlanComputerShot runs FindBestShot, which marks the headings worth trying, then fires a trial
 * for each allowed mix of weapon, heading, elevation and power, scores the soldiers left and
 * restores them before the next. BeginTrials has to come before the first trial and EndTrials
 * after the last, since both work on one shared backup. The choice is left in currentWeapon and
 * the planned aim.
 */
#include "battle/computer_opponent.h"

#include <cstring>
#include <iterator>

#include "battle/battle_state.h"
#include "battle/lock_on_aim.h"
#include "battle/projectile_flight.h"
#include "battle/weapon_catalogue.h"
#include "core/random.h"
#include "sound/sound.h"
#include "terrain/angle_tables.h"

namespace {
constexpr int32_t kDeathCost = 50;
constexpr int32_t kLaunchLift = 40;
constexpr int32_t kZapperFan[] = {10, -10, 5, -5};
constexpr int32_t kMaxTrialTicks = 1000000;  // a shell always lands or leaves; this only guards

// The projectile table as the search found it: trials leave their last
// positions in the slots they freed, and the search gives them back.
Projectile gProjectileBackup[kProjectileSlots];

// Straight-line weapons are tried once a heading, at elevation 0 and power 5.
bool TriedOnce(int32_t w) {
  return w == Weapon::ShotGun || w == Weapon::Suicide || w == Weapon::Lazer || w == Weapon::IrLocker;
}
bool NeverTried(int32_t w) { return w == Weapon::Teleport || w == Weapon::IrLocker; }

// The error added is a random number modulo the spread, less the shift: 16 and 8 give -8 ... +7. A
// spread of 0 skips the draw, and with it a modulo by zero.
struct LevelError {
  int32_t headingSpread, headingShift, powerSpread, powerShift;
};
const LevelError kLevelErrors[] = {{16, 8, 6, 3}, {8, 4, 4, 2}, {0, 0, 0, 0}};

void LaunchTrial(const Soldier& s, int32_t speed, int32_t elevation, int32_t heading, const WeaponDef* w) {
  Point3 v{};
  // The mask wraps headings the Zapper's fan pushes out of range: 250 + 10 becomes 4.
  RotateVector({speed, 0, 0}, &v, 0, elevation, heading & 255);
  SpawnProjectile(s.x, s.y, s.z + kLaunchLift, v.x, v.y, v.z >> 5, w);
}

// The candidate headings: one either side of each living enemy's.
void MarkCandidates(bool candidates[256]) {
  const BattleStateRecord& b = BattleState;
  std::memset(candidates, 0, 256 * sizeof(bool));
  for (int32_t i = 0; i < b.soldierCount; ++i) {
    const Soldier& s = b.soldiers[i];
    if (s.alive != 1 || s.team == b.currentTeam) continue;
    const int32_t a = HeadingTo(b.currentSoldier, i);
    // Flags rather than a list, so a heading shared by two enemies is tried once. The mask wraps
    // at north: 0 marks 255, 0 and 1.
    for (int32_t d = -1; d <= 1; ++d) candidates[(a + d) & 255] = true;
  }
}

// Killing an enemy with 30 health gains 80, its health plus the death cost, while taking 30 from a
// healthier one gains 30. Losses on the own side count against the shot equally.
int32_t Score() {
  const Strengths s = TeamStrength();
  return BattleState.currentTeam == Team::Red ? s.red - s.blue : s.blue - s.red;
}
}  // namespace

void BeginTrials() {
  BattleState.simulating = 1;
  std::memcpy(BattleState.soldierBackup, BattleState.soldiers, sizeof BattleState.soldiers);
  std::memcpy(gProjectileBackup, BattleState.projectiles, sizeof gProjectileBackup);
}

void UndoTrial() { std::memcpy(BattleState.soldiers, BattleState.soldierBackup, sizeof BattleState.soldiers); }

void EndTrials() {
  UndoTrial();
  std::memcpy(BattleState.projectiles, gProjectileBackup, sizeof gProjectileBackup);
  BattleState.simulating = 0;
}

Strengths TeamStrength() {
  Strengths result{0, 0};
  for (int32_t i = 0; i < BattleState.soldierCount; ++i) {
    const Soldier& s = BattleState.soldiers[i];
    if (!s.alive) continue;
    (s.team == Team::Red ? result.red : result.blue) += s.health + kDeathCost;
  }
  return result;
}

void FireTrialShot(int32_t weapon, int32_t heading, int32_t elevation, int32_t power) {
  const WeaponDef* w = &WeaponCatalogue[weapon];
  const Soldier& s = BattleState.soldiers[BattleState.currentSoldier];
  // Matches LaunchPower for a charge of power * 16; a long beam ignores power.
  const int32_t speed = w->kind == WeaponKind::LongBeam ? w->launchSpeed * 50 : (power * w->launchSpeed * 50) >> 4;
  LaunchTrial(s, speed, elevation, heading, w);
  if (w->childMode == 2) {
    for (int32_t offset : kZapperFan) LaunchTrial(s, speed, elevation, heading + offset, w);
  }
  for (int32_t tick = 0; AnyProjectileFlying() && tick < kMaxTrialTicks; ++tick) {
    FlyProjectiles();
    TickBeams();
  }
}

SearchReport FindBestShot() {
  BattleStateRecord& b = BattleState;
  int32_t trials = 0;
  bool candidates[256];
  MarkCandidates(candidates);
  BeginTrials();
  int32_t best = kNoScore, bestWeapon = 0, bestHeading = 0, bestElevation = 0, bestPower = 0;
  for (int32_t w = 0; w < kWeaponCount; ++w) {
    if (b.ammo[b.currentTeam][w] < 1 || NeverTried(w)) continue;
    for (int32_t k = 0; k < 256; ++k) {
      if (!candidates[k]) continue;
      for (int32_t e : kTrialElevations) {
        UpdateSound();
        for (int32_t q : kTrialPowers) {
          if (TriedOnce(w) && (e != 0 || q != 5)) continue;
          FireTrialShot(w, k, e, q);
          ++trials;
          // Must be read before UndoTrial brings the hurt soldiers back.
          const int32_t score = Score();
          if (score > best) {
            best = score;
            bestWeapon = w;
            bestHeading = k;
            bestElevation = e;
            bestPower = q;
          }
          UndoTrial();
        }
      }
    }
  }
  // These fields survive EndTrials, which restores just the two tables. With no trial fired they
  // are all 0.
  b.currentWeapon = bestWeapon;
  b.plannedHeading = bestHeading;
  b.plannedElevation = bestElevation;
  b.plannedPower = bestPower;
  EndTrials();
  return {best, trials};
}

SearchReport PlanComputerShot(int32_t level) {
  BattleStateRecord& b = BattleState;
  SearchReport report{kNoScore, 0};
  if (level >= 0 && level < static_cast<int32_t>(std::size(kLevelErrors))) {
    report = FindBestShot();
    const LevelError& e = kLevelErrors[level];
    if (e.headingSpread) b.plannedHeading = (b.plannedHeading + NextRandom() % e.headingSpread - e.headingShift) & 255;
    if (e.powerSpread) b.plannedPower += NextRandom() % e.powerSpread - e.powerShift;
  }
  // Tried powers of 5 ... 55 stay within 2 ... 57 after the error, so the limits matter when no
  // trial was fired or when an unknown level keeps an earlier plan.
  if (b.plannedPower < 1) b.plannedPower = 1;
  if (b.plannedPower > kHighestPlannedPower) b.plannedPower = kHighestPlannedPower;
  return report;
}
