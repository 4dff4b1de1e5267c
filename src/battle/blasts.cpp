/*
 * Turns an impact or a beam's position into lost health and changed ground. Blast chooses by
 * weapon kind, BlastDamage and BeamDamage pick the soldiers in reach, and both pass a
 * distance-scaled loss to HurtSoldier. CutCrater edits the shared height and colour maps, after
 * which SettleSoldier brings a soldier down to the new ground. While BattleState.simulating is
 * set, soldiers still lose health but the ground, the sounds and the random draws made here are
 * left alone.
 */
#include "battle/blasts.h"

#include <cstdlib>

#include "battle/battle_state.h"
#include "battle/weapon_catalogue.h"
#include "core/random.h"
#include "sound/sound.h"
#include "terrain/terrain_maps.h"

namespace {
constexpr int32_t kPainSound = 13;    // 13 or 14
constexpr int32_t kScreamSound = 15;  // 15 or 16
constexpr int32_t kPainfulLoss = 10;  // losses above this hurt audibly
constexpr int32_t kSafeFall = 50;
constexpr int32_t kBeamTargetLift = 40;  // beams hit this far above a soldier's feet
constexpr int32_t kBeamReach = 20;

// Whole cells between a soldier and a world position, each axis truncated.
int32_t CellDistance(const Soldier& soldier, int32_t x, int32_t y) {
  // Each axis drops its fraction before the sum, so offsets of 300 and 200 world units count as 1
  // + 0 = 1 cell.
  return (std::abs(soldier.x - x) >> 8) + (std::abs(soldier.y - y) >> 8);
}

// Scales each RGB565 channel by brightness / 256. Even a mask value of 255 darkens a little: a
// full red of 31 becomes 30.
uint16_t Burn(uint16_t colour, uint32_t brightness) {
  const uint32_t r = ((colour >> 11) * brightness) >> 8;
  const uint32_t g = (((colour >> 5) & 63) * brightness) >> 8;
  const uint32_t b = ((colour & 31) * brightness) >> 8;
  return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}
}  // namespace

int32_t LossAtDistance(int32_t damage, int32_t radius, int32_t distance) {
  // The radius test also keeps the division below from dividing by zero. Damage 50 with radius 4
  // at distance 3 loses 50 - 37 = 13, and at distance 4 nothing.
  if (distance > radius || radius == 0) return 0;
  return damage - (damage * distance) / radius;
}

void Blast(int32_t cx, int32_t cy, int32_t slot) {
  const WeaponDef& w = *BattleState.projectiles[slot].weapon;
  if (w.kind != WeaponKind::Shell && w.kind != WeaponKind::Homing && w.kind != WeaponKind::LockOn) return;
  BlastDamage(slot, cx, cy);
  // Trials stop here because undoing one restores only soldiers; a crater cut during a trial would
  // stay in the maps.
  if (!w.holeMask || !w.burnMask || BattleState.simulating) return;
  viewDirty = 1;
  CutCrater(w.holeMask, w.burnMask, w.maskW, w.maskH, cx, cy);
}

void BlastDamage(int32_t slot, int32_t cx, int32_t cy) {
  const WeaponDef& w = *BattleState.projectiles[slot].weapon;
  const int32_t x = cx * kWorldUnitsPerCell, y = cy * kWorldUnitsPerCell;
  for (int32_t s = 0; s < BattleState.soldierCount; ++s) {
    Soldier& soldier = BattleState.soldiers[s];
    if (!soldier.alive) continue;
    const int32_t d = CellDistance(soldier, x, y);
    if (d <= w.blastRadius) HurtSoldier(&soldier, LossAtDistance(w.damage, w.blastRadius, d));
  }
}

void BeamDamage(int32_t slot) {
  const Projectile& beam = BattleState.projectiles[slot];
  const WeaponDef& w = *beam.weapon;
  // Projectile positions are 256 times finer than soldier positions, both across and up, so the
  // shift brings them to the same units.
  const int32_t x = beam.x >> 8, y = beam.y >> 8, z = beam.z >> 8;
  for (int32_t s = 0; s < BattleState.soldierCount; ++s) {
    Soldier& soldier = BattleState.soldiers[s];
    if (!soldier.alive || s == BattleState.currentSoldier) continue;
    const int32_t d = CellDistance(soldier, x, y);
    // Both tests must pass. The height test is strict: for feet at height 100 the beam must be
    // between 121 and 159.
    if (d <= w.blastRadius && std::abs(soldier.z + kBeamTargetLift - z) < kBeamReach) {
      HurtSoldier(&soldier, LossAtDistance(w.damage, w.blastRadius, d));
    }
  }
}

void CutCrater(const uint8_t* holeMask, const uint8_t* burnMask, int32_t maskW, int32_t maskH, int32_t cx,
               int32_t cy) {
  const int32_t x0 = cx - (maskW >> 1), y0 = cy - (maskH >> 1);
  int32_t m = 0;
  for (int32_t row = y0; row < y0 + maskH; ++row) {
    // The mask index advances on skipped cells too, which keeps the mask aligned with the map when
    // a crater overlaps the edge.
    for (int32_t col = x0; col < x0 + maskW; ++col, ++m) {
      if (col < 0 || col >= kMapSize || row < 0 || row >= kMapSize) continue;
      const int32_t cell = col + kMapSize * row;
      const int32_t dug = HeightMap[cell] - holeMask[m];
      // Heights are bytes, so digging below 0 is clamped; otherwise a shallow cell would wrap
      // round to a tall one.
      HeightMap[cell] = static_cast<uint8_t>(dug < 0 ? 0 : dug);
      ColourMap[cell] = Burn(ColourMap[cell], burnMask[m]);
    }
  }
}

void HurtSoldier(Soldier* soldier, int32_t loss) {
  soldier->health -= loss;
  if (loss > kPainfulLoss && !BattleState.simulating) PlaySoundEffect(kPainSound + NextRandom() % 2);
  // A soldier brought to exactly 0 is still marked alive here; SettleSoldier is what marks that
  // one dead.
  if (soldier->health < 0) {
    soldier->health = 0;
    soldier->alive = 0;
    if (!BattleState.simulating) PlaySoundEffect(kScreamSound + NextRandom() % 2);
  }
}

void SettleSoldier(int32_t s) {
  Soldier& soldier = BattleState.soldiers[s];
  const int32_t ground = GroundUnder(soldier.x, soldier.y);
  if (soldier.z > ground) {
    const int32_t fall = soldier.z - ground;
    if (fall > kSafeFall) {
      // Only the part of the fall beyond the limit costs health: a drop of 70 takes 20.
      soldier.health -= fall - kSafeFall;
      if (soldier.health < 0) soldier.health = 0;
    }
    soldier.z = ground;
  }
  // Tested after the drop, so a soldier who falls to height 0 drowns in the same call. The alive
  // flag comes last to catch falls, drowning and health already at 0.
  if (soldier.z == 0) soldier.health = 0;
  if (soldier.health == 0) soldier.alive = 0;
}
