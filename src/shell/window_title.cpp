#include "shell/window_title.h"

#include <cstring>
#include <vector>

#include "battle/battle_state.h"
#include "core/screen_id.h"
#include "frontend/map_select.h"
#include "platform/key_config.h"
#include "platform/platform.h"

namespace {
const char kGame[] = "Dravlens";
const char kDash[] = " \u2014 ";  // an em dash between the game and the screen

// The hints name the game's keys in braces; each is shown as the player's
// keyboard names it (see KeyLabel). "{START|Space}" prefers Space when it is
// one of START's keys. Keys in braces side by side ("{UP}{DOWN}") read as
// one pair: "\u2191\u2193" for arrows, "I/K" otherwise.
struct ScreenHint {
  int32_t screen;
  const char* name;
  const char* keys;
};
const ScreenHint kScreenHints[] = {
    {Screen::MainMenu, "Main menu", "{UP}{DOWN} choose \u00b7 {START} select"},
    {Screen::Settings, "Settings",
     "{UP}{DOWN} choose \u00b7 {LEFT}{RIGHT}/{START} change \u00b7 {B} done \u00b7 {A} back"},
    {Screen::MapSelect, "Map selection", "{LEFT}{RIGHT}{UP}{DOWN} choose \u00b7 {START}/{B} play \u00b7 {A} back"},
    {Screen::Shop, "Shop", "{UP}{DOWN} choose \u00b7 {RIGHT}/{START} buy \u00b7 {LEFT} sell \u00b7 {B} done \u00b7 {A} back"},
    {Screen::About, "About", "{START} back"},
};

// The battle's panel tabs and its weapon list, by BattleState.phase.
struct PhaseHint {
  BattlePhase phase;
  const char* name;
  const char* keys;
};
const PhaseHint kPhaseHints[] = {
    {BattlePhase::WeaponTab, "weapon tab",
     "{LEFT}{RIGHT} weapon \u00b7 {START} weapon list \u00b7 {B} next tab \u00b7 {C} pause"},
    {BattlePhase::FireTab, "fire tab",
     "{LEFT}{RIGHT} turn \u00b7 {UP}{DOWN} raise/lower \u00b7 hold {START|Space} to fire \u00b7 {B} next tab \u00b7 "
     "{A} previous tab \u00b7 {C} pause"},
    {BattlePhase::WalkTab, "walk tab",
     "{UP}{DOWN} walk \u00b7 {LEFT}{RIGHT} turn \u00b7 {B} next tab \u00b7 {A} previous tab \u00b7 {C} pause"},
    {BattlePhase::LookTab, "look tab", "{B} next tab \u00b7 {A} previous tab \u00b7 {C} pause"},
    {BattlePhase::OptionsTab, "options tab",
     "{LEFT}{RIGHT} detail \u00b7 {START} follow shots on/off \u00b7 {A} previous tab \u00b7 {C} pause"},
    {BattlePhase::WeaponPanel, "weapon list", "{UP}{DOWN} choose \u00b7 {START}/{B} take \u00b7 {C} pause"},
};
const char kPausedHint[] = "{UP}{DOWN} choose \u00b7 {START} select";

// Keyboard names shown otherwise than SDL spells them.
struct ShownName {
  const char* input;
  const char* shown;
  bool arrow;
};
const ShownName kShownNames[] = {
    {"Up", "\u2191", true},      {"Down", "\u2193", true},  {"Left", "\u2190", true},
    {"Right", "\u2192", true},   {"Return", "Enter", false}, {"Keypad Enter", "Enter", false},
    {"Escape", "Esc", false},
};
// The keys a player knows best, in the order a hint prefers them.
const char* const kFamiliarInputs[] = {"Up", "Down", "Left", "Right", "Return", "Tab", "Backspace", "Escape", "Space"};

// The same in the game's small font, which draws ASCII only.
const ShownName kPlainNames[] = {
    {"Up", "^", true},       {"Down", "v", true},       {"Left", "<", true},
    {"Right", ">", true},    {"Return", "Enter", false}, {"Keypad Enter", "Enter", false},
    {"Escape", "Esc", false},
};

const ShownName* ShownNameOf(const std::string& input, bool plain) {
  for (const ShownName& n : plain ? kPlainNames : kShownNames) {
    if (input == n.input) return &n;
  }
  return nullptr;
}

bool Has(const std::vector<std::string>& inputs, const std::string& input) {
  for (const std::string& i : inputs) {
    if (i == input) return true;
  }
  return false;
}

// The input a hint shows for a game key: the preferred one when bound, else
// the most familiar keyboard key, else its first keyboard key, else its first.
std::string ChosenInput(const std::vector<std::string>& inputs, const std::string& preferred) {
  if (inputs.empty()) return "?";
  if (!preferred.empty() && Has(inputs, preferred)) return preferred;
  for (const char* familiar : kFamiliarInputs) {
    if (Has(inputs, familiar)) return familiar;
  }
  for (const std::string& input : inputs) {
    if (input.rfind("pad:", 0) != 0) return input;
  }
  return inputs[0];
}

struct Label {
  std::string text;
  bool arrow;
};

// What stands in a hint's braces, "KEY" or "KEY|Preferred", as the player's bindings
// name it.
Label KeyLabel(const std::string& braced, const KeyBindings& bindings, bool plain) {
  const size_t bar = braced.find('|');
  GameKey key = GameKey::Up;
  if (!GameKeyFromName(braced.substr(0, bar).c_str(), &key)) return {braced, false};
  const std::string preferred = bar == std::string::npos ? std::string() : braced.substr(bar + 1);
  const std::string input = ChosenInput(bindings.names[static_cast<int>(key)], preferred);
  const ShownName* shown = ShownNameOf(input, plain);
  return shown ? Label{shown->shown, shown->arrow} : Label{input, false};
}

// Labels side by side: arrows run together, anything else takes a slash.
std::string Joined(const std::vector<Label>& labels) {
  std::string text;
  for (size_t i = 0; i < labels.size(); ++i) {
    const bool together = i > 0 && labels[i - 1].arrow && labels[i].arrow;
    text += (i > 0 && !together ? "/" : "") + labels[i].text;
  }
  return text;
}

}  // namespace

