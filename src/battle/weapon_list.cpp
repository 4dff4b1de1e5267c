/*
 * Collects the current team's stocked weapons in one pass over the ammo table, noting the page of
 * the selected one on the way.
 */
#include "battle/weapon_list.h"

WeaponListRecord WeaponList = {};

void BuildWeaponList() {
  const BattleStateRecord& b = BattleState;
  int32_t n = 0, page = 0;
  for (int32_t w = 0; w < kWeaponCount; ++w) {
    if (b.ammo[b.currentTeam][w] <= 0) continue;
    WeaponList.weapons[n] = w;
    n += 1;
    if (w == b.currentWeapon) WeaponList.top = page;
    // Moves on only after the top test, so the seventh weapon still counts to the first page.
    if (n % kWeaponListPage == 0) page += kWeaponListPage;
  }
  WeaponList.count = n;
}
