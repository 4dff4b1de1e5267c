// The large buffers the game reserves once at start-up and gives back at the
// end: nothing else allocates while the game runs.
#pragma once

// Reserves every buffer in the game's order; a reservation that fails
// leaves its pointer empty and sets LowMemory, and the rest are still tried.
void ReserveBuffers();
// Releases every buffer that was reserved (and empties its pointer).
void ReleaseBuffers();

// Tests only: the reservation of the pointer at this address fails, as if
// memory had run out just there. Empty in the game.
extern const void* failReservationOf;
