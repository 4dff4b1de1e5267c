/*
 * Moves units and money between the ammo and money tables of BattleState, one unit per purchase or
 * sale at the catalogue cost. AutoBuy goes through BuyWeapon and asks Allowed for the limits,
 * which BuyWeapon does not apply to a direct call.
 */
#include "battle/team_shopping.h"

#include "battle/battle_state.h"
#include "battle/weapon_catalogue.h"
#include "core/random.h"
#include "core/settings.h"

namespace {
constexpr int32_t kNukesFirst = 2;

int32_t& Units(int32_t team, int32_t weapon) { return BattleState.ammo[team][weapon]; }

// Whether AutoBuy may pick `w` for `team` now.
bool Allowed(int32_t team, int32_t w) {
  const int32_t size = GameSettings.teamSizeIndex;
  if (BattleState.money[team] < WeaponCatalogue[w].cost) return false;
  // With teamSizeIndex 4, buying stops at 5 Suicides and, by the next test, at 12 Teleports.
  if (w == Weapon::Suicide && Units(team, w) > size) return false;
  if (w == Weapon::Teleport && Units(team, w) > 2 * size + 3) return false;
  const bool computer = team == Team::Blue && GameSettings.opponent == 1;
  return !(computer && (w == Weapon::Teleport || w == Weapon::IrLocker));
}
}  // namespace

void RefillRockets() {
  for (auto& team : BattleState.ammo) team[Weapon::Rocket] = kUnlimitedRockets;
}

int BuyWeapon(int32_t team, int32_t weapon) {
  const int32_t cost = WeaponCatalogue[weapon].cost;
  if (BattleState.money[team] < cost) return 0;
  Units(team, weapon) += 1;
  BattleState.money[team] -= cost;
  return 1;
}

int SellWeapon(int32_t team, int32_t weapon) {
  if (Units(team, weapon) <= 0) return 0;
  Units(team, weapon) -= 1;
  BattleState.money[team] += WeaponCatalogue[weapon].cost;
  return 1;
}

void ClearPurchases(int32_t team) {
  // Slot 0, the Rockets, is left as it is.
  for (int32_t w = 1; w < kWeaponCount; ++w) Units(team, w) = 0;
  if (const int32_t money = MoneyForIndex(GameSettings.moneyIndex); money >= 0) BattleState.money[team] = money;
}

void AutoBuy(int32_t team) {
  for (int i = 0; i < kNukesFirst; ++i) {
    // Nukes already held count, so a team with one gets at most one more here; the random
    // purchases below have no such limit.
    if (BattleState.money[team] >= WeaponCatalogue[Weapon::Nuke].cost && Units(team, Weapon::Nuke) < kNukesFirst) {
      BuyWeapon(team, Weapon::Nuke);
    }
  }
  // The loop ends only when nothing is allowed any more, so a weapon without a cap needs a cost
  // above zero.
  for (;;) {
    int32_t candidates[kWeaponCount];
    int32_t n = 0;
    for (int32_t w = 1; w < kWeaponCount; ++w) {
      if (Allowed(team, w)) candidates[n++] = w;
    }
    if (n == 0) return;
    BuyWeapon(team, candidates[NextRandom() % n]);
  }
}