std::string KeyHintText(const char* keys, const KeyBindings& bindings, bool plain) {
  std::string text;
  std::vector<Label> run;
  for (const char* p = keys; *p;) {
    const char* close = *p == '{' ? std::strchr(p, '}') : nullptr;
    if (close) {
      run.push_back(KeyLabel(std::string(p + 1, close), bindings, plain));
      p = close + 1;
      continue;
    }
    text += Joined(run);
    run.clear();
    text += *p++;
  }
  return text + Joined(run);
}

namespace {
std::string Hint(const char* keys, const KeyBindings& bindings) { return KeyHintText(keys, bindings, false); }

std::string Titled(const std::string& name, const char* keys, const KeyBindings& bindings) {
  return kGame + std::string(kDash) + name + ": " + Hint(keys, bindings);
}

std::string BattleTitle(const KeyBindings& bindings) {
  if (BattleState.paused) return Titled("Battle, paused", kPausedHint, bindings);
  for (const PhaseHint& hint : kPhaseHints) {
    if (hint.phase == BattleState.phase) return Titled(std::string("Battle, ") + hint.name, hint.keys, bindings);
  }
  return kGame;
}

// The map selection names the chosen map, counted from 1 as a player counts;
// the cell after the library's maps is the random map, numbered by none.
std::string HintedName(const ScreenHint& hint) {
  if (hint.screen != Screen::MapSelect || mapCount <= 0) return hint.name;
  if (selectedMap == mapCount) return std::string(hint.name) + ", a random map";
  return std::string(hint.name) + ", map " + std::to_string(selectedMap + 1) + " of " + std::to_string(mapCount);
}
}  // namespace

std::string WindowTitleFor(int32_t screen, const KeyBindings& bindings) {
  if (screen == Screen::Battle) return BattleTitle(bindings);
  for (const ScreenHint& hint : kScreenHints) {
    if (hint.screen == screen) return Titled(HintedName(hint), hint.keys, bindings);
  }
  return kGame;  // the splash, the fades and the menu's intro take no keys
}

std::string WindowTitleFor(int32_t screen) { return WindowTitleFor(screen, PlatformKeyBindings()); }

namespace {
// Everything the title is made from: a frame whose inputs are those of the
// frame before keeps the title made then, unmade.
struct TitleInputs {
  int32_t screen = -1;
  int32_t paused = 0;
  BattlePhase phase = BattlePhase::WeaponTab;
  int32_t map = 0;
  int32_t maps = 0;
  uint32_t bindings = 0;
  bool operator==(const TitleInputs&) const = default;
};

struct KeptTitle {
  TitleInputs inputs;
  std::string title;  // as the platform was given it
};
KeptTitle Kept;
}  // namespace

void UpdateWindowTitle() {
  const TitleInputs now = {ScreenId, BattleState.paused, BattleState.phase, selectedMap, mapCount, KeyBindingChanges()};
  // The platform's own title starts anew with each of its sessions.
  if (now == Kept.inputs && PlatformTitle() == Kept.title) return;
  Kept = {now, WindowTitleFor(ScreenId)};
  PlatformSetTitle(Kept.title);
}
