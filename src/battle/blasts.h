// What a landing shell does: it hurts every living soldier within its reach,
// less with distance, and digs and scorches a crater with its weapon's masks.
// Beams hurt soldiers near their moving front instead. Soldiers whose ground
// is dug away fall, and one standing in the sea drowns.
#pragma once

#include <cstdint>

struct Soldier;

// The health a blast of `damage` reaching `radius` cells takes at Manhattan
// distance `distance`: damage - damage * distance / radius, 0 beyond reach.
int32_t LossAtDistance(int32_t damage, int32_t radius, int32_t distance);

// The blast of the projectile in `slot` on map cell (cx, cy): shells (kinds
// 0, 3, 4) hurt (BlastDamage) and, outside trial shots, dig their crater and
// set viewDirty; teleports and beams do nothing here.
void Blast(int32_t cx, int32_t cy, int32_t slot);
// Hurts every living soldier within the slot's weapon's reach of the corner
// of cell (cx, cy), the shooter too, in slot order.
void BlastDamage(int32_t slot, int32_t cx, int32_t cy);
// Hurts every living soldier but the current one whose point 40 height units
// above its feet the beam's origin passes within 20 units of, and within reach.
void BeamDamage(int32_t slot);
// Cuts a maskW x maskH crater centred on cell (cx, cy) into HeightMap and
// darkens ColourMap by the burn mask; the mask index counts every cell of the
// square, on the map or not, so a crater at the edge is simply cut off.
void CutCrater(const uint8_t* holeMask, const uint8_t* burnMask, int32_t maskW, int32_t maskH, int32_t cx,
               int32_t cy);
// Takes `loss` health: a loss above 10 plays a pain sound, health below 0
// kills at once with a scream (no sounds, and no random draws, in trial shots).
void HurtSoldier(Soldier* soldier, int32_t loss);
// Drops soldier slot `s` onto the ground left under it (falls of more than 50
// height units hurt), drowns it at height 0, and marks it dead at 0 health.
void SettleSoldier(int32_t s);
