// The computer's Blue: it finds its shot by firing trial shots through the
// battle's own flight and damage code on a backed-up soldier table, keeps the
// one that leaves it strongest against Red, then spoils the aim by its
// level's error.
#pragma once

#include <cstdint>

constexpr int32_t kTrialElevations[] = {0, 18, 36};
constexpr int32_t kTrialPowers[] = {5, 15, 25, 35, 45, 55};
constexpr int32_t kNoScore = -9999;
// The strongest shot the computer plans, past the full charge a player's
// fire key reaches.
constexpr int32_t kHighestPlannedPower = 59;

// The trial mode: simulating set and the soldiers (and the projectile table)
// backed up; each trial is undone by copying the soldiers back; the end
// restores both and clears the mode.
void BeginTrials();
void UndoTrial();
void EndTrials();

// Each team's strength: its living soldiers' health plus 50 each.
struct Strengths {
  int32_t red, blue;
};
Strengths TeamStrength();

// One trial shot of `weapon` from the current soldier at heading, elevation
// and power, flown until nothing flies (trial mode already on).
void FireTrialShot(int32_t weapon, int32_t heading, int32_t elevation, int32_t power);

// What a search found: the best trial's score (the own team's strength less
// the other's), and how many trials it fired.
struct SearchReport {
  int32_t bestScore;
  int32_t trials;
};

// Tries every weapon the team holds (but the Teleport and the IR Locker)
// at the three headings around each living enemy, three elevations and six
// powers (the straight-line weapons once a heading) and writes the best into
// currentWeapon and the planned aim; the first of equal scores wins. Leaves
// soldiers, landscape and projectiles as they were.
SearchReport FindBestShot();

// The search and the level's error: 0 "Easy" heading -8 ... +7 and power
// -3 ... +2, 1 "Normal" -4 ... +3 and -2 ... +1, 2 "Hard" none; any other
// level searches nothing (no trials, kNoScore). The power ends within 1 ... 59.
SearchReport PlanComputerShot(int32_t level);
