// A battle on the build's own archives (Graph/ in the folder above this
// program's), for the benchmarks that need the real maps, weapons and
// pictures.
#pragma once

#include <cstdint>

// The archives, the game's buffers, tables, weapons, pictures and fonts (set
// up again whenever another benchmark has replaced or released the buffers),
// then map `map` built as a battle builds it from random seed 1 with
// `teamSize` soldiers a team, the wind on at angle 40, strength 10, Red's
// first soldier to play and nothing in flight. false when the archives are
// missing or the map does not build.
bool BuildRealBattlefield(int32_t map, int32_t teamSize);
