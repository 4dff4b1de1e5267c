/*
 * Rebuilds both teams from a fixed table of names, with Red in the first slots and Blue after it.
 * SetUpTeams wipes the whole soldier table, so start positions have to be set afterwards.
 */
#include "battle/team_setup.h"

#include <cstring>

#include "battle/battle_state.h"

namespace {
// A name may have at most 11 characters, because it is copied with its NUL into 12 bytes.
const char* const kNames[kTeamCount][kMaxTeamSize] = {
    {"Sgt Stryker", "Sgt Taylor", "Cpt Reimer", "Cpt Gordon", "Lt York"},
    {"Sgt Wood", "Sgt Miles", "Cpt Moore", "Cpt Barrett", "Lt Brown"},
};
}  // namespace

const char* SoldierName(int32_t team, int32_t position) {
  if (team < 0 || team >= kTeamCount || position < 0 || position >= kMaxTeamSize) return nullptr;
  return kNames[team][position];
}

void SetUpTeams(int32_t, int32_t n) {
  // The settings keep the team size in 1 ... 5; the table holds no more.
  if (n < 0) n = 0;
  if (n > kMaxTeamSize) n = kMaxTeamSize;
  BattleState.lastSoldier[Team::Red] = -1;
  BattleState.lastSoldier[Team::Blue] = -1;
  std::memset(BattleState.soldiers, 0, sizeof BattleState.soldiers);
  BattleState.soldierCount = 2 * n;
  for (int32_t i = 0; i < 2 * n; ++i) {
    Soldier& s = BattleState.soldiers[i];
    s.team = i < n ? Team::Red : Team::Blue;
    // With n = 3, slot 4 is Blue's position 1.
    const char* name = SoldierName(s.team, i < n ? i : i - n);
    std::memcpy(s.name, name, std::strlen(name) + 1);  // every name fits with its NUL
    s.alive = 1;
    s.health = 100;
  }
}
