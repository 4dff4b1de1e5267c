// The weapons the current team still holds, in the order the weapon panel
// lists them, seven to a page.
#pragma once

#include <cstdint>

#include "battle/battle_state.h"

constexpr int32_t kWeaponListPage = 7;

struct WeaponListRecord {
  int32_t weapons[kWeaponCount];  // weapon indices with ammo above 0, ascending
  int32_t count;                  // valid entries
  int32_t top;                    // list position of the first row shown, a multiple of 7
};
extern WeaponListRecord WeaponList;

// Lists the current team's weapons with units left; the page shown becomes
// the one holding currentWeapon (left as it was when that weapon has none).
// A team with no units at all gets an empty list.
void BuildWeaponList();
