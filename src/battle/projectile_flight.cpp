/*
 * Keeps projectiles in the fixed slots of BattleState and moves them tick by tick in integer steps
 * of 1/256 unit, so shifting x or y right by 16 gives a map cell. SpawnProjectile fills a slot;
 * FlyProjectiles then ages a beam, moves a shell through FlyShell or animates its blast until the
 * slot is freed. TickBeams does the beams' tracing and damage and relies on FlyProjectiles for
 * their ageing.
 */
#include "battle/projectile_flight.h"

#include <cstdlib>

#include "battle/battle_state.h"
#include "battle/blasts.h"
#include "battle/weapon_catalogue.h"
#include "core/random.h"
#include "core/settings.h"
#include "sound/sound.h"
#include "terrain/angle_tables.h"
#include "terrain/terrain_maps.h"

namespace {
constexpr int32_t kBeamCeiling = 1024 * 256;  // beams are traced below 1024 height units
constexpr int32_t kLongBeamSegments = 20;
constexpr int32_t kShortBeamSegments = 5;

BeamSegmentHandler gBeamSegmentHandler = nullptr;

bool IsBeam(int32_t kind) { return kind == WeaponKind::LongBeam || kind == WeaponKind::ShortBeam; }

void Free(Projectile& p) { p.active = 0; }

void PlayUnlessTrial(int32_t slot) {
  if (!BattleState.simulating) PlaySoundEffect(slot);
}

void AgeBeam(Projectile& p, int32_t life) {
  p.age += 1;
  if (p.age > life) Free(p);
}

// Each of the 16 frames lasts blastFrameDelay + 1 ticks, so a delay of 2 holds the slot for 48
// ticks.
void AnimateBlast(Projectile& p) {
  p.blastTicks += 1;
  if (p.blastTicks <= p.weapon->blastFrameDelay) return;
  p.blastTicks = 0;
  p.blastFrame += 1;
  if (p.blastFrame > kLastBlastFrame) Free(p);
}

void StartBlast(Projectile& p) {
  p.blastFrame = 0;
  p.blastTicks = 0;
  p.exploding = 1;
}

// The move, drift, map test, gravity, apex burst and impact of one shell.
void FlyShell(int32_t slot) {
  Projectile& p = BattleState.projectiles[slot];
  const WeaponDef& w = *p.weapon;
  p.x += p.vx;
  p.y += p.vy;
  p.z += p.vz;
  // The drift shifts the position and not the velocity, so it does not build up. The lock-on shot
  // is exempt because its power was chosen by a trace without wind.
  if (GameSettings.windOn == 1 && w.kind != WeaponKind::LockOn) {
    p.x += BattleState.windDriftX;
    p.y += BattleState.windDriftY;
  }
  const int32_t cx = p.x >> 16, cy = p.y >> 16;
  // This must come before the height lookup, since cx and cy index HeightMap.
  if (cx < 0 || cx >= kMapSize || cy < 0 || cy >= kMapSize) {
    Free(p);
    return;
  }
  p.vz -= kGravity;
  // vz turns negative just past the apex: a lift of 40 starts at 5120 and drops below zero on the
  // 21st tick.
  if (p.vz < 0 && w.burstAtApex == 1) {
    StartBlast(p);
    PlayUnlessTrial(w.impactSound);
    if (w.childMode == 1) LaunchChildren(slot);
    return;
  }
  const int32_t cell = cx + kMapSize * cy;
  const int32_t ground = HeightMap[cell];
  if ((p.z >> 8) >= ground) return;
  StartBlast(p);
  p.z = (ground + w.blastLift) * 256;
  if (BattleState.simulating) Free(p);
  Blast(cx, cy, slot);
  PlayUnlessTrial(w.impactSound);
  // Blast may have changed the ground, so the height is read again instead of using the earlier
  // value.
  if (w.childMode == 1 && HeightMap[cell] > 0) LaunchChildren(slot);
}
}  // namespace

void SpawnProjectile(int32_t x, int32_t y, int32_t z, int32_t vx, int32_t vy, int32_t lift, const WeaponDef* weapon) {
  for (Projectile& p : BattleState.projectiles) {
    if (p.active) continue;
    p.active = 1;
    p.x = x * 256;
    p.y = y * 256;
    p.z = z * 256;
    p.vx = vx * 256;
    p.vy = vy * 256;
    p.vz = (lift * 256) >> 1;
    p.weapon = weapon;
    p.exploding = 0;
    p.blastFrame = 0;
    p.age = 0;
    PlayUnlessTrial(weapon->launchSound);
    return;
  }
}

