// The status line under the picture: each screen's and tab's text, what it
// says beside the keys, that it fits the strip at every window scale, and
// that it names the keys as keys.conf binds them.
#include "shell/status_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/weapon_catalogue.h"
#include "core/display.h"
#include "core/frame_clock.h"
#include "core/screen_id.h"
#include "core/settings.h"
#include "frontend/map_select.h"
#include "platform/key_config.h"
#include "platform/platform.h"
#include "resources/font.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "scripted_game.h"
#include "temp_folder.h"

namespace {
constexpr int kWide = 200;  // more than any line needs

// The lock-on weapon's kind comes from the catalogue.
class StatusLine : public ::testing::Test {
 protected:
  void SetUp() override { BuildWeaponCatalogue(); }
  void TearDown() override { ReleaseWeaponCatalogue(); }
};

struct Game {
  int32_t opponent = 1;
  int32_t team = Team::Red;
  BattlePhase phase = BattlePhase::WeaponTab;
  int32_t paused = 0;
  BattleOutcome outcome = BattleOutcome::Playing;
  bool lockOn = false;
  int32_t soldierTeam = -1;  // the current soldier's team; -1: the current team's
};

void Set(const Game& g) {
  GameSettings.opponent = g.opponent;
  BattleState.currentTeam = g.team;
  BattleState.phase = g.phase;
  BattleState.paused = g.paused;
  BattleState.outcome = g.outcome;
  BattleState.currentWeapon = g.lockOn ? Weapon::IrLocker : Weapon::Rocket;
  BattleState.lockedSoldier = -1;
  BattleState.soldierCount = 2;
  BattleState.soldiers[0].team = Team::Red;
  BattleState.soldiers[1].team = Team::Blue;
  BattleState.currentSoldier = (g.soldierTeam < 0 ? g.team : g.soldierTeam) == Team::Blue ? 1 : 0;
}

std::string NoProblem(const std::string&) { return std::string(); }

struct Case {
  int32_t screen;
  Game game;
  int columns;
  std::string line;
};
const Case kCases[] = {
    {Screen::Splash, {}, kWide, ""},
    {Screen::MainMenu, {}, kWide, "^v choose  Enter select  H help"},
    {Screen::Settings, {}, kWide, "^v choose  <>/Enter change  Tab done  Backspace back  H help"},
    {Screen::Settings, {}, 29, "^v <> change  Tab done"},
    {Screen::Shop, {}, kWide, "^v choose  >/Enter buy  < sell  Tab done  Backspace back  H help"},
    {Screen::Shop,
     {.opponent = 0, .team = Team::Blue},
     kWide,
     "Blue's shop  ^v choose  >/Enter buy  < sell  Tab done  Backspace back  H help"},
    {Screen::Shop, {.opponent = 0}, 29, "Red's shop  > buy  < sell"},
    {Screen::About, {}, 29, "Enter back  H help"},
    {Screen::Battle, {.phase = BattlePhase::FireTab}, 29, "hold Space fire  <>^v aim"},
    {Screen::Battle,
     {.opponent = 0, .team = Team::Blue, .phase = BattlePhase::FireTab},
     29,
     "Blue's turn  hold Space fire"},
    {Screen::Battle,
     {.phase = BattlePhase::FireTab, .lockOn = true},
     kWide,
     "face a soldier to lock on  hold Space to fire  <> turn  ^v raise/lower  "
     "Tab next tab  Backspace previous tab  "
     "Esc pause  H help"},
    {Screen::Battle, {.phase = BattlePhase::LookTab}, kWide, "Tab next tab  Backspace previous tab  Esc pause  H help"},
    {Screen::Battle, {.team = Team::Blue, .phase = BattlePhase::FireTab}, 29, "Computer's turn  Esc pause"},
    {Screen::Battle, {.phase = BattlePhase::WalkTab, .paused = 1}, 29, "Paused  ^v choose  Enter pick"},
    {Screen::Battle, {.team = Team::Blue, .outcome = BattleOutcome::Victory}, 29, "Blue wins  Enter leaves"},
    // Red's shot ended Red: the end screen turns to Blue's soldier, and so does the line.
    {Screen::Battle, {.team = Team::Red, .outcome = BattleOutcome::Victory, .soldierTeam = Team::Blue}, 29,
     "Blue wins  Enter leaves"},
    {Screen::Battle, {.outcome = BattleOutcome::Draw}, kWide, "A draw  Enter leaves the battle  H help"},
};

TEST_F(StatusLine, EachScreenAndTabSaysItsKeysAndWhatThePictureDoesNot) {
  for (const Case& c : kCases) {
    Set(c.game);
    EXPECT_EQ(StatusLineText(c.screen, DefaultKeyBindings(), c.columns), c.line) << c.line;
  }
}

TEST_F(StatusLine, FitsTheStripAtEveryScale) {
  EXPECT_EQ(StatusLineColumns(1), 29);
  EXPECT_EQ(StatusLineColumns(2), 58);
  EXPECT_EQ(StatusLineColumns(3), 43);
  for (int scale = 1; scale <= 8; ++scale) {
    const int columns = StatusLineColumns(scale);
    ASSERT_GE(columns, 29) << scale;
    // The last glyph's edge too stays within the window's width.
    EXPECT_LE(StatusStripWidth(columns) * StatusFontScale(scale), 176 * scale) << scale;
    for (const Case& c : kCases) {
      Set(c.game);
      const std::string line = StatusLineText(c.screen, DefaultKeyBindings(), columns);
      EXPECT_LE(static_cast<int>(line.size()), columns) << scale << ": " << line;
    }
  }
}

TEST_F(StatusLine, NamesTheKeysAsKeysConfBindsThem) {
  std::vector<KeyConfigProblem> problems;
  const KeyBindings bindings = ParseKeyConfig("START = F5\nB = Q\nLEFT = J\nRIGHT = L\nHELP = F1\n", NoProblem, &problems);
  ASSERT_TRUE(problems.empty());
  Set({.phase = BattlePhase::FireTab});
  EXPECT_EQ(StatusLineText(Screen::Battle, bindings, kWide).substr(0, 27), "hold F5 to fire  J/L turn  ");
  Set({});
  EXPECT_EQ(StatusLineText(Screen::Shop, bindings, 29), "L buy  J sell  Q done");  // no room for help
  EXPECT_EQ(StatusLineText(Screen::About, bindings, 29), "F5 back  F1 help");
}

// A line wider than the picture reads as the small font draws it: each
// stretch of it the same pixels DrawSmallText gives in a picture row.
TEST_F(StatusLine, TheStripIsTheSmallFontsPixels) {
  struct KeptFont {
    uint8_t bytes[kSmallFontBytes];
    KeptFont() { std::copy(SmallFont, SmallFont + kSmallFontBytes, bytes); }
    ~KeptFont() { std::copy(bytes, bytes + kSmallFontBytes, SmallFont); }
  } kept;
  const uint8_t rows[] = {0xFF, 0x81, 0x5A, 0x3C};
  for (int c = 0; c < 256; ++c) {
    for (int r = 0; r < kSmallGlyphRows; ++r) SmallFont[c * kSmallGlyphRows + r] = rows[(c + r) % 4];
  }
  std::fill(SmallFont + ' ' * kSmallGlyphRows, SmallFont + (' ' + 1) * kSmallGlyphRows, 0);
  // Past 44 characters is left out; the space after the first 29 leaves the
  // last glyph's spill showing at the seam.
  const std::string line = "Blue's turn  hold Space fires " + std::string(20, 'e');
  const int columns = 44;
  const std::vector<uint16_t> strip = StatusStripPicture(line, columns);
  const int width = StatusStripWidth(columns);
  ASSERT_EQ(width, 266);
  ASSERT_EQ(strip.size(), static_cast<size_t>(width) * 16);
  std::vector<uint16_t> first(176 * 16, 0), second(176 * 16, 0);
  DrawSmallText(line.substr(0, 29).c_str(), 0, 0, 0xC618, first.data(), 16);
  DrawSmallText(line.substr(29, columns - 29).c_str(), 0, 0, 0xC618, second.data(), 16);
  int inked = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint16_t got = strip[static_cast<size_t>(y) * width + x];
      if (got != 0) ++inked;
      if (x < 174) {
        EXPECT_EQ(got, first[y * 176 + x]) << x << "," << y;
      } else if (x >= 176) {
        EXPECT_EQ(got, second[y * 176 + x - 174]) << x << "," << y;
      } else {  // the seam: the second piece's ink over the first's spill
        const uint16_t ink = second[y * 176 + x - 174];
        EXPECT_EQ(got, ink != 0 ? ink : first[y * 176 + x]) << x << "," << y;
      }
    }
  }
  EXPECT_GT(inked, 0);
}

