// Reserving the game's long-lived buffers, with a way for tests to make one
// reservation fail as if memory had run out just there.
#pragma once

#include <cstddef>

// Tests only: the reservation for the pointer at this address fails. Empty in
// the game.
extern const void* failReservationOf;

// `bytes` zeroed bytes for the pointer at `slot`; nullptr when memory is out
// or when `slot` is failReservationOf. Give it back with std::free.
void* ReserveZeroed(const void* slot, size_t bytes);
