#include "shell/window_title.h"

#include "battle/battle_state.h"
#include "core/screen_id.h"
#include "frontend/map_select.h"
#include "platform/platform.h"

namespace {
const char kGame[] = "Dravlens";
const char kDash[] = " \u2014 ";  // an em dash between the game and the screen

// A screen's name and keys; no keys for the screens that take none.
struct ScreenHint {
  int32_t screen;
  const char* name;
  const char* keys;
};
const ScreenHint kScreenHints[] = {
    {Screen::MainMenu, "Main menu", "\u2191\u2193 choose \u00b7 Enter select"},
    {Screen::Settings, "Settings",
     "\u2191\u2193 choose \u00b7 \u2190\u2192/Enter change \u00b7 Tab done \u00b7 Backspace back"},
    {Screen::MapSelect, "Map selection",
     "\u2190\u2192\u2191\u2193 choose \u00b7 Enter/Tab play \u00b7 Backspace back"},
    {Screen::Shop, "Shop",
     "\u2191\u2193 choose \u00b7 \u2192/Enter buy \u00b7 \u2190 sell \u00b7 Tab done \u00b7 Backspace back"},
    {Screen::About, "About", "Enter back"},
};

// The battle's panel tabs and its weapon list, by BattleState.phase.
struct PhaseHint {
  BattlePhase phase;
  const char* name;
  const char* keys;
};
const PhaseHint kPhaseHints[] = {
    {BattlePhase::WeaponTab, "weapon tab",
     "\u2190\u2192 weapon \u00b7 Enter weapon list \u00b7 Tab next tab \u00b7 Esc pause"},
    {BattlePhase::FireTab, "fire tab",
     "\u2190\u2192 turn \u00b7 \u2191\u2193 raise/lower \u00b7 hold Space to fire \u00b7 Tab next tab \u00b7 "
     "Backspace previous tab \u00b7 Esc pause"},
    {BattlePhase::WalkTab, "walk tab",
     "\u2191\u2193 walk \u00b7 \u2190\u2192 turn \u00b7 Tab next tab \u00b7 Backspace previous tab \u00b7 Esc pause"},
    {BattlePhase::LookTab, "look tab", "Tab next tab \u00b7 Backspace previous tab \u00b7 Esc pause"},
    {BattlePhase::OptionsTab, "options tab",
     "\u2190\u2192 detail \u00b7 Enter follow shots on/off \u00b7 Backspace previous tab \u00b7 Esc pause"},
    {BattlePhase::WeaponPanel, "weapon list", "\u2191\u2193 choose \u00b7 Enter/Tab take \u00b7 Esc pause"},
};
const char kPausedHint[] = "Battle, paused: \u2191\u2193 choose \u00b7 Enter select";

std::string Titled(const std::string& name, const char* keys) { return kGame + std::string(kDash) + name + ": " + keys; }

std::string BattleTitle() {
  if (BattleState.paused) return kGame + std::string(kDash) + kPausedHint;
  for (const PhaseHint& hint : kPhaseHints) {
    if (hint.phase == BattleState.phase) return Titled(std::string("Battle, ") + hint.name, hint.keys);
  }
  return kGame;
}

// The map selection names the chosen map, counted from 1 as a player counts.
std::string HintedName(const ScreenHint& hint) {
  if (hint.screen != Screen::MapSelect || mapCount <= 0) return hint.name;
  return std::string(hint.name) + ", map " + std::to_string(selectedMap + 1) + " of " + std::to_string(mapCount);
}
}  // namespace

std::string WindowTitleFor(int32_t screen) {
  if (screen == Screen::Battle) return BattleTitle();
  for (const ScreenHint& hint : kScreenHints) {
    if (hint.screen == screen) return Titled(HintedName(hint), hint.keys);
  }
  return kGame;  // the splash, the fades and the menu's intro take no keys
}

void UpdateWindowTitle() { PlatformSetTitle(WindowTitleFor(ScreenId)); }
