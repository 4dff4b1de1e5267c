/*
 * Hands out zeroed heap memory, refusing the one slot marked to fail.
 */
#include "core/reservation.h"

#include <cstdlib>

const void* failReservationOf = nullptr;

void* ReserveZeroed(const void* slot, size_t bytes) {
  if (slot == failReservationOf) return nullptr;
  return std::calloc(bytes, 1);
}
