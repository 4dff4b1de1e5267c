/*
 * Holds the one global battle record and the rules that read or set it directly. Wind is drawn at
 * random and then turned into a per-tick drift, the living soldiers decide the outcome, and the
 * ground query takes the highest of nearby map cells. Everything works on BattleState in place, so
 * callers share its state and nothing is passed between calls.
 */
#include "battle/battle_state.h"

#include "core/random.h"
#include "terrain/angle_tables.h"
#include "terrain/terrain_maps.h"

BattleStateRecord BattleState;

void SetBattleDefaults() {
  BattleState.money[Team::Red] = kStartMoney;
  BattleState.money[Team::Blue] = kStartMoney;
  BattleState.currentTeam = Team::Red;
}

namespace {
// Drift along one axis: low 8 bits cleared, so negative drifts round down.
int32_t WindDrift(int32_t strength, int32_t tableValue) {
  // The product is taken in 64 bits before the shift. With strength 10 and a table value of 100 it
  // is 35000, then 8750, and clearing the low bits gives 8704; the negative case gives -8960.
  return static_cast<int32_t>((int64_t{strength} * tableValue * 35 >> 2) & ~int64_t{255});
}
}  // namespace

void NewWind() {
  // The angle is drawn before the strength; swapping the draws would give a different wind from
  // the same generator state.
  const int32_t angle = NextRandom() & 255;
  const int32_t strength = NextRandom() % 15 + 4;
  SetWind(angle, strength);
}

void SetWind(int32_t angle, int32_t strength) {
  BattleState.windAngle = angle & 255;
  BattleState.windStrength = strength;
  BattleState.windDriftX = WindDrift(strength, CosTable[angle & 255]);
  BattleState.windDriftY = WindDrift(strength, SinTable[angle & 255]);
}

int TeamWiped(int32_t team) {
  for (int i = 0; i < BattleState.soldierCount && i < kSoldierSlots; ++i) {
    const Soldier& s = BattleState.soldiers[i];
    if (s.team == team && s.alive == 1) return 0;
  }
  return 1;
}

BattleOutcome OutcomeOfTeams() {
  const int redWiped = TeamWiped(Team::Red), blueWiped = TeamWiped(Team::Blue);
  // An empty soldier table counts both teams as wiped and so ends as a Draw.
  if (!redWiped && !blueWiped) return BattleOutcome::Playing;
  if (redWiped && blueWiped) return BattleOutcome::Draw;
  const int32_t winners = redWiped ? Team::Blue : Team::Red;
  for (int i = 0; i < BattleState.soldierCount && i < kSoldierSlots; ++i) {
    const Soldier& s = BattleState.soldiers[i];
    if (s.team == winners && s.alive == 1) {
      BattleState.currentSoldier = i;
      break;
    }
  }
  return BattleOutcome::Victory;
}

int32_t GroundUnder(int32_t x, int32_t y) {
  // World units are 256 to a cell, so x = 1000 falls in column 3 and the scan covers columns 0 to
  // 6.
  const int32_t cx = x >> 8, cy = y >> 8;
  int32_t best = -1;
  for (int32_t j = cy - 3; j <= cy + 3; ++j) {
    if (j < 0 || j >= kMapSize) continue;
    for (int32_t i = cx - 3; i <= cx + 3; ++i) {
      if (i < 0 || i >= kMapSize) continue;
      const int32_t h = HeightMap[i + kMapSize * j];
      if (h > best) best = h;
    }
  }
  return best;
}

int AnyProjectileFlying() {
  for (const Projectile& p : BattleState.projectiles) {
    if (p.active == 1) return 1;
  }
  return 0;
}

void ClearProjectiles() {
  for (Projectile& p : BattleState.projectiles) p = Projectile{};
}
