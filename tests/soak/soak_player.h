// The soak's player: a seeded stream of key events that taps, holds and
// repeats every game key. What it presses depends on what the game shows, so
// that menus lead into battles, battles are fought, saved, resumed and ended,
// and the game is only now and then left through the menu's EXIT.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

// What the player can tell of the game before a frame: the screen and,
// where it matters, the entry under a cursor or the battle's phase.
enum class Situation : int {
  Waiting,        // splash, menu intro, fades: nothing to choose
  About,
  MenuOnNewGame,
  MenuOnResume,
  MenuOnAbout,
  MenuOnExit,
  Settings,
  MapSelect,
  Shop,
  Aiming,         // the fire tab on a person's turn
  Watching,       // the fire tab while a shot flies, the tally, or the computer plays
  EndScreen,      // victory or draw
  WeaponTab,
  WalkTab,
  LookTab,
  OptionsTab,
  WeaponPanel,
  PauseOnResume,
  PauseOnSound,
  PauseOnSave,
  PauseOnAbort,
};

// The situation the game is in now, read from the screens' own state.
Situation CurrentSituation();

// One key event for the platform's queue.
struct SoakKeyEvent {
  bool down;  // false: released
  GameKey key;
};

// A small generator of the soak's own (64-bit, SplitMix), so that a seed
// gives the same run wherever it is built.
class SoakRandom {
 public:
  explicit SoakRandom(uint64_t seed) : state_(seed) {}
  // The next 32 random bits.
  uint32_t Next();
  // Uniform in lowest ... highest, both included; lowest when highest < lowest.
  int Between(int lowest, int highest);

 private:
  uint64_t state_;
};

class SoakPlayer {
 public:
  // The same seed gives the same events for the same situations.
  explicit SoakPlayer(uint64_t seed);
  // Appends the events to deliver before the next frame, which the game will
  // run in `situation`; call once a frame, frames counted by the calls.
  void NextFrame(Situation situation, std::vector<SoakKeyEvent>* events);
  // The game was started again: every key still down is let go at the next
  // frame, and the next move starts then.
  void Restarted();

 private:
  struct HeldKey {
    long releaseAt = -1;   // frame of the key-up; -1 while the key is up
    long nextRepeat = -1;  // frame of the next repeated key-down; -1 none
  };
  void ReleaseAndRepeat(std::vector<SoakKeyEvent>* events);
  void StartMove(Situation situation, std::vector<SoakKeyEvent>* events);
  void Press(GameKey key, long releaseAt, bool repeating, std::vector<SoakKeyEvent>* events);

  SoakRandom random_;
  std::array<HeldKey, kGameKeyCount> held_{};
  long frame_ = 0;
  long nextMoveAt_ = 0;
  bool releaseAll_ = false;
};
