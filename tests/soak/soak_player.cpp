/*
 * Turns what the game shows into a seeded stream of key-downs and key-ups, one batch for each
 * frame. CurrentSituation condenses the game's global state into one Situation. NextFrame then
 * releases or repeats the keys already down and, once the last move has run its time, draws a new
 * move, mostly from the weighted rows of that situation. The random choices come from one
 * SoakRandom, so the order and number of draws belong to what a seed means: a changed weight, a
 * reordered row or an extra draw gives another run for the same seed.
 */
#include "soak_player.h"

#include <algorithm>

#include "battle/battle_state.h"
#include "core/screen_id.h"
#include "core/settings.h"
#include "frontend/main_menu.h"

namespace {
using K = GameKey;
using S = Situation;

// AnyMove draws a gesture by its number, 0 ... 3, so a gesture added here needs a wider range
// there before it can be drawn.
enum class Gesture : int {
  Wait,           // no key for shortest ... longest frames
  Tap,            // down, and up two frames later, as a script's `tap`
  Hold,           // down for shortest ... longest frames
  HoldRepeating,  // the same, with the system's repeated key-downs
};

// One row of the player's habits. Rows of the same situation compete by weight, and their order
// decides which random number selects which row.
struct Move {
  Situation situation;
  Gesture gesture;
  // StartMove presses nothing for a Wait, so the key in those rows is only a filler.
  GameKey key;
  // Both ends are included. A Tap takes kTapFrames instead, which is why its rows carry 0, 0.
  int shortest, longest;  // frames (Wait, Hold, HoldRepeating)
  // A share of the sum over the situation's rows, not a percentage: MenuOnExit has 70 and 25, so
  // Start is drawn 25 times in 95.
  int weight;
};

// What the player does in each situation, and how often. The weights lead
// the game forward (Done in the menus, Start in the fire tab) and keep the
// ways out (EXIT, ABORT) rare enough that battles are fought first.
// clang-format off
const Move kMoves[] = {
  {S::Waiting,       Gesture::Wait, K::Up,    1, 30, 90},
  {S::About,         Gesture::Wait, K::Up,    5, 40, 50},
  {S::About,         Gesture::Tap,  K::Start, 0, 0,  10},
  {S::About,         Gesture::Tap,  K::A,     0, 0,  10},
  {S::About,         Gesture::Tap,  K::B,     0, 0,  10},
  {S::MenuOnNewGame, Gesture::Tap,  K::Start, 0, 0,  60},
  {S::MenuOnNewGame, Gesture::Tap,  K::B,     0, 0,  10},
  {S::MenuOnNewGame, Gesture::Tap,  K::A,     0, 0,  5},
  {S::MenuOnNewGame, Gesture::Tap,  K::Down,  0, 0,  20},
  {S::MenuOnNewGame, Gesture::Wait, K::Up,    1, 20, 10},
  {S::MenuOnResume,  Gesture::Tap,  K::Start, 0, 0,  50},
  {S::MenuOnResume,  Gesture::Tap,  K::Up,    0, 0,  20},
  {S::MenuOnResume,  Gesture::Tap,  K::Down,  0, 0,  10},
  {S::MenuOnAbout,   Gesture::Tap,  K::Up,    0, 0,  50},
  {S::MenuOnAbout,   Gesture::Tap,  K::Start, 0, 0,  10},
  {S::MenuOnAbout,   Gesture::Tap,  K::Down,  0, 0,  20},
  {S::MenuOnExit,    Gesture::Tap,  K::Up,    0, 0,  70},
  {S::MenuOnExit,    Gesture::Tap,  K::Start, 0, 0,  25},
  {S::Settings,      Gesture::Tap,  K::B,     0, 0,  30},
  {S::Settings,      Gesture::Tap,  K::A,     0, 0,  3},
  {S::Settings,      Gesture::Tap,  K::Up,    0, 0,  10},
  {S::Settings,      Gesture::Tap,  K::Down,  0, 0,  10},
  {S::Settings,      Gesture::Tap,  K::Left,  0, 0,  10},
  {S::Settings,      Gesture::Tap,  K::Right, 0, 0,  10},
  {S::Settings,      Gesture::Tap,  K::Start, 0, 0,  8},
  {S::Settings,      Gesture::Wait, K::Up,    1, 10, 5},
  {S::MapSelect,     Gesture::Tap,  K::B,     0, 0,  25},
  {S::MapSelect,     Gesture::Tap,  K::Start, 0, 0,  10},
  {S::MapSelect,     Gesture::Tap,  K::A,     0, 0,  3},
  {S::MapSelect,     Gesture::Tap,  K::Up,    0, 0,  10},
  {S::MapSelect,     Gesture::Tap,  K::Down,  0, 0,  10},
  {S::MapSelect,     Gesture::Tap,  K::Left,  0, 0,  10},
  {S::MapSelect,     Gesture::Tap,  K::Right, 0, 0,  10},
  {S::Shop,          Gesture::Tap,  K::B,     0, 0,  25},
  {S::Shop,          Gesture::Tap,  K::A,     0, 0,  4},
  {S::Shop,          Gesture::Tap,  K::Up,    0, 0,  10},
  {S::Shop,          Gesture::Tap,  K::Down,  0, 0,  12},
  {S::Shop,          Gesture::Tap,  K::Start, 0, 0,  10},
  {S::Shop,          Gesture::Tap,  K::Right, 0, 0,  8},
  {S::Shop,          Gesture::Tap,  K::Left,  0, 0,  4},
  {S::Aiming,        Gesture::Hold, K::Start, 3, 60, 30},
  {S::Aiming,        Gesture::HoldRepeating, K::Start, 20, 80, 10},
  {S::Aiming,        Gesture::Hold, K::Left,  1, 40, 12},
  {S::Aiming,        Gesture::HoldRepeating, K::Right, 1, 40, 12},
  {S::Aiming,        Gesture::Hold, K::Up,    1, 20, 8},
  {S::Aiming,        Gesture::Hold, K::Down,  1, 20, 8},
  {S::Aiming,        Gesture::Tap,  K::A,     0, 0,  6},
  {S::Aiming,        Gesture::Tap,  K::B,     0, 0,  6},
  {S::Aiming,        Gesture::Tap,  K::C,     0, 0,  3},
  {S::Aiming,        Gesture::Wait, K::Up,    1, 20, 5},
  {S::Watching,      Gesture::Wait, K::Up,    5, 40, 80},
  {S::Watching,      Gesture::Tap,  K::C,     0, 0,  2},
  {S::Watching,      Gesture::Tap,  K::Start, 0, 0,  2},
  {S::EndScreen,     Gesture::Wait, K::Up,    10, 60, 40},
  {S::EndScreen,     Gesture::Tap,  K::Start, 0, 0,  20},
  {S::EndScreen,     Gesture::Tap,  K::A,     0, 0,  5},
  {S::EndScreen,     Gesture::Tap,  K::B,     0, 0,  5},
  {S::WeaponTab,     Gesture::Tap,  K::Start, 0, 0,  20},
  {S::WeaponTab,     Gesture::Tap,  K::Left,  0, 0,  15},
  {S::WeaponTab,     Gesture::Tap,  K::Right, 0, 0,  15},
  {S::WeaponTab,     Gesture::Tap,  K::B,     0, 0,  25},
  {S::WeaponTab,     Gesture::Tap,  K::C,     0, 0,  1},
  {S::WeaponTab,     Gesture::Wait, K::Up,    1, 10, 5},
  {S::WalkTab,       Gesture::HoldRepeating, K::Up, 1, 40, 20},
  {S::WalkTab,       Gesture::Hold, K::Down,  1, 40, 10},
  {S::WalkTab,       Gesture::Hold, K::Left,  1, 40, 10},
  {S::WalkTab,       Gesture::Hold, K::Right, 1, 40, 10},
  {S::WalkTab,       Gesture::Tap,  K::A,     0, 0,  25},
  {S::WalkTab,       Gesture::Tap,  K::B,     0, 0,  5},
  {S::WalkTab,       Gesture::Tap,  K::C,     0, 0,  1},
  {S::LookTab,       Gesture::Wait, K::Up,    5, 30, 20},
  {S::LookTab,       Gesture::Tap,  K::A,     0, 0,  40},
  {S::LookTab,       Gesture::Tap,  K::B,     0, 0,  10},
  {S::OptionsTab,    Gesture::Hold, K::Left,  1, 20, 10},
  {S::OptionsTab,    Gesture::Hold, K::Right, 1, 20, 10},
  {S::OptionsTab,    Gesture::Tap,  K::Start, 0, 0,  10},
  {S::OptionsTab,    Gesture::Tap,  K::A,     0, 0,  40},
  {S::WeaponPanel,   Gesture::Tap,  K::Up,    0, 0,  20},
  {S::WeaponPanel,   Gesture::Tap,  K::Down,  0, 0,  25},
  {S::WeaponPanel,   Gesture::Tap,  K::Start, 0, 0,  25},
  {S::WeaponPanel,   Gesture::Tap,  K::B,     0, 0,  15},
  {S::WeaponPanel,   Gesture::Tap,  K::C,     0, 0,  1},
  {S::PauseOnResume, Gesture::Tap,  K::Start, 0, 0,  30},
  {S::PauseOnResume, Gesture::Tap,  K::Down,  0, 0,  45},
  {S::PauseOnResume, Gesture::Tap,  K::A,     0, 0,  5},
  {S::PauseOnResume, Gesture::Tap,  K::B,     0, 0,  5},
  {S::PauseOnSound,  Gesture::Tap,  K::Down,  0, 0,  45},
  {S::PauseOnSound,  Gesture::Tap,  K::Up,    0, 0,  10},
  {S::PauseOnSound,  Gesture::Tap,  K::Start, 0, 0,  8},
  {S::PauseOnSave,   Gesture::Tap,  K::Start, 0, 0,  45},
  {S::PauseOnSave,   Gesture::Tap,  K::Down,  0, 0,  20},
  {S::PauseOnSave,   Gesture::Tap,  K::Up,    0, 0,  10},
  {S::PauseOnAbort,  Gesture::Tap,  K::Start, 0, 0,  25},
  {S::PauseOnAbort,  Gesture::Tap,  K::Up,    0, 0,  40},
};
// clang-format on

// One move in this many is any key and gesture, whatever the situation, so
// every key reaches every screen.
constexpr int kAnyMoveOneIn = 25;
// One move in this many leaves its key down while the next one starts.
constexpr int kChordOneIn = 20;
constexpr int kLongestAnyHold = 90;
// At least one frame lies between release and next press unless the move is a chord, so the game
// sees the key up in between.
constexpr int kLongestGap = 4;  // frames between one move's release and the next
// Down before frame 10 means up before frame 12: the game runs two frames with the key held.
constexpr int kTapFrames = 2;
// A held key repeats after about half a second, then every other frame.
constexpr int kRepeatDelay = 16;
constexpr int kRepeatEvery = 2;

// Indexed by the menu's cursor, so the order must follow the entries on the screen.
const Situation kMenuSituations[] = {S::MenuOnNewGame, S::MenuOnResume, S::MenuOnAbout, S::MenuOnExit};
// Indexed by pauseCursor. Place 2, PauseOnSave, is the entry soak_tally.cpp calls kSaveItem; the
// two must move together.
const Situation kPauseSituations[] = {S::PauseOnResume, S::PauseOnSound, S::PauseOnSave, S::PauseOnAbort};

struct ScreenSituation {
  int32_t screen;
  Situation situation;
};
// Screens whose id alone settles the situation. Battle and MainMenu are absent because
// CurrentSituation handles them first, with a cursor or phase.
const ScreenSituation kScreenSituations[] = {
    {Screen::Shop, S::Shop},         {Screen::MapSelect, S::MapSelect}, {Screen::Settings, S::Settings},
    {Screen::About, S::About},
};

// Indexed by the battle's phase, so the order must match its numeric values; place 1 is the fire
// tab, which BattleSituation refines further.
const Situation kTabSituations[] = {S::WeaponTab, S::Aiming, S::WalkTab, S::LookTab, S::OptionsTab, S::WeaponPanel};

// `table[index]`, or the table's first entry for an index outside it.
template <size_t N>
Situation Pick(const Situation (&table)[N], int32_t index) {
  // The sign is tested before the cast, since a negative index would become a huge size_t.
  return index >= 0 && static_cast<size_t>(index) < N ? table[index] : table[0];
}

bool PersonAims() {
  const BattleStateRecord& b = BattleState;
  // The computer plays only Blue, and only when the opponent setting is 1; with any other value
  // both teams count as persons.
  const bool computer = b.currentTeam == Team::Blue && GameSettings.opponent == 1;
  return !computer && !b.shotInFlight && !b.turnOver;
}

Situation BattleSituation() {
  const BattleStateRecord& b = BattleState;
  // The pause menu comes first because it takes the keys whatever tab lies under it.
  if (b.paused) return Pick(kPauseSituations, b.pauseCursor);
  const Situation tab = Pick(kTabSituations, static_cast<int32_t>(b.phase));
  // Only the fire tab depends on outcome and turn; the other tabs are reported as they are, even
  // after the battle is decided.
  if (tab != S::Aiming) return tab;
  if (b.outcome != BattleOutcome::Playing) return S::EndScreen;
  return PersonAims() ? S::Aiming : S::Watching;
}

int TotalWeight(Situation situation) {
  int total = 0;
  for (const Move& m : kMoves) total += m.situation == situation ? m.weight : 0;
  return total;
}

// A move of the situation's rows, drawn by weight; a situation without rows waits.
Move DrawMove(Situation situation, SoakRandom* random) {
  // With weights 70 and 25 this draws 0 ... 94. A draw of 80 passes the first row, leaving 10, and
  // 10 is below 25, so the second row is taken. Without rows the total is 0, Between(0, -1) gives
  // 0, and the loop finds nothing.
  int left = random->Between(0, TotalWeight(situation) - 1);
  for (const Move& m : kMoves) {
    if (m.situation != situation) continue;
    if (left < m.weight) return m;
    left -= m.weight;
  }
  return {situation, Gesture::Wait, K::Up, 1, 30, 1};
}

Move AnyMove(Situation situation, SoakRandom* random) {
  const auto gesture = static_cast<Gesture>(random->Between(0, 3));
  const auto key = static_cast<GameKey>(random->Between(0, kGameKeyCount - 1));
  // This draws only the upper bound; StartMove draws the length from 1 up to it, so short holds
  // are more frequent than long ones.
  return {situation, gesture, key, 1, random->Between(1, kLongestAnyHold), 1};
}
}  // namespace

