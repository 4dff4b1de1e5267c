/*
 * Draws one page of the weapon list and moves the battle's current weapon through it.
 * WeaponPanelFrame draws first and steps from the list position the drawing returns, so a key's
 * effect shows in the next frame. The selection itself is BattleState.currentWeapon, while
 * WeaponList.top holds the page's first position and moves by whole pages. The soldier's own
 * weapon changes only on confirming.
 */
#include "frontend/weapon_panel.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "battle/battle_state.h"
#include "battle/turns.h"
#include "battle/weapon_catalogue.h"
#include "battle/weapon_list.h"
#include "core/display.h"
#include "core/keys.h"
#include "core/random.h"
#include "frontend/front_end.h"
#include "resources/blit.h"
#include "resources/font.h"
#include "resources/pictures.h"
#include "resources/screen_background.h"
#include "sound/sound.h"

namespace {
constexpr int kWeaponSelectionLayout = 3;
constexpr int kArrowSize = 15;

int RowY(int k) { return static_cast<int>(std::trunc((77 + 30 * k) * 0.68)); }

// Two pixel rows across the whole screen, every byte one random value.
void FlickerLine(uint16_t* screen, int row, uint8_t value) {
  // memset repeats one byte, so both halves of each 16-bit pixel are equal: 0x5A gives 0x5A5A. The
  // fill also covers row + 1, which must still lie inside the frame.
  std::memset(screen + row * kFrameWidth, value, 2 * kFrameWidth * sizeof(uint16_t));
}
}  // namespace

int32_t DrawWeaponPanel() {
  uint16_t* screen = GetFrameBuffer();
  BuildScreenBackground(kWeaponSelectionLayout);
  Blit(screen, ScreenBackground, kFrameWidth, kFrameHeight, 0, 0, 0);
  DrawScaledText("WEAPON SELECTION", 10, 10, 5, 6, screen);
  DrawBoldLabel("Weapon", 3, 32);
  DrawBoldLabel("Units", 131, 32);
  const WeaponListRecord& list = WeaponList;
  if (list.top > 0) Blit(screen, ListArrowImages[0], kArrowSize, kArrowSize, 161, 52, 0);
  if (list.top + kWeaponListPage < list.count) Blit(screen, ListArrowImages[2], kArrowSize, kArrowSize, 161, 175, 0);
  DrawSoftKey(102, 0, "Done", 120, 119);
  const BattleStateRecord& b = BattleState;
  int32_t position = -1;
  for (int k = 0; k < kWeaponListPage && list.top + k < list.count; ++k) {
    const int32_t w = list.weapons[list.top + k];
    DrawSmallText(WeaponCatalogue[w].name, 3, RowY(k), kWhite, screen);
    char units[16];
    std::snprintf(units, sizeof units, "%5d", b.ammo[b.currentTeam][w]);
    DrawSmallText(units, 129, RowY(k), kWhite, screen);
    // Only the rows of this page are searched, so a selection on another page also gives -1, and
    // then neither Up nor Down moves it.
    if (w != b.currentWeapon) continue;
    position = list.top + k;
    // Both lines share one value. A draw takes a number from NextRandom only when the selected row
    // is on the page.
    const uint8_t value = static_cast<uint8_t>(NextRandom());
    FlickerLine(screen, static_cast<int>(std::trunc((73 + 30 * k) * 0.68)), value);
    FlickerLine(screen, static_cast<int>(std::trunc((99 + 30 * k) * 0.68)), value);
  }
  return position;
}

void WeaponPanelFrame() {
  BattleStateRecord& b = BattleState;
  WeaponListRecord& list = WeaponList;
  const int32_t p = DrawWeaponPanel();
  if (KeyUpReleased()) {
    // Comparing with the first entry here, and with the last one for Down, works for a list in
    // ascending weapon order.
    if (list.count > 0 && p > 0 && b.currentWeapon > list.weapons[0]) {
      b.currentWeapon = list.weapons[p - 1];
      // p is still the old position: with top and p both 7 the selection goes to 6 and top to 0.
      if (p <= list.top) list.top -= kWeaponListPage;
    }
  } else if (KeyDownReleased()) {
    if (list.count > 0 && p >= 0 && p + 1 < list.count && b.currentWeapon < list.weapons[list.count - 1]) {
      b.currentWeapon = list.weapons[p + 1];
      if (p >= list.top + kWeaponListPage - 1) list.top += kWeaponListPage;
    }
  } else if (KeyStartPressed() || KeyBPressed()) {
    PlaySoundEffect(kSelectSound);
    b.phase = BattlePhase::FireTab;
    Soldier& s = b.soldiers[b.currentSoldier];
    // Must come before the assignment below, which would make the two equal. Confirming the weapon
    // already held keeps the soldier's elevation.
    if (s.weaponIndex != b.currentWeapon) s.aimElevation = StartElevation(b.currentWeapon);
    s.weaponIndex = b.currentWeapon;
  }
}
