// Two equal teams with fixed names, rebuilt before every battle.
#pragma once

#include <cstdint>

constexpr int kMaxTeamSize = 5;

// The name of the soldier at `position` (0 first) of `team`; nullptr past
// the fifth.
const char* SoldierName(int32_t team, int32_t position);

// Clears all 11 soldier slots and fills the first 2n: n Red soldiers, then n
// Blue, each named, alive and at full health; no team has played yet. The map
// number is taken and not used.
void SetUpTeams(int32_t mapNumber, int32_t soldiersPerTeam);
