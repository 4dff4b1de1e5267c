#include "core/random.h"

namespace {
uint32_t gRandomState = 1;
}

void SeedRandom(uint32_t seed) { gRandomState = seed; }

// A linear congruential generator; the upper bits are the good ones.
int NextRandom() {
  gRandomState = gRandomState * 1103515245u + 12345u;
  return static_cast<int>((gRandomState >> 16) & 0x7FFF);
}

uint32_t RandomState() { return gRandomState; }
