/*
 * Carries a turn through its stages, one per frame, chosen by FireTabFrame from outcome, turnOver
 * and shotInFlight in that order of precedence. A person's or the computer's aiming leads to
 * FireShot; once no projectile flies, EndTurnTally closes the flight. The tally then waits, and
 * either declares an outcome or passes play to the other team through StartNextTurn. The stages
 * share BattleState, and each renders the view and runs BattleTick before drawing its text, which
 * would otherwise be painted over.
 */
#include "frontend/fire_tab.h"

#include <cstdio>

#include "battle/battle_state.h"
#include "battle/computer_opponent.h"
#include "battle/firing.h"
#include "battle/lock_on_aim.h"
#include "battle/turns.h"
#include "battle/weapon_catalogue.h"
#include "core/display.h"
#include "core/frame_clock.h"
#include "core/keys.h"
#include "core/screen_id.h"
#include "core/settings.h"
#include "frontend/battle_screen.h"
#include "frontend/front_end.h"
#include "resources/font.h"
#include "resources/image.h"
#include "sound/sound.h"
#include "terrain/minimap.h"
#include "terrain/terrain_maps.h"
#include "view/billboards.h"
#include "view/camera.h"
#include "view/panel_cache.h"
#include "view/renderer.h"

namespace {
constexpr int32_t kLockSound = 8;
constexpr int32_t kRedWinsTune = 7;  // also a draw
constexpr int32_t kBlueWinsTune = 8;
constexpr int32_t kPortraitFrame = 5;
constexpr int32_t kVictorySpin = 3;

BattleStateRecord& B() { return BattleState; }
Soldier& Current() { return BattleState.soldiers[BattleState.currentSoldier]; }
bool IsRed(const Soldier& s) { return s.team == Team::Red; }

void Title(const char* text, int x, int y) { DrawScaledText(text, kTitleGlyphWidth, kTitleGlyphHeight, x, y, GetFrameBuffer()); }

void FrameOnSoldier(int32_t s) {
  PlaceCameraOnSoldier(&Camera, s);
  FrameSoldier(s);
}

bool ComputerPlays() { return B().currentTeam == Team::Blue && GameSettings.opponent == 1; }

// The computer's search takes a while: "THINKING.." is shown over the last
// picture first.
void ComputerThink() {
  DrawBigText("THINKING..", 8, 100, GetFrameBuffer());
  PumpMessages(true);
  PlanComputerShot(GameSettings.aiLevel);
}

// The lowest used slot of `team` still alive; `fallback` when none is.
int32_t FirstAlive(int32_t team, int32_t fallback) {
  for (int32_t i = 0; i < B().soldierCount; ++i) {
    if (B().soldiers[i].alive && (B().soldiers[i].team == Team::Red ? 0 : 1) == team) return i;
  }
  return fallback;
}

int32_t TeamIndex(const Soldier& s) { return IsRed(s) ? Team::Red : Team::Blue; }

void EndScreenFrame() {
  BattleStateRecord& b = B();
  if (b.outcome == BattleOutcome::Victory) {
    Soldier& winner = Current();
    // Headings wrap at 256: 254 + 3 = 257 becomes 1. The camera is placed afterwards, so it
    // follows the spin.
    winner.aimHeading = (winner.aimHeading + kVictorySpin) & 255;
    FrameOnSoldier(b.currentSoldier);
    RenderView();
    BattleTick();
    Title("VICTORY", 46, 13);
    Title("FOR", 70, 30);
    if (IsRed(Current())) {
      Title("RED", 70, 47);
    } else {
      Title("BLUE", 64, 47);
    }
  } else {
    RenderView();
    BattleTick();
    Title("RED AND BLUE", 17, 13);
    Title("DRAW", 64, 30);
  }
  b.tallyFrames += 1;
  // The keys are queried during the wait too, so an early press is used up instead of ending the
  // screen later. The first frame that can leave is the 51st.
  const bool key = KeyAPressed() || KeyBPressed() || KeyStartPressed();
  if (key && b.tallyFrames > kTallyFrames) {
    ScreenId = Screen::FadeToMenu;
    b.tallyFrames = 0;
  }
}

void DrawPortrait(const SpriteSet& set, int y0, int y1) {
  // With no sprites loaded or an undrawable frame the tally goes on without the portrait.
  if (!set.pixels || !SpriteFrameDrawable(set, kPortraitFrame)) return;
  const SoldierFrame& f = set.frames[kPortraitFrame];
  DrawSpriteScaled(Camera.pixels, Camera.depthBuffer, set.pixels + f.pixelOffset, 0, f.width, f.height, 21, y0, 43,
                   y1);
}

void DrawLost(int32_t lost, int y) {
  char text[16];
  std::snprintf(text, sizeof text, "LOST %2d", lost);
  Title(text, 69, y);
}

// Takes the winner from the current soldier's team, so the outcome and currentSoldier must both be
// settled before the call.
void PlayEndTune() {
  const bool draw = B().outcome == BattleOutcome::Draw;
  PlayMusic(draw || IsRed(Current()) ? kRedWinsTune : kBlueWinsTune);
}

void StartNextTurn() {
  BattleStateRecord& b = B();
  NextSoldier(&b.currentSoldier);
  b.currentTeam = 1 - b.currentTeam;
  Soldier& s = Current();
  // A weapon number outside the catalogue becomes 0 before it is used as an index.
  const bool knownWeapon = s.weaponIndex >= 0 && s.weaponIndex < kWeaponCount;
  b.currentWeapon = knownWeapon ? s.weaponIndex : 0;
  b.shownHeading = s.aimHeading;
  b.shownElevation = s.aimElevation;
  s.stepsLeft = kStepsPerTurn;
  BuildMinimap(PanelCache);
  EnsureWeaponAvailable();
  b.tallyFrames = 0;
  b.turnOver = 0;
  NewWind();
  // Planning comes last, when the new soldier, weapon and wind are all in place. The request flag
  // is not needed here, as the plan is made at once.
  if (ComputerPlays()) ComputerThink();
}

void TallyFrame() {
  BattleStateRecord& b = B();
  if (GameSettings.followProjectiles) {
    FollowProjectiles(&Camera);
  } else {
    FrameOnSoldier(b.currentSoldier);
  }
  RenderView();
  BattleTick();
  DrawPortrait(RedSprites, 44, 68);
  DrawPortrait(BlueSprites, 78, 102);
  DrawLost(b.lostRed, 47);
  DrawLost(b.lostBlue, 81);
  b.tallyFrames += 1;
  if (b.tallyFrames <= kTallyFrames) return;
  const int32_t other = 1 - b.currentTeam;
  // The other team is tested first. If both are wiped, this branch sets Victory and then turns it
  // into Draw before the tune is chosen; the branch below therefore means that only the current
  // team fell.
  if (TeamWiped(other)) {
    b.outcome = BattleOutcome::Victory;
    // The soldier who won may have died doing so; a living teammate then takes over as the one the
    // victory screen turns and shows.
    if (!Current().alive) b.currentSoldier = FirstAlive(TeamIndex(Current()), b.currentSoldier);
    if (TeamWiped(b.currentTeam)) b.outcome = BattleOutcome::Draw;
    b.tallyFrames = 0;
    b.turnOver = 0;
    PlayEndTune();
  } else if (TeamWiped(b.currentTeam)) {
    b.outcome = BattleOutcome::Victory;
    // Moves to the surviving team, since the victory screen and the tune both read the winner from
    // the current soldier.
    b.currentSoldier = FirstAlive(other, b.currentSoldier);
    b.tallyFrames = 0;
    b.turnOver = 0;
    PlayEndTune();
  } else {
    StartNextTurn();
  }
}

void ShotInFlightFrame() {
  BattleStateRecord& b = B();
  RenderView();
  BattleTick();
  if (AnyProjectileFlying()) {
    if (GameSettings.followProjectiles) FollowProjectiles(&Camera);
    return;
  }
  viewDirty = 1;
  // Slot 0 is read after its flight has ended, so its position must still be the landing point.
  // Projectile coordinates have 16 fraction bits and soldier coordinates 8: 0x642000 >> 16 is map
  // column 100, and >> 8 gives 0x6420, the same place in soldier units.
  const Projectile& landing = b.projectiles[0];
  const bool onMap = landing.x > 0 && landing.y > 0 && (landing.x >> 16) <= kMapSize - 1 &&
                     (landing.y >> 16) <= kMapSize - 1;
  if (WeaponCatalogue[b.currentWeapon].kind == WeaponKind::Teleport && onMap) {
    Soldier& s = Current();
    s.x = landing.x >> 8;
    s.y = landing.y >> 8;
    s.z = GroundUnder(s.x, s.y) + 10;
  }
  EndTurnTally();
}

void ComputerAimFrame() {
  Soldier& s = Current();
  // Until the playback reports the shot as due, each frame only advances the aim and keeps the
  // camera behind it.
  const int due = PlayBackPlannedAim(&s);
  FrameOnSoldier(B().currentSoldier);
  if (!due) return;
  // Without a lock the computer still fires, along its planned aim; a person's lock-on shot is
  // held back in that case.
  if (WeaponCatalogue[B().currentWeapon].kind == WeaponKind::LockOn && B().lockedSoldier != -1) AimLockOn();
  FireShot();
}

void LockOnFrame() {
  BattleStateRecord& b = B();
  if (WeaponCatalogue[b.currentWeapon].kind != WeaponKind::LockOn) return;
  const int32_t target = FindLockTarget(b.currentSoldier);
  if (target != -1) {
    // The sound marks a new target only; staying on the same soldier keeps the text but is silent.
    if (target != b.lockedSoldier) PlaySoundEffect(kLockSound);
    DrawSmallText("LOCKED", 69, 20, kYellow, GetFrameBuffer());
  }
  b.lockedSoldier = target;
}

void ChargeFrame() {
  BattleStateRecord& b = B();
  const bool lockOn = WeaponCatalogue[b.currentWeapon].kind == WeaponKind::LockOn;
  if (b.charging == 1) {
    const bool fire = GrowCharge();
    // A lock-on weapon without a target does not fire here. The block below then clears the
    // charge, so with Start still held it begins again from zero each frame until a target is
    // found.
    if (fire && !(lockOn && b.lockedSoldier == -1)) {
      if (lockOn) AimLockOn();
      FireShot();
    }
  }
  if (lockOn && b.lockedSoldier == -1) {
    b.charging = 0;
    b.fireHeld = -1;
    b.shotCharge = 0;
    b.shotInFlight = 0;
  }
}

void PlayerAimFrame() {
  BattleStateRecord& b = B();
  Soldier& s = Current();
  b.fireHeld = -1;
  if (KeyStartHeld()) {
    b.fireHeld = 1;
    // Letting go of Start does not clear charging here, so ChargeFrame still calls GrowCharge on
    // that frame, with fireHeld at -1.
    b.charging = 1;
  }
  const bool left = KeyLeftHeld();
  // Left wins when both keys are held.
  SteerAimByKeys(&s, left, !left && KeyRightHeld());
  if (KeyUpHeld()) RaiseAim(&s);
  if (KeyDownHeld()) LowerAim(&s);
  b.shownElevation = s.aimElevation;
  // The lock is refreshed before the charge, so a shot fired this frame aims at the current
  // target.
  LockOnFrame();
  ChargeFrame();
  SwitchTab();
  // Left alone once a shot is in flight, because ShotInFlightFrame still reads currentWeapon to
  // tell whether it was a teleport.
  if (b.shotInFlight == 0) EnsureWeaponAvailable();
}

bool gPlanRequested = false;

void AimingFrame() {
  FrameOnSoldier(B().currentSoldier);
  RenderView();
  BattleTick();
  // Comes after the view is drawn, so the thinking text has a picture under it.
  if (ComputerPlays() && gPlanRequested) ComputerThink();
  // Cleared on a person's turn as well, so an old request cannot trigger a second search when
  // StartNextTurn has already planned the computer's turn.
  gPlanRequested = false;
  if (ComputerPlays()) {
    ComputerAimFrame();
  } else {
    PlayerAimFrame();
  }
}
}  // namespace

void RequestComputerPlan() { gPlanRequested = true; }

void FireTabFrame() {
  const BattleStateRecord& b = B();
  if (b.outcome != BattleOutcome::Playing) {
    EndScreenFrame();
  } else if (b.turnOver == 1) {
    TallyFrame();
  } else if (b.shotInFlight == 1) {
    ShotInFlightFrame();
  } else {
    AimingFrame();
  }
}
