// Everything that flies: once a tick every shell moves by its velocity, the
// wind drifts it, gravity pulls it, and it bursts at its apex, lands or
// leaves the map. Beams are advanced by BeamTick. All of it also runs in the
// computer's trial shots (BattleState.simulating), silently and without
// changing the landscape.
#pragma once

#include <cstdint>

struct WeaponDef;

constexpr int32_t kGravity = 256;         // vz lost a tick, 1/256 height unit
constexpr int32_t kLastBlastFrame = 15;
constexpr int32_t kLongBeamLife = 100;    // ticks a Lazer beam lives
constexpr int32_t kShortBeamLife = 20;    // ticks a Shot gun beam lives
constexpr int32_t kBeamOverAge = 200;     // a blocked beam's age: freed on the next tick

// Puts a projectile of `weapon` into the lowest free slot: position x, y in
// world units and z in height units, velocity vx, vy in world units a tick,
// vertical velocity lift * 128. Plays its launch sound outside trial shots.
// With all 20 slots in use nothing happens.
void SpawnProjectile(int32_t x, int32_t y, int32_t z, int32_t vx, int32_t vy, int32_t lift, const WeaponDef* weapon);

// One tick of every active slot, in slot order: beams age, blasts animate,
// shells move, drift, fall, burst, land (Blast) and launch their children. A
// child spawned into a higher slot moves already in this pass.
void FlyProjectiles();

// Re-aims the falling homing shell in `slot` at the nearest living soldier
// (the lower slot on equal distance); keeps its course when none is alive.
void SteerHoming(int32_t slot);

// Spawns the slot's weapon's children where the projectile stands: one child
// keeps the parent's horizontal motion, several spread evenly around a random
// start direction (one random draw, also in trial shots).
void LaunchChildren(int32_t slot);

// Where a beam segment is handed for drawing: from and to in projectile
// units (1/65536 cell across, 1/256 height unit up).
using BeamSegmentHandler = void (*)(int32_t slot, int32_t fromX, int32_t fromY, int32_t fromZ, int32_t toX,
                                    int32_t toY, int32_t toZ);
// The drawing pass's handler for beam segments; nullptr (the start) draws none.
void SetBeamSegmentHandler(BeamSegmentHandler handler);

// One tick of the beam in `slot` (kind 2 or 5): it grows out of the gun one
// segment a tick, then streaks forward, hurting soldiers near its origin
// (BeamDamage); its segments are traced until the ground, the map's edge or
// 1024 height units stop them, and a beam blocked at its origin is ended.
void BeamTick(int32_t slot);
// BeamTick for every active beam slot, in slot order, as the drawing pass
// runs them each tick after FlyProjectiles.
void TickBeams();
