/*
 * Drives the soldier on turn through BattleState: aim and steps by key or from a plan, a charge
 * that builds up frame by frame, and the hand-over to the other team. Headings wrap at 256 units
 * to the circle, and turning the aim carries facing along, which Step reads for its direction.
 * GrowCharge and PlayBackPlannedAim each advance one frame and return 1 once the shot is due.
 * EndTurnTally measures health against the previous tally, so it belongs after the turn's damage
 * is done.
 */
#include "battle/turns.h"

#include <cmath>

#include "battle/battle_state.h"
#include "battle/firing.h"
#include "battle/weapon_catalogue.h"
#include "battle/weapon_list.h"
#include "core/frame_clock.h"
#include "terrain/angle_tables.h"
#include "terrain/terrain_maps.h"

namespace {
constexpr int32_t kAimStep = 2;
constexpr int32_t kFastestTurn = 5;
constexpr int32_t kFramesPerSpeedUp = 3;
constexpr double kWalkTurn = 5.0;

// Moves by the facing's step (at most one cell); refused climbs and steps
// off the map are moved back.
void Step(Soldier* s, int32_t direction) {
  if (s->stepsLeft < 1) return;
  const int32_t from = GroundUnder(s->x, s->y);
  // The shift comes before the sign: -5 >> 2 is -2, but 5 >> 2 is 1, so shifting last would make a
  // step back differ from the step forward it undoes.
  const int32_t dx = direction * (CosTable[s->facing & 255] >> 2);
  const int32_t dy = direction * (SinTable[s->facing & 255] >> 2);
  s->x += dx;
  s->y += dy;
  const int32_t to = GroundUnder(s->x, s->y);
  // The difference is signed, so a drop of any depth passes and only a climb above the limit is
  // refused.
  if (OnMap(s->x, s->y) && to - from <= kLargestClimb) {
    s->z = to;
    s->stepsLeft -= 1;
    return;
  }
  s->x -= dx;
  s->y -= dy;
}

// One step of `value` toward `target` the shorter way round 256.
int32_t TurnToward(int32_t value, int32_t target) {
  if (value == target) return value;
  const int32_t gap = target - value;
  // From 250 to 10 the gap is -240, and 240 >= 128 turns upward through 255 and 0. A gap of
  // exactly half a circle also crosses 0, whichever way it runs. Both values must lie in 0 ...
  // 255.
  const bool up = gap > 0 ? gap < 128 : -gap >= 128;
  return (value + (up ? 1 : -1)) & 255;
}
}  // namespace

void EndTurnTally() {
  BattleStateRecord& b = BattleState;
  b.phase = BattlePhase::FireTab;
  b.shotInFlight = 0;
  b.turnOver = 1;
  b.tallyFrames = 0;
  b.lostRed = b.lostBlue = 0;
  for (int32_t i = 0; i < b.soldierCount; ++i) {
    Soldier& s = b.soldiers[i];
    // A soldier who went from 100 to 70 adds 30 to his team; one who gained health adds nothing,
    // but his new health still becomes the next baseline.
    if (s.health < s.tallyHealth) (s.team == Team::Red ? b.lostRed : b.lostBlue) += s.tallyHealth - s.health;
    s.tallyHealth = s.health;
  }
}

void NextSoldier(int32_t* current) {
  BattleStateRecord& b = BattleState;
  if (b.soldierCount <= 0) return;
  const int32_t team = b.soldiers[*current].team == Team::Red ? Team::Red : Team::Blue;
  // Noted before *current is overwritten, so this team's next search starts after the soldier who
  // has just played.
  b.lastSoldier[team] = *current;
  const int32_t other = 1 - team;
  int32_t i = (b.lastSoldier[other] + 1) % b.soldierCount;
  if (i < 0) i += b.soldierCount;
  // One full circle at most. If nobody alive is found, i is back at its starting index and that
  // one is handed out.
  for (int32_t tries = 0; tries < b.soldierCount; ++tries) {
    if (b.soldiers[i].team == other && b.soldiers[i].alive == 1) break;
    i = (i + 1) % b.soldierCount;
  }
  *current = i;
}

void EnsureWeaponAvailable() {
  BattleStateRecord& b = BattleState;
  if (b.ammo[b.currentTeam][b.currentWeapon] != 0) return;
  b.phase = BattlePhase::WeaponPanel;
  for (int32_t w = 0; w < kWeaponCount; ++w) {
    if (b.ammo[b.currentTeam][w] > 0) {
      b.currentWeapon = w;
      break;
    }
  }
  // Must follow the choice above, because the list opens on the page that holds currentWeapon.
  BuildWeaponList();
}

