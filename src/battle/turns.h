// The turn's rules: the damage tally that ends a turn, whose turn is next,
// the weapon a team falls back on, and how a soldier turns, aims and walks.
#pragma once

#include <cstdint>

struct Soldier;

constexpr int32_t kStepsPerTurn = 61;
constexpr int32_t kHighestAim = 50;
constexpr int32_t kLargestClimb = 10;  // height units a step may climb

// Ends the turn: the fire tab, the shot over, the tally on; each team's
// health lost since the last tally (lostRed, lostBlue), and every soldier's
// tallyHealth brought up to date.
void EndTurnTally();
// The next soldier of the other team after the one that last played for it,
// skipping the dead; `current` becomes it and is remembered as its team's
// last soldier.
void NextSoldier(int32_t* current);
// With no unit of currentWeapon left, switches to the team's first weapon
// with units and opens the weapon panel on it.
void EnsureWeaponAvailable();
// The elevation a soldier takes up on changing to weapon `weapon`: flat for
// the two beams, 45 degrees for everything else.
int32_t StartElevation(int32_t weapon);

// Aim steering of the fire tab: two heading units a call, facing following;
// two elevation units, kept to 0 ... 50.
void TurnAimLeft(Soldier* s);
void TurnAimRight(Soldier* s);
void RaiseAim(Soldier* s);
void LowerAim(Soldier* s);
// Steps the walking cycle: frames 1 ... 4 four calls each, frame 5 one.
void AnimateWalk(Soldier* s);
// The fire tab's turning by the held keys (Left wins): turnSpeed steps of
// two a frame, one faster after every three frames of turning up to 5, back
// to 1 when neither is held; the soldier walks on the spot while it turns.
void SteerAimByKeys(Soldier* s, bool left, bool right);
// One frame of the power bar: while Start is held below the full charge it
// grows by half the last frame's milliseconds. 1 when the shot is due (the
// key was let go, or the charge is full).
int GrowCharge();

// The walk tab's turning: 5 heading units times `rate` (1.0 in the game).
void TurnLeftBy(Soldier* s, double rate);
void TurnRightBy(Soldier* s, double rate);
// One step along (or against) the facing, taken only while steps are left,
// onto ground at most 10 above the ground left and onto a cell of the map;
// a refused step costs nothing.
void StepForward(Soldier* s);
void StepBack(Soldier* s);

// One frame of the computer playing back its planned aim: two heading steps
// the short way round, one elevation step, then the charge toward
// plannedPower * 16; 1 when the charge is complete and the shot is due.
int PlayBackPlannedAim(Soldier* s);
