/*
 * Counts what happened in the game by comparing two snapshots, one taken before a frame and one
 * after. Each kind of event is a test on such a pair, listed in kEvents; Frame runs them all and
 * also charges the frame to the screen it began on, and Print writes the sums. Most tests look for
 * a change between the snapshots, so a state that lasts many frames counts once.
 */
#include "soak_tally.h"

#include <iterator>

#include "core/screen_id.h"

namespace {
// The same place as PauseOnSave in the player's kPauseSituations.
constexpr int32_t kSaveItem = 2;  // the pause menu's SAVE GAME

bool InBattle(const GlimpseOfGame& g) { return g.screen == Screen::Battle; }

bool Begun(const GlimpseOfGame& before, const GlimpseOfGame& after) {
  // The shop must lead straight into the battle, which tells a new battle from one resumed out of
  // the main menu.
  return before.screen == Screen::Shop && InBattle(after);
}
bool Resumed(const GlimpseOfGame& before, const GlimpseOfGame& after) {
  return before.screen == Screen::MainMenu && InBattle(after);
}
bool Shot(const GlimpseOfGame& before, const GlimpseOfGame& after) {
  // Only the step from no shot to a shot counts, so one that flies for 50 frames adds 1.
  return InBattle(before) && InBattle(after) && !before.shotInFlight && after.shotInFlight;
}
bool Ended(const GlimpseOfGame& before, const GlimpseOfGame& after, BattleOutcome outcome) {
  // The outcome must leave Playing in this very frame, so the end screen's later frames add
  // nothing.
  return InBattle(before) && before.outcome == BattleOutcome::Playing && after.outcome == outcome;
}
bool Won(const GlimpseOfGame& before, const GlimpseOfGame& after) {
  return Ended(before, after, BattleOutcome::Victory);
}
bool Drawn(const GlimpseOfGame& before, const GlimpseOfGame& after) {
  return Ended(before, after, BattleOutcome::Draw);
}
// Left through the pause menu's ABORT, before anyone won.
bool Abandoned(const GlimpseOfGame& before, const GlimpseOfGame& after) {
  return InBattle(before) && after.screen == Screen::FadeToMenu && after.outcome == BattleOutcome::Playing;
}
// The menu closed from its SAVE GAME entry: the battle was written.
bool Saved(const GlimpseOfGame& before, const GlimpseOfGame& after) {
  return InBattle(before) && before.paused && before.pauseCursor == kSaveItem && !after.paused;
}

struct EventKind {
  const char* name;
  bool (*happened)(const GlimpseOfGame& before, const GlimpseOfGame& after);
};
// The order is shared with events_, by index; new kinds go with a larger kEventKinds.
const EventKind kEvents[] = {
    {"battles begun", Begun}, {"resumed", Resumed}, {"shots", Shot},  {"won", Won},
    {"drawn", Drawn},         {"abandoned", Abandoned}, {"saved", Saved},
};
// The last of the kScreenSlots places, after the ids 0 ... 9.
constexpr int kQuitSlot = 10;

int ScreenSlot(int32_t screen) {
  if (screen == Screen::Quit) return kQuitSlot;
  // -1 keeps an id without a slot from indexing screenFrames_.
  return screen >= 0 && screen < kQuitSlot ? screen : -1;
}
}  // namespace

GlimpseOfGame GlimpseGame() {
  const BattleStateRecord& b = BattleState;
  return {ScreenId, b.paused, b.pauseCursor, b.shotInFlight, b.outcome};
}

void SoakTally::Frame(const GlimpseOfGame& before, const GlimpseOfGame& after) {
  static_assert(std::size(kEvents) == kEventKinds);
  // The tests are independent, so one frame may add to several counts.
  for (int k = 0; k < kEventKinds; ++k) events_[k] += kEvents[k].happened(before, after) ? 1 : 0;
  if (const int slot = ScreenSlot(before.screen); slot >= 0) ++screenFrames_[slot];
}

void SoakTally::Print(std::FILE* out) const {
  std::fprintf(out, "dravlens-soak: %ld sessions", sessions_);
  for (int k = 0; k < kEventKinds; ++k) std::fprintf(out, ", %ld %s", events_[k], kEvents[k].name);
  std::fprintf(out, "\ndravlens-soak: frames by screen:");
  for (int slot = 0; slot < kScreenSlots; ++slot) {
    if (!screenFrames_[slot]) continue;
    // Slot 10 is turned back into Screen::Quit, the reverse of ScreenSlot, before its name is
    // looked up.
    std::fprintf(out, " %s %ld", ScreenName(slot == kQuitSlot ? Screen::Quit : slot), screenFrames_[slot]);
  }
  std::fprintf(out, "\n");
}
