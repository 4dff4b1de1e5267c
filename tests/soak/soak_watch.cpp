/*
 * Checks the global battle record after a frame and describes the first thing found broken. Rules
 * that need only the present record are plain functions in kRules, run in order; the one about
 * dying soldiers needs the frame before, so BattleWatch keeps a flag for each soldier slot. Check
 * therefore belongs exactly once after each battle frame, and Forget between battles.
 */
#include "soak_watch.h"

#include <string>

#include "battle/weapon_catalogue.h"
#include "terrain/terrain_maps.h"

namespace {
using std::to_string;

// A rule over the whole record: "" when it holds, else what is wrong.
using Rule = std::string (*)(const BattleStateRecord&);

std::string SoldierCountRule(const BattleStateRecord& b) {
  const int32_t n = b.soldierCount;
  // Even, because the two teams are of equal size: 2, 4, 6, 8 or 10 pass.
  if (n >= 2 && n <= 10 && n % 2 == 0) return {};
  return "soldierCount " + to_string(n) + " is not an even 2 ... 10";
}

std::string CurrentSoldierRule(const BattleStateRecord& b) {
  if (b.currentSoldier >= 0 && b.currentSoldier < b.soldierCount) return {};
  return "currentSoldier " + to_string(b.currentSoldier) + " is not below soldierCount " + to_string(b.soldierCount);
}

// Between a turn's start and its shot the current soldier plays for the
// team whose turn it is.
std::string TurnTeamRule(const BattleStateRecord& b) {
  const bool turn = !b.shotInFlight && !b.turnOver && b.outcome == BattleOutcome::Playing;
  // An index outside the array is left to CurrentSoldierRule; here it must only not be read.
  if (!turn || b.currentSoldier < 0 || b.currentSoldier >= kSoldierSlots) return {};
  const int32_t team = b.soldiers[b.currentSoldier].team;
  if (team == b.currentTeam) return {};
  return "soldier " + to_string(b.currentSoldier) + " of team " + to_string(team) + " plays the turn of team " +
         to_string(b.currentTeam);
}

std::string AmmoRule(const BattleStateRecord& b) {
  for (int team = 0; team < kTeamCount; ++team) {
    for (int w = 0; w < kWeaponCount; ++w) {
      // Zero is a valid stock, a weapon used up; only a negative count is broken.
      if (b.ammo[team][w] >= 0) continue;
      return "team " + to_string(team) + " has " + to_string(b.ammo[team][w]) + " units of weapon " + to_string(w);
    }
  }
  return {};
}

std::string PositionRule(const BattleStateRecord& b) {
  // Bounded by the slots as well, so a wrong soldierCount cannot lead past the array. Dead
  // soldiers are checked too.
  for (int s = 0; s < b.soldierCount && s < kSoldierSlots; ++s) {
    const Soldier& soldier = b.soldiers[s];
    if (OnMap(soldier.x, soldier.y)) continue;
    return "soldier " + to_string(s) + " stands at (" + to_string(soldier.x) + ", " + to_string(soldier.y) +
           "), off the map";
  }
  return {};
}

std::string ProjectileRule(const BattleStateRecord& b) {
  for (int slot = 0; slot < kProjectileSlots; ++slot) {
    const Projectile& p = b.projectiles[slot];
    if (p.active != 0 && p.active != 1) {
      return "projectile slot " + to_string(slot) + " has active " + to_string(p.active);
    }
    // Only a flying projectile needs a known weapon; an idle slot may hold anything there.
    if (p.active == 1 && CatalogueIndex(p.weapon) == -1) {
      return "projectile slot " + to_string(slot) + " flies a weapon outside the catalogue";
    }
  }
  return {};
}

// The first broken rule is the one reported, so the count and index rules stand before those that
// build on them.
const Rule kRules[] = {SoldierCountRule, CurrentSoldierRule, TurnTeamRule, AmmoRule, PositionRule, ProjectileRule};
}  // namespace

std::string BattleWatch::Check() {
  const BattleStateRecord& b = BattleState;
  for (Rule rule : kRules) {
    if (std::string broken = rule(b); !broken.empty()) return broken;
  }
  for (int s = 0; s < kSoldierSlots; ++s) {
    const Soldier& soldier = b.soldiers[s];
    // Health 0 while alive is allowed for one frame. A soldier who reaches it in frame 200 is only
    // flagged; if he is still so after frame 201, that is reported.
    const bool dying = soldier.alive && soldier.health == 0;
    if (dying && dying_[s]) return "soldier " + to_string(s) + " is still alive at health 0 a frame later";
    dying_[s] = dying;
  }
  return {};
}

// Otherwise a flag from the old battle would be held against whoever has that slot in the next
// one.
void BattleWatch::Forget() { dying_.fill(false); }
