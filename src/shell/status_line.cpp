#include "shell/status_line.h"

#include <algorithm>
#include <vector>

#include "battle/battle_state.h"
#include "battle/weapon_catalogue.h"
#include "core/screen_id.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "resources/font.h"
#include "shell/net_game.h"
#include "shell/window_title.h"

namespace {
constexpr int kPictureWidth = 176;
constexpr int kSmallAdvance = 6;
constexpr int kGlyphSpill = 2;  // a glyph's strokes and edge reach 2 pixels past its advance
constexpr int kChunkColumns = (kPictureWidth - kGlyphSpill) / kSmallAdvance;  // 29: what one picture row holds
constexpr uint16_t kStatusColour = 0xC618;                                    // light grey
const char kGap[] = "  ";                                                     // between the line's items

// Each screen's keys, most needed first, in KeyHintText's braces: the long
// wording where the line is wide, the short one where it is not.
struct Wording {
  const char* wide;
  const char* narrow;
};
struct ScreenKeys {
  int32_t screen;
  Wording keys;
};
const ScreenKeys kScreenKeys[] = {
    {Screen::MainMenu, {"{UP}{DOWN} choose  {START} select", "{UP}{DOWN} choose  {START} select"}},
    {Screen::Settings,
     {"{UP}{DOWN} choose  {LEFT}{RIGHT}/{START} change  {B} done  {A} back",
      "{UP}{DOWN} {LEFT}{RIGHT} change  {B} done  {A} back"}},
    {Screen::MapSelect,
     {"{LEFT}{RIGHT}{UP}{DOWN} choose  {START}/{B} play  {A} back",
      "{START} play  {A} back  {LEFT}{RIGHT}{UP}{DOWN} map"}},
    {Screen::Shop,
     {"{UP}{DOWN} choose  {RIGHT}/{START} buy  {LEFT} sell  {B} done  {A} back",
      "{RIGHT} buy  {LEFT} sell  {B} done  {A} back"}},
    {Screen::About, {"{START} back", "{START} back"}},
};

struct PhaseKeys {
  BattlePhase phase;
  Wording keys;
};
const PhaseKeys kPhaseKeys[] = {
    {BattlePhase::WeaponTab,
     {"{LEFT}{RIGHT} weapon  {START} weapon list  {B} next tab  {C} pause",
      "{LEFT}{RIGHT} weapon  {B} next tab  {C} pause"}},
    {BattlePhase::FireTab,
     {"hold {START|Space} to fire  {LEFT}{RIGHT} turn  {UP}{DOWN} raise/lower  "
      "{B} next tab  {A} previous tab  {C} pause",
      "hold {START|Space} fire  {LEFT}{RIGHT}{UP}{DOWN} aim  {B} tab"}},
    {BattlePhase::WalkTab,
     {"{UP}{DOWN} walk  {LEFT}{RIGHT} turn  {B} next tab  {A} previous tab  "
      "{C} pause",
      "{UP}{DOWN} walk  {LEFT}{RIGHT} turn  {B} tab"}},
    {BattlePhase::LookTab, {"{B} next tab  {A} previous tab  {C} pause", "{B} next tab  {A} back  {C} pause"}},
    {BattlePhase::OptionsTab,
     {"{LEFT}{RIGHT} detail  {START} follow shots on/off  {A} previous tab  "
      "{C} pause",
      "{LEFT}{RIGHT} detail  {START} follow shots"}},
    {BattlePhase::WeaponPanel, {"{UP}{DOWN} choose  {START}/{B} take  {C} pause", "{UP}{DOWN} choose  {START} take"}},
};
const Wording kPausedKeys = {"{UP}{DOWN} choose  {START} select", "{UP}{DOWN} choose  {START} pick"};
const Wording kEndKeys = {"{START} leaves the battle", "{START} leaves"};
const Wording kComputerKeys = {"{C} pause", "{C} pause"};
const char* const kTeamNames[] = {"Red", "Blue"};

std::vector<std::string> Items(const std::string& text) {
  std::vector<std::string> items;
  for (size_t at = 0; at <= text.size();) {
    const size_t gap = text.find(kGap, at);
    const size_t end = gap == std::string::npos ? text.size() : gap;
    if (end > at) items.push_back(text.substr(at, end - at));
    at = end + sizeof kGap - 1;
  }
  return items;
}

std::string Line(const std::vector<std::string>& items) {
  std::string line;
  for (const std::string& item : items) line += (line.empty() ? "" : kGap) + item;
  return line;
}

// The facts, then the wide keys when all fits, else the narrow ones, as many
// whole items as fit; the first item is kept even when cut.
std::string Fitted(const std::vector<std::string>& facts, const Wording& keys, const KeyBindings& bindings,
                   int columns) {
  for (const char* wording : {keys.wide, keys.narrow}) {
    std::vector<std::string> items = facts;
    for (const std::string& item : Items(KeyHintText(wording, bindings, true))) items.push_back(item);
    if (static_cast<int>(Line(items).size()) <= columns) return Line(items);
    if (wording != keys.narrow) continue;
    while (items.size() > 1 && static_cast<int>(Line(items).size()) > columns) items.pop_back();
    return Line(items).substr(0, static_cast<size_t>(columns < 0 ? 0 : columns));
  }
  return std::string();
}

bool TwoPeople() { return GameSettings.opponent == 0; }
int32_t TeamOf(int32_t team) { return team == Team::Blue ? Team::Blue : Team::Red; }

const Wording* TabKeys() {
  for (const PhaseKeys& p : kPhaseKeys) {
    if (p.phase == BattleState.phase) return &p.keys;
  }
  return nullptr;
}

bool LockOnWithoutTarget() {
  const BattleStateRecord& b = BattleState;
  const bool known = b.currentWeapon >= 0 && b.currentWeapon < kWeaponCount;
  return known && b.phase == BattlePhase::FireTab && WeaponCatalogue[b.currentWeapon].kind == WeaponKind::LockOn &&
         b.lockedSoldier == -1;
}

// The winners are the team of the soldier the end screen turns to, as its
// title says: a shot that ends its own team leaves the turn's team the loser.
int32_t WinningTeam() {
  const BattleStateRecord& b = BattleState;
  const int32_t s = b.currentSoldier;
  const bool known = s >= 0 && s < b.soldierCount && s < kSoldierSlots;
  return TeamOf(known ? b.soldiers[s].team : b.currentTeam);
}

std::string BattleLine(const KeyBindings& bindings, int columns) {
  const BattleStateRecord& b = BattleState;
  const std::string team = kTeamNames[TeamOf(b.currentTeam)];
  if (b.outcome == BattleOutcome::Victory)
    return Fitted({std::string(kTeamNames[WinningTeam()]) + " wins"}, kEndKeys, bindings, columns);
  if (b.outcome == BattleOutcome::Draw) return Fitted({"A draw"}, kEndKeys, bindings, columns);
  std::vector<std::string> facts;
  if (b.paused) return Fitted({"Paused"}, kPausedKeys, bindings, columns);
  if (!TwoPeople() && b.currentTeam == Team::Blue) return Fitted({"Computer's turn"}, kComputerKeys, bindings, columns);
  if (TwoPeople()) facts.push_back(team + "'s turn");
  if (LockOnWithoutTarget()) facts.push_back("face a soldier to lock on");
  const Wording* keys = TabKeys();
  return keys ? Fitted(facts, *keys, bindings, columns) : Line(facts);
}
}  // namespace

