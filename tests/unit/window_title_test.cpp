// The window's title names the screen and its keys: every screen and battle
// tab by itself, then a headless game walked from the splash into a battle,
// frame by frame, reading the title the platform was given.
#include "shell/window_title.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/battle_state.h"
#include "core/display.h"
#include "core/frame_clock.h"
#include "core/screen_id.h"
#include "frontend/map_select.h"
#include "platform/key_config.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "scripted_game.h"
#include "temp_folder.h"

namespace {
// The settings title under the default keys, expected both by the table of screens and by the walk
// through a game. The two arrows of a pair stand side by side, while any other names are joined by
// a slash.
const std::string kSettings =
    "Dravlens \u2014 Settings: \u2191\u2193 choose \u00b7 \u2190\u2192/Enter change \u00b7 Tab done \u00b7 Backspace back";
const std::string kFireTab =
    "Dravlens \u2014 Battle, fire tab: \u2190\u2192 turn \u00b7 \u2191\u2193 raise/lower \u00b7 hold Space to fire "
    "\u00b7 Tab next tab \u00b7 Backspace previous tab \u00b7 Esc pause";
const std::string kPaused = "Dravlens \u2014 Battle, paused: \u2191\u2193 choose \u00b7 Enter select";

// Calls WindowTitleFor without bindings, so it relies on the default keys being the ones in
// effect.
TEST(WindowTitle, EveryScreenNamesItselfAndItsKeys) {
  // A screen without keys of its own shows the bare name, and so does 42, an id that stands for a
  // number the titles have no words for.
  const struct {
    int32_t screen;
    std::string title;
  } cases[] = {
      {Screen::Splash, "Dravlens"},
      {Screen::MenuIntro, "Dravlens"},
      {Screen::FadeToMenu, "Dravlens"},
      {Screen::FadeAndQuit, "Dravlens"},
      {Screen::Quit, "Dravlens"},
      {Screen::MainMenu, "Dravlens \u2014 Main menu: \u2191\u2193 choose \u00b7 Enter select"},
      {Screen::Settings, kSettings},
      {Screen::Shop,
       "Dravlens \u2014 Shop: \u2191\u2193 choose \u00b7 \u2192/Enter buy \u00b7 \u2190 sell \u00b7 Tab done \u00b7 "
       "Backspace back"},
      {Screen::About, "Dravlens \u2014 About: Enter back"},
      {42, "Dravlens"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowTitleFor(c.screen), c.title) << ScreenName(c.screen);
}

// selectedMap counts from zero and the title from one, so index 3 of 27 reads "map 4 of 27". An
// index equal to mapCount is no map but the random choice.
TEST(WindowTitle, TheMapSelectionCountsMapsFromOne) {
  selectedMap = 3;
  mapCount = 27;
  EXPECT_EQ(WindowTitleFor(Screen::MapSelect),
            "Dravlens \u2014 Map selection, map 4 of 27: \u2190\u2192\u2191\u2193 choose \u00b7 Enter/Tab play \u00b7 "
            "Backspace back");
  selectedMap = 27;  // the cell after the last map
  EXPECT_EQ(WindowTitleFor(Screen::MapSelect),
            "Dravlens \u2014 Map selection, a random map: \u2190\u2192\u2191\u2193 choose \u00b7 Enter/Tab play \u00b7 "
            "Backspace back");
  // The search is case-sensitive: the capital in "Map selection" does not match "map ", while a
  // numbered "map 4 of 27" would.
  mapCount = 0;  // not counted yet: no number to show
  EXPECT_EQ(WindowTitleFor(Screen::MapSelect).find("map "), std::string::npos);
}

TEST(WindowTitle, TheBattleNamesItsTabOrThePause) {
  const struct {
    BattlePhase phase;
    const char* start;  // what the title starts with
  } cases[] = {
      {BattlePhase::WeaponTab, "Dravlens \u2014 Battle, weapon tab: \u2190\u2192 weapon \u00b7 Enter weapon list"},
      {BattlePhase::FireTab, "Dravlens \u2014 Battle, fire tab: \u2190\u2192 turn \u00b7 \u2191\u2193 raise/lower"},
      {BattlePhase::WalkTab, "Dravlens \u2014 Battle, walk tab: \u2191\u2193 walk \u00b7 \u2190\u2192 turn"},
      {BattlePhase::LookTab, "Dravlens \u2014 Battle, look tab: Tab next tab"},
      {BattlePhase::OptionsTab, "Dravlens \u2014 Battle, options tab: \u2190\u2192 detail"},
      {BattlePhase::WeaponPanel, "Dravlens \u2014 Battle, weapon list: \u2191\u2193 choose"},
  };
  // The pause hides the tab's name, so a value left over from another test would fail every case
  // below.
  BattleState.paused = 0;
  for (const auto& c : cases) {
    BattleState.phase = c.phase;
    // rfind from position 0 can match only at the very start, which makes this a prefix test. The
    // rest of each title is left open here; the fire tab alone is compared whole below.
    EXPECT_EQ(WindowTitleFor(Screen::Battle).rfind(c.start, 0), 0u) << WindowTitleFor(Screen::Battle);
  }
  BattleState.phase = BattlePhase::FireTab;
  EXPECT_EQ(WindowTitleFor(Screen::Battle), kFireTab);
  // The phase is still FireTab, so this shows that the pause wins over the tab.
  BattleState.paused = 1;
  EXPECT_EQ(WindowTitleFor(Screen::Battle), kPaused);
  // The battle state is global and outlasts the test, so the pause is taken off again.
  BattleState.paused = 0;
}

// Passes the bindings as an argument, so the titles are tested without any keys.conf and without
// changing the bindings in effect.
TEST(WindowTitle, RemappedKeysAreNamedAsThePlayerBoundThem) {
  // Starts from the defaults and replaces the whole list of names of each key given. START bound
  // to F5 therefore loses Enter and Space, while keys not mentioned keep their default names.
  const auto bind = [](std::initializer_list<std::pair<GameKey, std::vector<std::string>>> changes) {
    KeyBindings bindings = DefaultKeyBindings();
    for (const auto& [key, inputs] : changes) bindings.names[static_cast<int>(key)] = inputs;
    return bindings;
  };
  BattleState.paused = 0;
  BattleState.phase = BattlePhase::FireTab;
  mapCount = 0;  // the map selection's title without its map
  // Between them the cases fix which of several names is shown: "I" before "pad:dpup", "F2" before
  // "Q", "Space" before "Keypad Enter". A pad name appears when the key has no other, and both
  // "Return" and "Keypad Enter" read as "Enter". A pair with one arrow replaced gets a slash, as
  // in J/→.
  const struct {
    KeyBindings bindings;
    int32_t screen;
    std::string title;
  } cases[] = {
      {bind({{GameKey::Up, {"I", "pad:dpup"}}, {GameKey::Down, {"K"}}}), Screen::MainMenu,
       "Dravlens \u2014 Main menu: I/K choose \u00b7 Enter select"},
      {bind({{GameKey::Left, {"J"}}, {GameKey::B, {"F2", "Q"}}, {GameKey::A, {"pad:b"}}}), Screen::Settings,
       "Dravlens \u2014 Settings: \u2191\u2193 choose \u00b7 J/\u2192/Enter change \u00b7 F2 done \u00b7 pad:b back"},
      {bind({{GameKey::Start, {"F5"}}, {GameKey::C, {"P"}}}), Screen::Battle,
       "Dravlens \u2014 Battle, fire tab: \u2190\u2192 turn \u00b7 \u2191\u2193 raise/lower \u00b7 hold F5 to fire "
       "\u00b7 Tab next tab \u00b7 Backspace previous tab \u00b7 P pause"},
      {bind({{GameKey::Up, {"I"}}, {GameKey::Down, {"K"}}}), Screen::MapSelect,
       "Dravlens \u2014 Map selection: \u2190\u2192/I/K choose \u00b7 Enter/Tab play \u00b7 Backspace back"},
      {bind({{GameKey::Start, {"Keypad Enter", "Space"}}}), Screen::About, "Dravlens \u2014 About: Space back"},
      {bind({{GameKey::Start, {"Keypad Enter"}}}), Screen::About, "Dravlens \u2014 About: Enter back"},
      {bind({{GameKey::Start, {"Return"}}}), Screen::Battle,
       "Dravlens \u2014 Battle, fire tab: \u2190\u2192 turn \u00b7 \u2191\u2193 raise/lower \u00b7 hold Enter to "
       "fire \u00b7 Tab next tab \u00b7 Backspace previous tab \u00b7 Esc pause"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowTitleFor(c.screen, c.bindings), c.title);
  EXPECT_EQ(WindowTitleFor(Screen::Battle, DefaultKeyBindings()), kFireTab);
}

// The window's titles follow keys.conf once the game has read it.
TEST(WindowTitle, FollowKeysConf) {
  TempFolder home;
  // The file has to be there before LoadKeyConfig reads it from the home folder.
  home.Write("keys.conf", "UP = I\nDOWN = K\n");
  PlatformOptions options;
  options.headless = true;
  options.homeDir = home.path;
  ASSERT_EQ(PlatformInit(options), 0);
  // UpdateWindowTitle takes no argument and works from the global ScreenId, so the screen is set
  // by hand here.
  ScreenId = Screen::MainMenu;
  LoadKeyConfig([](const std::string&) { return std::string(); });
  const std::string remapped = WindowTitleFor(Screen::MainMenu);
  UpdateWindowTitle();
  const std::string remappedWindow = PlatformTitle();
  home.Write("keys.conf", "");
  LoadKeyConfig([](const std::string&) { return std::string(); });
  const std::string defaults = WindowTitleFor(Screen::MainMenu);
  UpdateWindowTitle();  // the same screen: only the bindings changed
  const std::string defaultsWindow = PlatformTitle();
  PlatformShutdown();
  EXPECT_EQ(remapped, "Dravlens \u2014 Main menu: I/K choose \u00b7 Enter select");
  EXPECT_EQ(defaults, "Dravlens \u2014 Main menu: \u2191\u2193 choose \u00b7 Enter select");
  // The window must carry the same text as WindowTitleFor gave under the same bindings; the
  // strings were copied before the platform was shut down.
  EXPECT_EQ(remappedWindow, remapped);
  EXPECT_EQ(defaultsWindow, defaults);
}

TEST(WindowTitle, AGameWalkedThroughItsScreensRetitlesTheWindow) {
  TempFolder home;
  selectedMap = 0;  // a new game opens on the map last chosen
  // The script's frames are counted from the first frame of the menu, so the walk does not depend
  // on how long the splash and the intro last.
  const long m = kFirstMenuFrame;
  const std::string script = std::to_string(m + 3) + " tap START\n" +  // New game: the settings
                             std::to_string(m + 12) + " tap B\n" +       // Done: the map selection
                             std::to_string(m + 24) + " tap RIGHT\n" +   // the second map
                             std::to_string(m + 36) + " tap B\n" +       // Done: Red's shop
                             std::to_string(m + 60) + " tap B\n" +       // Done: the battle
                             std::to_string(m + 120) + " tap C\n";       // pause
  // A failed start ends the test here, before any frame is run.
  ASSERT_NO_FATAL_FAILURE(StartScriptedGame(home, script));
  EXPECT_EQ(PlatformTitle(), "Dravlens");
  // A set keeps one copy of each title however many frames show it. Whether a title was seen is
  // tested, but not the order.
  std::set<std::string> titles;
  // The limit leaves ten frames after the pause tapped at m + 120. RunOneFrame runs in the
  // condition, so the title is read after the frame that may have changed it, and a game that ends
  // early ends the loop.
  for (long frame = 0; frame < m + 130 && RunOneFrame(); ++frame) {
    EXPECT_EQ(PlatformTitle(), WindowTitleFor(ScreenId)) << "frame " << frame;
    titles.insert(PlatformTitle());
  }
  StopScriptedGame();
  // Joined only to show, when an expectation fails, which titles did turn up.
  std::string seen;
  for (const std::string& title : titles) seen += title + "\n";
  // The map is number 2 because the walk starts on index 0 and taps RIGHT once. The number of maps
  // comes from the game's data, so it is read from mapCount rather than written out.
  for (const std::string& expected :
       {std::string("Dravlens"), std::string("Dravlens \u2014 Main menu: \u2191\u2193 choose \u00b7 Enter select"),
        kSettings,
        "Dravlens \u2014 Map selection, map 2 of " + std::to_string(mapCount) +
            ": \u2190\u2192\u2191\u2193 choose \u00b7 Enter/Tab play \u00b7 Backspace back",
        WindowTitleFor(Screen::Shop), kPaused}) {
    EXPECT_EQ(titles.count(expected), 1u) << expected << "\nseen:\n" << seen;
  }
  bool battleTab = false;
  // Any tab will do, as the test does not fix which one the battle opens on. The paused title has
  // the same beginning and has to be left out.
  for (const std::string& title : titles) battleTab |= title.rfind("Dravlens \u2014 Battle, ", 0) == 0 && title != kPaused;
  EXPECT_TRUE(battleTab) << seen;
}
}  // namespace
