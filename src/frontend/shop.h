// The team shop, "ARM YOUR TEAM": Red arms first, then Blue, one unit at a
// time, with Clear and Auto Buy; the computer's Blue buys at once. Done on
// Blue starts the battle.
#pragma once

#include <cstdint>

constexpr int32_t kShopRows = 17;  // Clear, Auto Buy and the fifteen weapons
constexpr int32_t kShopPage = 6;

struct ShopScreenState {
  int32_t shopTop;      // first list row shown: 0, 6 or 12
  int32_t shopCursor;   // cursor row on the page, 0 ... 5
  int32_t shopPending;  // action of the last key, carried out a frame later; -1 none
};
extern ShopScreenState ShopScreen;

// The frame of ScreenId Shop.
void ShopFrame();
// The shop's picture for the current team.
void DrawShop();
// The weapon on the cursor's row (0 ... 14); -1 on Clear and Auto Buy.
int32_t ShopCursorWeapon();
