/*
 * Runs one battle frame: while not paused it draws the panel for the current phase, copies it
 * below the view and calls that phase's function, except that the weapon list and the pause menu
 * take over the frame. The tab functions here draw the landscape, run BattleTick over it, act on
 * the keys and call SwitchTab last, so a new tab first shows in the next frame. BattleState
 * carries phase, current soldier and pause between frames. BeginBattleScreen has to run before a
 * battle's first frame.
 */
#include "frontend/battle_screen.h"

#include <cstring>

#include "battle/battle_state.h"
#include "battle/blasts.h"
#include "battle/projectile_flight.h"
#include "battle/turns.h"
#include "battle/weapon_list.h"
#include "core/display.h"
#include "core/frame_clock.h"
#include "core/keys.h"
#include "core/settings.h"
#include "frontend/fire_tab.h"
#include "frontend/front_end.h"
#include "frontend/pause_menu.h"
#include "frontend/weapon_panel.h"
#include "sound/sound.h"
#include "terrain/terrain_maps.h"
#include "view/billboards.h"
#include "view/camera.h"
#include "view/panel.h"
#include "view/panel_cache.h"
#include "view/renderer.h"

namespace {
constexpr int32_t kLastTab = static_cast<int32_t>(BattlePhase::OptionsTab);

Soldier& Current() { return BattleState.soldiers[BattleState.currentSoldier]; }

void FrameOnSoldier(int32_t s) {
  PlaceCameraOnSoldier(&Camera, s);
  FrameSoldier(s);
}

// Left or Right released steps to the team's previous or next weapon with
// units (the Rocket's never run out, so the search ends).
void StepWeapon(int32_t direction) {
  BattleStateRecord& b = BattleState;
  int32_t w = b.currentWeapon;
  for (int32_t tries = 0; tries < kWeaponCount; ++tries) {
    // Adding kWeaponCount - 1 and taking the remainder is one step back that stays in range:
    // weapon 0 leads to kWeaponCount - 1.
    w = (w + (direction < 0 ? kWeaponCount - 1 : 1)) % kWeaponCount;
    if (b.ammo[b.currentTeam][w] >= 1) break;
  }
  b.currentWeapon = w;
  Soldier& s = Current();
  // The elevation is reset only for a new weapon; when the search comes round to the one the
  // soldier holds, the aim stays.
  if (s.weaponIndex != w) s.aimElevation = StartElevation(w);
  s.weaponIndex = w;
}

using TabFrame = void (*)();
// Indexed by BattlePhase, so the order must be that of its tab values.
const TabFrame kTabFrames[] = {WeaponTabFrame, FireTabFrame, WalkTabFrame, LookTabFrame, OptionsTabFrame};

void CopyPanelUnderView() {
  uint16_t* frame = GetFrameBuffer();
  if (!frame || !PanelCache) return;
  std::memcpy(frame + kViewPixels, PanelCache, kPanelWidth * kPanelHeight * sizeof(uint16_t));
}
}  // namespace

void BattleTick() {
  BattleStateRecord& b = BattleState;
  // Taken before the loop, so that a life lost while the soldiers settle is noticed after it.
  const int32_t wasAlive = Current().alive;
  for (int32_t s = 0; s < kSoldierSlots; ++s) {
    SettleSoldier(s);
    DrawSoldier(Camera, s);
  }
  DrawMinimapSoldiers(Camera, b.currentSoldier);
  if (Current().alive != wasAlive) EndTurnTally();
  FlyProjectiles();
  DrawProjectiles(Camera);
}

