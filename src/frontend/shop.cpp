/*
 * Runs the shop one frame at a time: each frame draws the whole page, then moves the cursor, then
 * turns a key into an action number. That number waits in shopPending and is carried out in the
 * next frame, unless that frame brings another action key, which replaces it. The team being armed
 * is BattleState.currentTeam itself; Done and Back switch it between Red and Blue, or leave for
 * the battle or the map selection.
 */
#include "frontend/shop.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "battle/battle_state.h"
#include "battle/team_shopping.h"
#include "battle/weapon_catalogue.h"
#include "core/display.h"
#include "core/keys.h"
#include "core/random.h"
#include "core/screen_id.h"
#include "core/settings.h"
#include "frontend/battle_screen.h"
#include "frontend/front_end.h"
#include "frontend/map_select.h"
#include "resources/blit.h"
#include "resources/font.h"
#include "resources/image.h"
#include "resources/pictures.h"
#include "resources/screen_background.h"
#include "sound/sound.h"
#include "view/billboards.h"
#include "view/renderer.h"

ShopScreenState ShopScreen = {0, 0, -1};

namespace {
constexpr int kShopLayout = 2;
constexpr int32_t kDone = 2, kBack = 3, kFirstRowAction = 6;
constexpr int kArrowSize = 15;
constexpr int kPortraitFrame = 5;
constexpr size_t kPortraitDepthBytes = 21120;

// A reference, so assigning to it in Done or Back changes the battle state's current team.
int32_t& ShoppingTeam() { return BattleState.currentTeam; }

void DrawPortrait() {
  const SpriteSet& set = ShoppingTeam() == Team::Red ? RedSprites : BlueSprites;
  if (!DepthBuffer || !set.pixels || !SpriteFrameDrawable(set, kPortraitFrame)) return;
  std::memset(DepthBuffer, 0xFF, kPortraitDepthBytes);
  const SoldierFrame& f = set.frames[kPortraitFrame];
  DrawSpriteScaled(GetFrameBuffer(), DepthBuffer, set.pixels + f.pixelOffset, 0, f.width, f.height, 0, 5, 14, 18);
}

void DrawRow(int i, int32_t row, uint16_t* screen) {
  // Rows lie 30 units apart, scaled by 0.68: row 0 gives 70.72, drawn at 70, and row 5 gives
  // 172.72, drawn at 172.
  const int y = static_cast<int>(std::trunc((30 * i + 104) * 0.68));
  if (row <= 1) {
    DrawSmallText(row == 0 ? "Clear" : "Auto Buy", 3, y, kYellow, screen);
    DrawSmallText(" Now", 127, y, kYellow, screen);
    return;
  }
  const int32_t w = row - 2;
  char text[16];
  DrawSmallText(WeaponCatalogue[w].name, 3, y, kWhite, screen);
  std::snprintf(text, sizeof text, "%5d", WeaponCatalogue[w].cost);
  DrawSmallText(text, 87, y, kWhite, screen);
  std::snprintf(text, sizeof text, "%5d", BattleState.ammo[ShoppingTeam()][w]);
  DrawSmallText(text, 124, y, kWhite, screen);
}

void MoveCursor() {
  ShopScreenState& s = ShopScreen;
  if (KeyDownReleased()) {
    if (s.shopTop + s.shopCursor + 1 < kShopRows) s.shopCursor += 1;
  } else if (KeyUpReleased()) {
    if (s.shopTop + s.shopCursor - 1 >= 0) s.shopCursor -= 1;
  }
  // Stepping off the page turns it: Down from row 11 (shopTop 6, cursor 5) makes the cursor 6,
  // which becomes 0 with shopTop 12. The checks above stop at rows 0 and 16, so shopTop stays
  // within 0 to 12.
  if (s.shopCursor == -1) {
    s.shopCursor = kShopPage - 1;
    s.shopTop -= kShopPage;
  } else if (s.shopCursor == kShopPage) {
    s.shopCursor = 0;
    s.shopTop += kShopPage;
  }
}

int32_t ChosenAction() {
  if (KeyBPressed()) return kDone;
  if (KeyAPressed()) return kBack;
  // Even numbers buy and odd ones sell: cursor row 2 gives 10 or 11. Starting at 6 keeps them
  // clear of kDone and kBack.
  if (KeyRightReleased() || KeyStartPressed()) return 2 * ShopScreen.shopCursor + kFirstRowAction;
  if (KeyLeftReleased()) return 2 * ShopScreen.shopCursor + kFirstRowAction + 1;
  return -1;
}

void StartBattle() {
  BattleStateRecord& b = BattleState;
  ScreenId = Screen::Battle;
  b.phase = BattlePhase::FireTab;
  // Blue shopped last and currentTeam still says so, but the battle opens with Red.
  b.currentTeam = Team::Red;
  b.outcome = BattleOutcome::Playing;
  b.currentWeapon = 0;
  for (int32_t i = 0; i < b.soldierCount; ++i) {
    if (b.soldiers[i].alive && b.soldiers[i].team == Team::Red) {
      b.currentSoldier = i;
      break;
    }
  }
  NewWind();
  BeginBattleScreen();
}

void Done() {
  PlaySoundEffect(kSelectSound);
  if (ShoppingTeam() == Team::Red) {
    ShoppingTeam() = Team::Blue;
    ShopScreen.shopTop = 0;
  } else {
    StartBattle();
  }
}

void Back() {
  PlaySoundEffect(kSelectSound);
  if (ShoppingTeam() == Team::Blue) {
    ShoppingTeam() = Team::Red;
    ShopScreen.shopTop = 0;
  } else {
    ScreenId = Screen::MapSelect;
    mapPage = kMapPageNotChosen;
  }
}

void RowAction(int32_t action) {
  PlaySoundEffect(kClickSound);
  const int32_t row = ShopScreen.shopTop + ShopScreen.shopCursor;
  const bool sell = (action - kFirstRowAction) % 2 == 1;
  if (row == 0) {
    ClearPurchases(ShoppingTeam());
  } else if (row == 1) {
    AutoBuy(ShoppingTeam());
  } else if (row < kShopRows) {
    if (sell) {
      // Rows 0 and 1 are commands, so row 2 is weapon 0 and row 16 weapon 14.
      SellWeapon(ShoppingTeam(), row - 2);
    } else {
      BuyWeapon(ShoppingTeam(), row - 2);
    }
  }
}

void CarryOut(int32_t action) {
  if (action == kDone) {
    Done();
  } else if (action == kBack) {
    Back();
  } else if (action >= kFirstRowAction) {
    RowAction(action);
  }
}
}  // namespace