int32_t StartElevation(int32_t weapon) { return weapon == Weapon::ShotGun || weapon == Weapon::Lazer ? 0 : 32; }

void TurnAimLeft(Soldier* s) {
  s->aimHeading = (s->aimHeading - kAimStep) & 255;
  s->facing = s->aimHeading;
}

void TurnAimRight(Soldier* s) {
  s->aimHeading = (s->aimHeading + kAimStep) & 255;
  s->facing = s->aimHeading;
}

void RaiseAim(Soldier* s) {
  if (s->aimElevation < kHighestAim) s->aimElevation += kAimStep;
}

void LowerAim(Soldier* s) {
  s->aimElevation -= kAimStep;
  // Playback moves by single units and can leave an odd elevation, where 1 - 2 would otherwise end
  // below the ground line.
  if (s->aimElevation < 0) s->aimElevation = 0;
}

void AnimateWalk(Soldier* s) {
  if (s->walkFrame < 1 || s->walkFrame > 4) {
    s->walkFrame = 1;
    return;
  }
  s->walkTicks += 1;
  if (s->walkTicks > 3) {
    s->walkTicks = 0;
    s->walkFrame += 1;
  }
}

void SteerAimByKeys(Soldier* s, bool left, bool right) {
  BattleStateRecord& b = BattleState;
  if (!left && !right) {
    b.turnSpeed = 1;
    b.turnHoldFrames = 0;
    s->walkFrame = 0;
    return;
  }
  for (int32_t i = 0; i < b.turnSpeed; ++i) {
    if (left) {
      TurnAimLeft(s);
    } else {
      TurnAimRight(s);
    }
  }
  b.turnHoldFrames += 1;
  // From a standing start frames 1 to 3 turn 2 units each, frames 4 to 6 turn 4, and from frame 13
  // on it is 10 a frame.
  if (b.turnHoldFrames >= kFramesPerSpeedUp) {
    if (b.turnSpeed < kFastestTurn) b.turnSpeed += 1;
    b.turnHoldFrames = 0;
  }
  b.shownHeading = s->aimHeading;
  AnimateWalk(s);
}

int GrowCharge() {
  BattleStateRecord& b = BattleState;
  if (b.fireHeld != 1 || b.shotCharge >= kFullCharge) return 1;
  b.shotCharge += FrameMillis >> 1;
  return b.shotCharge >= kFullCharge;
}

void TurnLeftBy(Soldier* s, double rate) {
  // Adding 256 keeps the sum positive, so truncation rounds down as it does in TurnRightBy: facing
  // 2 at rate 1.0 gives 253.
  const int32_t heading = static_cast<int32_t>(std::trunc(256.0 - kWalkTurn * rate + s->facing)) & 255;
  s->facing = s->aimHeading = heading;
}

void TurnRightBy(Soldier* s, double rate) {
  const int32_t heading = static_cast<int32_t>(std::trunc(s->facing + kWalkTurn * rate)) & 255;
  s->facing = s->aimHeading = heading;
}

void StepForward(Soldier* s) { Step(s, 1); }
void StepBack(Soldier* s) { Step(s, -1); }

int PlayBackPlannedAim(Soldier* s) {
  BattleStateRecord& b = BattleState;
  for (int i = 0; i < 2; ++i) s->aimHeading = TurnToward(s->aimHeading, b.plannedHeading & 255);
  s->facing = s->aimHeading;
  if (s->aimElevation < b.plannedElevation) s->aimElevation += 1;
  if (s->aimElevation > b.plannedElevation) s->aimElevation -= 1;
  b.shownHeading = s->aimHeading;
  b.shownElevation = s->aimElevation;
  // The charge waits until both angles match; it starts in the same frame in which they do.
  if (s->aimHeading != (b.plannedHeading & 255) || s->aimElevation != b.plannedElevation) return 0;
  const int32_t target = b.plannedPower * 16;
  if (b.shotCharge < target) b.shotCharge += FrameMillis / 2;
  if (b.shotCharge < target) return 0;
  // Trimmed so that the shot has the planned power whatever the frame lengths: power 10 needs 160,
  // and at 30 ms a frame the eleventh step reaches 165 and is cut back.
  b.shotCharge = target;
  return 1;
}
