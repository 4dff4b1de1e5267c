// The game's one random generator: 15-bit values, the same on every platform
// so that a recording replays the same battle anywhere.
#pragma once

#include <cstdint>

void SeedRandom(uint32_t seed);
int NextRandom();  // 0 ... 32767
// The generator's 32-bit state: the seed, or what the last NextRandom left,
// the value the next NextRandom advances.
uint32_t RandomState();