// Runs the game headless from the splash through the menus into a battle,
// the platform's strip at --scale 2 as `status` says; `check` is called
// after every frame, and the walk ends where it says false.
template <typename Check>
void WalkThroughTheScreens(bool status, Check check) {
  TempFolder home;
  selectedMap = 0;
  const long m = kFirstMenuFrame;
  const std::string script = std::to_string(m + 3) + " tap START\n" +  // New game: the settings
                               std::to_string(m + 12) + " tap B\n" +  // Done: the map selection
                               std::to_string(m + 24) + " tap B\n" +  // Play: Red's shop
                               std::to_string(m + 48) + " tap B\n";  // Done: the battle
  PlatformOptions options;
  options.scale = 2;
  options.statusStrip = status;
  ASSERT_NO_FATAL_FAILURE(StartScriptedGame(home, script, options));
  for (long frame = 0; frame < m + 110 && RunOneFrame() && check(frame); ++frame) {
  }
  StopScriptedGame();
}

// Each frame leaves the platform the strip of the screen it is on, as wide as
// the window's scale makes the line; with --no-status none at all.
TEST(StatusLineShown, EachFrameGivesThePlatformTheStripOfItsScreen) {
  const int columns = StatusLineColumns(2);
  std::set<std::string> lines;
  WalkThroughTheScreens(true, [&](long frame) {
    int width = 0, rows = 0;
    const uint16_t* strip = PlatformStatusStrip(&width, &rows);
    const std::string line = StatusLineText(ScreenId, PlatformKeyBindings(), columns);
    const std::vector<uint16_t> expected = StatusStripPicture(line, columns);
    const bool same = strip && width == StatusStripWidth(columns) && rows == kStatusStripRows &&
                      std::equal(expected.begin(), expected.end(), strip);
    EXPECT_TRUE(same) << "frame " << frame << ": " << line << (strip ? "" : " (no strip)");
    lines.insert(line);
    return same;
  });
  std::string seen;
  for (const std::string& line : lines) seen += line + "\n";
  for (int32_t screen : {Screen::MainMenu, Screen::Settings, Screen::MapSelect, Screen::Shop}) {
    EXPECT_EQ(lines.count(StatusLineText(screen, PlatformKeyBindings(), columns)), 1u) << screen << "\n" << seen;
  }
  bool battle = false;
  for (const std::string& line : lines) battle |= line.find("hold Space") != std::string::npos;
  EXPECT_TRUE(battle) << seen;

  int shown = 0;
  WalkThroughTheScreens(false, [&](long) {
    int width = 0, rows = 0;
    shown += PlatformStatusStrip(&width, &rows) != nullptr;
    return true;
  });
  EXPECT_EQ(shown, 0);
}
}  // namespace