int StatusFontScale(int scale) { return PlatformStripFactor(scale); }

int StatusLineColumns(int scale) {
  const int s = scale < 1 ? 1 : scale;
  return (kPictureWidth * s / StatusFontScale(s) - kGlyphSpill) / kSmallAdvance;
}

namespace {
std::string ScreenLine(int32_t screen, const KeyBindings& bindings, int columns) {
  if (screen == Screen::Battle) return BattleLine(bindings, columns);
  for (const ScreenKeys& s : kScreenKeys) {
    if (s.screen != screen) continue;
    std::vector<std::string> facts;
    if (screen == Screen::Shop && TwoPeople())
      facts.push_back(std::string(kTeamNames[TeamOf(BattleState.currentTeam)]) + "'s shop");
    return Fitted(facts, s.keys, bindings, columns);
  }
  return std::string();  // the splash, the fades and the menu's intro take no
                         // keys
}

// The help key last, where the line has room for it: it is the port's, and
// does nothing in a network game or a replay.
std::string WithHelpKey(const std::string& line, const KeyBindings& bindings, int columns) {
  if (line.empty() || bindings.help.empty() || NetGameRunning() || PlatformIsReplay()) return line;
  const std::string item = bindings.help.front() + " help";
  const std::string longer = line + kGap + item;
  return static_cast<int>(longer.size()) <= columns ? longer : line;
}
}  // namespace

