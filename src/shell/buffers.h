// The large buffers the game reserves once at start-up and gives back at the
// end: nothing else allocates while the game runs.
#pragma once

// Reserves every buffer in the game's order; a reservation that fails
// leaves its pointer empty and sets LowMemory, and the rest are still tried.
void ReserveBuffers();
// Releases every buffer that was reserved (and empties its pointer).
void ReleaseBuffers();