Situation CurrentSituation() {
  if (ScreenId == Screen::Battle) return BattleSituation();
  if (ScreenId == Screen::MainMenu) return Pick(kMenuSituations, MenuState.menuCursor);
  for (const ScreenSituation& s : kScreenSituations) {
    if (s.screen == ScreenId) return s.situation;
  }
  // A screen not named above, such as a fade, offers nothing to choose, so the player mostly
  // waits.
  return S::Waiting;
}

uint32_t SoakRandom::Next() {
  // The state advances before it is mixed, so a seed of 0 works like any other. Unsigned 64-bit
  // arithmetic wraps the same way on every platform, which keeps runs repeatable.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

int SoakRandom::Between(int lowest, int highest) {
  // Returns without calling Next, so a range of one value uses up no random number.
  if (highest <= lowest) return lowest;
  // Both ends count, hence the + 1: for 1 ... 4 the span is 4, the remainder 0 ... 3, and the
  // result 1 ... 4. The difference must fit an int.
  const uint32_t span = static_cast<uint32_t>(highest - lowest) + 1;
  return lowest + static_cast<int>(Next() % span);
}

SoakPlayer::SoakPlayer(uint64_t seed) : random_(seed) {}

void SoakPlayer::NextFrame(Situation situation, std::vector<SoakKeyEvent>* events) {
  // Releases go before new presses, so a key due up in this frame gives a key-up and then a fresh
  // key-down, not a repeat of the old hold.
  ReleaseAndRepeat(events);
  if (frame_ >= nextMoveAt_) StartMove(situation, events);
  ++frame_;
}

void SoakPlayer::Restarted() {
  // Only notes the wish, since there is no event list here; the next NextFrame sends the key-ups.
  // The frame count and the random state carry on, so the run stays one sequence across restarts.
  releaseAll_ = true;
  nextMoveAt_ = frame_;
}

void SoakPlayer::ReleaseAndRepeat(std::vector<SoakKeyEvent>* events) {
  for (int k = 0; k < kGameKeyCount; ++k) {
    HeldKey& held = held_[k];
    if (held.releaseAt < 0) continue;
    // Release is tested before repeat. A repeating hold of 20 frames begun at frame 100 repeats at
    // 116 and 118 and only goes up at 120.
    if (releaseAll_ || frame_ >= held.releaseAt) {
      events->push_back({false, static_cast<GameKey>(k)});
      // Back to -1 in both fields, which marks the key as up for the next pass.
      held = HeldKey{};
    } else if (held.nextRepeat >= 0 && frame_ >= held.nextRepeat) {
      events->push_back({true, static_cast<GameKey>(k)});
      held.nextRepeat += kRepeatEvery;
    }
  }
  // Cleared after the whole loop, so that one restart reaches every held key.
  releaseAll_ = false;
}

void SoakPlayer::StartMove(Situation situation, std::vector<SoakKeyEvent>* events) {
  // The draws below follow a fixed order: any or not, the move, its length, the chord, the gap.
  // Moving one changes what every seed plays.
  const bool any = random_.Between(1, kAnyMoveOneIn) == 1;
  const Move move = any ? AnyMove(situation, &random_) : DrawMove(situation, &random_);
  const int length = move.gesture == Gesture::Tap ? kTapFrames : random_.Between(move.shortest, move.longest);
  if (move.gesture != Gesture::Wait) {
    Press(move.key, frame_ + length, move.gesture == Gesture::HoldRepeating, events);
  }
  const bool chord = random_.Between(1, kChordOneIn) == 1;
  // A chord starts the next move one frame later while this key stays down until its own
  // releaseAt; after a Wait it just cuts the wait short. Otherwise a tap at frame 10 puts the next
  // move at 13 ... 16.
  nextMoveAt_ = chord ? frame_ + 1 : frame_ + length + random_.Between(1, kLongestGap);
}

void SoakPlayer::Press(GameKey key, long releaseAt, bool repeating, std::vector<SoakKeyEvent>* events) {
  HeldKey& held = held_[static_cast<int>(key)];
  // A key that is still down is pressed again as a repeat and held longer.
  held.releaseAt = std::max(held.releaseAt, releaseAt);
  // The latest press decides about repeating: a plain press of a key that was repeating stops the
  // repeats, though the longer hold remains.
  held.nextRepeat = repeating ? frame_ + kRepeatDelay : -1;
  events->push_back({true, key});
}
