// What the soak saw the game do (battles begun and ended, shots, saves,
// frames on each screen), so its report shows that the keys reached
// everything they were meant to.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "battle/battle_state.h"

// The few things of the game the tally compares before and after a frame.
struct GlimpseOfGame {
  int32_t screen;
  int32_t paused;
  int32_t pauseCursor;
  int32_t shotInFlight;
  BattleOutcome outcome;
};

// The game as it stands now.
GlimpseOfGame GlimpseGame();

class SoakTally {
 public:
  // One frame ran, taking the game from `before` to `after`.
  void Frame(const GlimpseOfGame& before, const GlimpseOfGame& after);
  // The game was started (the first time too).
  void Started() { ++sessions_; }
  // Two lines: the counts of events, then the frames of each screen.
  void Print(std::FILE* out) const;

 private:
  static constexpr int kEventKinds = 7;  // see kEvents in soak_tally.cpp
  static constexpr int kScreenSlots = 11;  // Screen::Battle ... Screen::About, then Quit
  long sessions_ = 0;
  std::array<long, kEventKinds> events_{};
  std::array<long, kScreenSlots> screenFrames_{};
};