void FlyProjectiles() {
  for (int32_t slot = 0; slot < kProjectileSlots; ++slot) {
    Projectile& p = BattleState.projectiles[slot];
    if (p.active != 1) continue;
    const int32_t kind = p.weapon->kind;
    if (kind == WeaponKind::LongBeam) {
      AgeBeam(p, kLongBeamLife);
    } else if (kind == WeaponKind::ShortBeam) {
      AgeBeam(p, kShortBeamLife);
    } else {
      // Steering comes before the move, so the new course already counts in this tick.
      if (kind == WeaponKind::Homing && p.vz < 0 && !p.exploding) SteerHoming(slot);
      if (p.exploding) {
        AnimateBlast(p);
      } else {
        FlyShell(slot);
      }
    }
  }
}

void SteerHoming(int32_t slot) {
  Projectile& p = BattleState.projectiles[slot];
  const int32_t px = p.x >> 8, py = p.y >> 8;
  const Soldier* target = nullptr;
  int32_t nearest = 0;
  for (int32_t s = 0; s < BattleState.soldierCount; ++s) {
    const Soldier& soldier = BattleState.soldiers[s];
    // Every living soldier is a candidate, the one who fired included.
    if (!soldier.alive) continue;
    const int32_t d = std::abs(px - soldier.x) + std::abs(py - soldier.y);
    if (!target || d < nearest) {
      target = &soldier;
      nearest = d;
    }
  }
  if (!target) return;
  // The fall is foreseen with a pull of 1 a tick, not gravity's 256, so the
  // count overestimates the ticks left and the aim sharpens as it drops.
  int32_t ticks = 1, z = p.z + p.vz, fall = p.vz - 1;
  while ((z >> 8) > target->z) {
    z += fall;
    fall -= 1;
    ticks += 1;
  }
  // ticks is at least 1, so the division is defined. A shell 100 height units above its target
  // with vz -2560 counts 10 ticks; a gap of 2000 world units then gives 51200, or 200 a tick.
  p.vx = ((target->x - px) * 256) / ticks;
  p.vy = ((target->y - py) * 256) / ticks;
}

void LaunchChildren(int32_t slot) {
  // Taken before the first spawn: in a trial the parent's slot is already
  // free, and its first child may take it over.
  const Projectile parent = BattleState.projectiles[slot];
  const WeaponDef& w = *parent.weapon;
  const int32_t start = NextRandom() & 255;
  for (int32_t k = 0; k < w.childCount; ++k) {
    int32_t vx = parent.vx >> 8, vy = parent.vy >> 8;
    if (w.childCount != 1) {
      // Three children get the offsets 0, 85 and 170 from start, and the mask wraps the sum back
      // into the tables.
      const int32_t a = (start + (k * 256) / w.childCount) & 255;
      vx = (w.childSpeed * CosTable[a]) >> 10;
      vy = (w.childSpeed * SinTable[a]) >> 10;
    }
    SpawnProjectile(parent.x >> 8, parent.y >> 8, parent.z >> 8, vx, vy, w.childLift, w.childWeapon);
  }
}

void SetBeamSegmentHandler(BeamSegmentHandler handler) { gBeamSegmentHandler = handler; }

void BeamTick(int32_t slot) {
  Projectile& p = BattleState.projectiles[slot];
  const int32_t length = p.weapon->kind == WeaponKind::ShortBeam ? kShortBeamSegments : kLongBeamSegments;
  int32_t px = p.x, py = p.y, pz = p.z;
  int32_t segment = 0;
  // Starting the count at length - age leaves room for age + 1 segments: at age 1 the long beam
  // starts at 19 and stops after two. Once age reaches length, the origin itself moves on instead.
  if (p.age < length) {
    segment = length - p.age;
  } else {
    p.x += p.vx;
    p.y += p.vy;
    p.z += p.vz;
  }
  BeamDamage(slot);
  while (pz < kBeamCeiling) {
    const int32_t cx = px >> 16, cy = py >> 16;
    if (cx < 0 || cx >= kMapSize || cy < 0 || cy >= kMapSize) break;
    if (HeightMap[cx + kMapSize * cy] > (pz >> 8)) break;
    if (!BattleState.simulating) {
      if (gBeamSegmentHandler) gBeamSegmentHandler(slot, px, py, pz, px + p.vx, py + p.vy, pz + p.vz);
      px += p.vx;
      py += p.vy;
      pz += p.vz;
    }
    segment += 1;
    if (segment > length) break;
  }
  // Early in its growth a beam starts with a count of 2 or more and so survives being blocked. The
  // age set here takes effect in the next AgeBeam, which frees the slot.
  if (segment < 2) p.age = kBeamOverAge;
}

void TickBeams() {
  for (int32_t slot = 0; slot < kProjectileSlots; ++slot) {
    const Projectile& p = BattleState.projectiles[slot];
    if (p.active == 1 && IsBeam(p.weapon->kind)) BeamTick(slot);
  }
}