void DrawShop() {
  uint16_t* screen = GetFrameBuffer();
  BuildScreenBackground(kShopLayout);
  Blit(screen, ScreenBackground, kFrameWidth, kFrameHeight, 0, 0, 0);
  DrawScaledText("ARM YOUR TEAM", 11, 10, 21, 6, screen);
  DrawPortrait();
  const ShopScreenState& s = ShopScreen;
  if (s.shopTop >= 1) Blit(screen, ListArrowImages[0], kArrowSize, kArrowSize, 161, 68, 0);
  // With 17 rows the lower arrow shows for shopTop 0 and 6; at 12 the sum is 18 and it disappears.
  if (s.shopTop + kShopPage < kShopRows) Blit(screen, ListArrowImages[2], kArrowSize, kArrowSize, 161, 175, 0);
  DrawSoftKey(102, 0, "Done", 120, 119);
  DrawSoftKey(14, 0, "Back", 32, 32);
  DrawSmallText("Money left", 3, 28, kWhite, screen);
  char money[24];
  std::snprintf(money, sizeof money, "%12d", BattleState.money[ShoppingTeam()]);
  DrawSmallText(money, 91, 28, kWhite, screen);
  DrawBoldLabel("Weapon", 3, 48);
  DrawBoldLabel("Cost", 93, 48);
  DrawBoldLabel("Units", 130, 48);
  for (int i = 0; i < kShopPage; ++i) {
    if (s.shopTop + i <= kShopRows - 1) DrawRow(i, s.shopTop + i, screen);
  }
}

void ShopFrame() {
  ShopScreenState& s = ShopScreen;
  RefillRockets();
  DrawShop();
  const int y0 = static_cast<int>(std::trunc((30 * s.shopCursor + 102) * 0.68));
  const int y1 = static_cast<int>(std::trunc((30 * s.shopCursor + 127) * 0.68));
  // A new random colour each frame makes the frame flicker; it also takes a number from the
  // generator each time.
  DrawFrame(GetFrameBuffer(), 124, y0, 159, y1, kFrameHeight, static_cast<uint16_t>(NextRandom()));
  int32_t pending = s.shopPending;
  MoveCursor();
  int32_t action = ChosenAction();
  s.shopPending = action;
  // The computer's Blue buys and finishes in a single frame. Clearing action drops a key the
  // player pressed, and pending set to kDone makes the line below start the battle at once.
  if (GameSettings.opponent == 1 && ShoppingTeam() == Team::Blue) {
    AutoBuy(ShoppingTeam());
    s.shopPending = action = -1;
    pending = kDone;
  }
  if (action == -1 && pending != -1) CarryOut(pending);
}

int32_t ShopCursorWeapon() {
  const int32_t row = ShopScreen.shopTop + ShopScreen.shopCursor;
  return row >= 2 && row < kShopRows ? row - 2 : -1;
}
