// Launching the current soldier's shot, and the lock-on weapon's choice of
// target.
#pragma once

#include <cstdint>

constexpr int32_t kFullCharge = 848;
constexpr int32_t kLockOnCone = 5;  // a soldier fewer than 5 heading units off the aim is locked

// The launch power of the current weapon at the current charge:
// ((shotCharge >> 4) * launchSpeed * 50) / 16, and launchSpeed * 50 for the
// Lazer, however short the charge.
int32_t LaunchPower();

// Fires the current weapon from the current soldier along its aim, 40 height
// units above its feet (the Zapper adds four shots at headings +10, -10, +5,
// -5), spends one unit of the team's ammunition and puts the shot in flight.
void FireShot();

// The living soldier (other than `shooter`, any team) nearest in heading to
// the shooter's aim, if it lies fewer than 5 heading units off; -1 otherwise.
// The lower slot wins a tie.
int32_t FindLockTarget(int32_t shooter);
