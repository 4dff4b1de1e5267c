// The lock-on weapon is never aimed by hand: on release the shooter is turned
// straight at the locked soldier, given a random elevation, and the power
// whose traced trajectory lands nearest the target is chosen. The heading
// between two soldiers serves the lock-on search and the computer as well.
#pragma once

#include <cstdint>

// No power kept the traced shot on the map.
constexpr int32_t kNoLockOnDistance = 99999;
constexpr int32_t kLockOnPowers = 59;  // powers 1 ... 59 are traced

// The heading (0 ... 255) from soldier `from` to soldier `to`: the angle of
// the line between them, truncated toward zero, its low 8 bits.
int32_t HeadingTo(int32_t from, int32_t to);

// Aims the current soldier at BattleState.lockedSoldier: planned heading
// toward it, planned elevation 10 ... 34 (one random draw), the power of
// FindLockOnPower, the charge that fires it, and the soldier's aim.
void AimLockOn();
// Traces powers 1 ... 59 and keeps the first with the smallest miss as
// plannedPower (left as it was when every trace leaves the map). Returns that
// miss in cells, kNoLockOnDistance when there was none.
int32_t FindLockOnPower(int32_t target);
// The miss in cells (Manhattan) of the current weapon fired at `power` with
// the planned heading and elevation; -1 when the trace leaves the map.
int32_t LockOnMiss(int32_t power, int32_t target);

// Where a trace from (x, y, z) with velocity (vx, vy, vz) comes down, moving
// (vx, vy, vz) * dt a step and losing 2 of vz a step: world units across,
// height units up, in double precision, without wind.
struct TraceResult {
  int32_t onMap;   // 0: the trace left the map
  int32_t cx, cy;  // the landing cell
};
TraceResult TraceShot(double x, double y, double z, double vx, double vy, double vz, double dt);