std::string StatusLineText(int32_t screen, const KeyBindings& bindings, int columns) {
  return WithHelpKey(ScreenLine(screen, bindings, columns), bindings, columns);
}

int StatusStripWidth(int columns) { return (columns < 0 ? 0 : columns) * kSmallAdvance + kGlyphSpill; }

// The small font draws into 176-pixel rows: the line goes in 29-character
// pieces, each laid beside the one before, where its first two columns
// share the pixels the previous piece's last glyph spilled into.
std::vector<uint16_t> StatusStripPicture(const std::string& text, int columns) {
  const int width = StatusStripWidth(columns);
  std::vector<uint16_t> strip(static_cast<size_t>(width) * kStatusStripRows, 0);
  const std::string shown = text.substr(0, static_cast<size_t>(columns < 0 ? 0 : columns));
  std::vector<uint16_t> piece(static_cast<size_t>(kPictureWidth) * kStatusStripRows);
  for (size_t at = 0; at < shown.size(); at += kChunkColumns) {
    std::fill(piece.begin(), piece.end(), 0);
    DrawSmallText(shown.substr(at, kChunkColumns).c_str(), 0, 0, kStatusColour, piece.data(), kStatusStripRows);
    const int left = static_cast<int>(at) * kSmallAdvance;
    for (int y = 0; y < kStatusStripRows; ++y) {
      for (int x = 0; x < kPictureWidth && left + x < width; ++x) {
        const uint16_t p = piece[static_cast<size_t>(y) * kPictureWidth + x];
        uint16_t& out = strip[static_cast<size_t>(y) * width + left + x];
        if (p != 0 || x >= kGlyphSpill) out = p;
      }
    }
  }
  return strip;
}

namespace {
// Everything the line is made from: a frame whose inputs are those of the
// frame before keeps the strip made then.
struct LineInputs {
  int32_t screen = -1;
  int scale = 0;
  int32_t opponent = 0;
  int32_t team = 0;
  BattlePhase phase = BattlePhase::WeaponTab;
  int32_t paused = 0;
  BattleOutcome outcome = BattleOutcome::Playing;
  int32_t weapon = 0;
  int32_t locked = -1;
  int32_t soldier = -1;  // the winner's, once the battle is won
  uint32_t bindings = 0;
  bool operator==(const LineInputs&) const = default;
};
LineInputs KeptLine;
}  // namespace

void UpdateStatusLine() {
  const BattleStateRecord& b = BattleState;
  const LineInputs now = {ScreenId,    PlatformStatusScale(), GameSettings.opponent, b.currentTeam, b.phase,
                          b.paused,    b.outcome,             b.currentWeapon,       b.lockedSoldier,
                          b.currentSoldier, KeyBindingChanges()};
  if (now.scale <= 0) return;  // no strip shown
  int width = 0, rows = 0;
  // The platform's strip starts anew with each of its sessions.
  if (now == KeptLine && PlatformStatusStrip(&width, &rows)) return;
  KeptLine = now;
  const int columns = StatusLineColumns(now.scale);
  const std::vector<uint16_t> strip =
      StatusStripPicture(StatusLineText(ScreenId, PlatformKeyBindings(), columns), columns);
  PlatformSetStatusStrip(strip.data(), StatusStripWidth(columns), kStatusStripRows);
}