int SwitchTab() {
  BattleStateRecord& b = BattleState;
  const BattlePhase old = b.phase;
  int32_t tab = static_cast<int32_t>(b.phase);
  // With both keys in one frame tab 2 goes to 1 and back to 2, which counts as no change; from tab
  // 0 only the B step applies and gives 1.
  if (KeyAPressed() && tab > 0) tab -= 1;
  if (KeyBPressed() && tab < kLastTab) tab += 1;
  b.phase = static_cast<BattlePhase>(tab);
  if (b.phase == old) return 0;
  if (b.phase == BattlePhase::LookTab) b.viewedSoldier = b.currentSoldier;
  viewDirty = 1;
  PlaySoundEffect(kClickSound);
  // Otherwise a Left let go on the old tab would step the weapon on reaching the weapon tab.
  KeyLeftReleased();
  KeyRightReleased();
  return 1;
}

void WeaponTabFrame() {
  RenderView();
  BattleTick();
  if (KeyStartPressed()) {
    PlaySoundEffect(kSelectSound);
    BattleState.phase = BattlePhase::WeaponPanel;
    BuildWeaponList();
  } else if (KeyLeftReleased()) {
    StepWeapon(-1);
  } else if (KeyRightReleased()) {
    StepWeapon(1);
  }
  SwitchTab();
}

void WalkTabFrame() {
  const double rate = 20.0 / FrameStep;
  // The camera is set before the keys are applied, so a turn or step shows one frame later.
  FrameOnSoldier(BattleState.currentSoldier);
  RenderView();
  BattleTick();
  Soldier& s = Current();
  const bool left = KeyLeftHeld(), right = KeyRightHeld(), up = KeyUpHeld(), down = KeyDownHeld();
  if (left) TurnLeftBy(&s, rate);
  if (right) TurnRightBy(&s, rate);
  if (up) StepForward(&s);
  if (down) StepBack(&s);
  if (left || right || up || down) {
    AnimateWalk(&s);
  } else {
    s.walkFrame = 0;
  }
  SwitchTab();
}

void LookTabFrame() {
  const int32_t viewed = BattleState.viewedSoldier;
  if (viewed >= 0 && viewed < kSoldierSlots) FrameOnSoldier(viewed);
  RenderView();
  BattleTick();
  SwitchTab();
}

void OptionsTabFrame() {
  RenderView();
  BattleTick();
  // Both tests leave room for a whole step: the last one down goes from 10 to 5, the last one up
  // from 65 to 70.
  if (KeyLeftHeld() && GameSettings.detail > kLeastDetail) {
    GameSettings.detail -= kDetailStep;
    viewDirty = 1;
  } else if (KeyRightHeld() && GameSettings.detail <= kMostDetail - kDetailStep) {
    GameSettings.detail += kDetailStep;
    viewDirty = 1;
  } else if (KeyStartPressed()) {
    PlaySoundEffect(kClickSound);
    GameSettings.followProjectiles = 1 - GameSettings.followProjectiles;
  }
  SwitchTab();
}

void BeginBattleScreen() {
  // The dials show the soldier's own aim from the first frame (the turn
  // change sets them for every later turn).
  BattleState.shownHeading = Current().aimHeading;
  BattleState.shownElevation = Current().aimElevation;
  BattleState.shotInFlight = 0;
  BattleState.turnOver = 0;
  BattleState.tallyFrames = 0;
  BattleState.paused = 0;
  pauseShown = 0;
  ClearProjectiles();
  RequestComputerPlan();
}

void BattleScreenFrame() {
  BattleStateRecord& b = BattleState;
  if (b.paused == 0) {
    if (b.phase == BattlePhase::WeaponPanel) {
      WeaponPanelFrame();
    } else {
      const int32_t tab = static_cast<int32_t>(b.phase);
      // Any other phase would index outside kTabFrames, so it becomes the fire tab before the
      // panel and function are chosen.
      if (tab < 0 || tab > kLastTab) b.phase = BattlePhase::FireTab;
      DrawPanel(static_cast<int32_t>(b.phase));
      CopyPanelUnderView();
      kTabFrames[static_cast<int32_t>(b.phase)]();
    }
    if (KeyCPressed()) b.paused = 1;  // the menu shows from the next frame on
  } else {
    PauseMenuFrame();
  }
}
