// Whole battles in the real game, headless, played by script: the shop, the
// tabs, turns, the tally and the end screen, the pause menu with its save,
// and the resume from the main menu. The state and terrain lines report
// what happened.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "damaged_save.h"
#include "json_read.h"
#include "run_process.h"
#include "temp_folder.h"

namespace {

// The 44-byte settings file: human against human unless asked, one soldier
// a team, 5000 money, no wind, music on.
std::string SettingsFile(int32_t teamSizeIndex = 0, int32_t opponent = 0, int32_t moneyIndex = 2) {
  const int32_t fields[11] = {2, 2, 0, 70, 0, 2, 0, opponent, teamSizeIndex, 0, moneyIndex};
  return std::string(reinterpret_cast<const char*>(fields), sizeof fields);
}

// A script written as a player plays: each step a few frames after the last.
struct Script {
  std::ostringstream text;
  long frame = 0;
  Script& Tap(const char* key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      text << frame << " tap " << key << "\n";
      frame += 4;
    }
    return *this;
  }
  // Down now, up `frames` later.
  Script& Hold(const char* key, int frames) {
    text << frame << " down " << key << "\n" << frame + frames << " up " << key << "\n";
    frame += frames + 2;
    return *this;
  }
  Script& Wait(long frames) {
    frame += frames;
    return *this;
  }
  Script& Line(const std::string& command) {
    text << frame << " " << command << "\n";
    return *this;
  }
};

class BattleRun : public ::testing::Test {
 protected:
  // Runs the game on map `map` from the shop with the script, in the home
  // folder, where the script's reports land.
  // `map` as --battle takes it, counted from 1.
  void Play(Script& script, int32_t map = 1, const char* seed = "3") {
    script.Line("quit");
    home.Write("play.txt", script.text.str());
    run = RunProcess({DRAVLENS_GAME, "--headless", "--home", home.path, "--seed", seed, "--battle",
                      std::to_string(map), "--script", home.File("play.txt")},
                     "cd " + ShellQuote(home.path) + " &&");
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
  JsonValue State(const std::string& name) {
    JsonValue state;
    std::string error;
    EXPECT_TRUE(ParseJson(home.Read(name), &state, &error)) << name << ": " << error;
    return state;
  }
  void SetUp() override { home.Write("settings.dat", SettingsFile()); }
  TempFolder home;
  ProcessResult run;
};

int64_t Int(const JsonValue& v) { return v.integer; }

// Red buys one `weapon` (list row weapon + 2) and both teams leave the shop.
void ShopAndStart(Script& s, int weapon) {
  s.Wait(2).Tap("DOWN", weapon + 2).Tap("RIGHT");
  s.Tap("B").Tap("B").Wait(2);  // Red's Done, Blue's Done
}

// The map the selection's title calls "map 6" (the sixth cell, five steps
// right of the first) is the map --battle 6 builds; --battle 5 builds another.
TEST_F(BattleRun, BattleTakesTheMapNumberTheMapSelectionShows) {
  constexpr long kFirstMenuFrame = 260 + 23 + 20 + 19;
  Script menus;
  menus.frame = kFirstMenuFrame;
  menus.Line("expect MainMenu").Tap("START").Line("expect Settings").Tap("B").Wait(2).Line("expect MapSelect");
  menus.Tap("RIGHT", 5).Line("tap B").Wait(4).Line("expect Shop").Line("terrain shop.bin").Line("quit");
  home.Write("menus.txt", menus.text.str());
  run = RunProcess({DRAVLENS_GAME, "--headless", "--home", home.path, "--seed", "3", "--script", home.File("menus.txt")});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string chosen = home.Read("shop.bin");
  ASSERT_FALSE(chosen.empty());
  for (int32_t map : {6, 5}) {
    TempFolder other;
    other.Write("settings.dat", SettingsFile());
    other.Write("play.txt", "1 expect Shop\n1 terrain shop.bin\n2 quit\n");
    run = RunProcess({DRAVLENS_GAME, "--headless", "--home", other.path, "--seed", "3", "--battle", std::to_string(map),
                      "--script", other.File("play.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(other.Read("shop.bin") == chosen, map == 6) << "--battle " << map;
  }
}

TEST_F(BattleRun, TheStateAndTerrainLinesReportTheGame) {
  Script s;
  s.Line("state shop.json").Line("terrain shop.bin");
  ShopAndStart(s, 2);
  s.Line("expect Battle").Line("state battle.json");
  Play(s);
  const JsonValue shop = State("shop.json"), battle = State("battle.json");
  EXPECT_EQ(shop["screen"].text, "Shop");
  EXPECT_EQ(battle["screen"].text, "Battle");
  EXPECT_EQ(Int(battle["phase"]), 1);  // the fire tab
  EXPECT_EQ(Int(battle["shownHeading"]), Int(battle["soldiers"][0]["aimHeading"]));  // the dials from the start
  EXPECT_EQ(Int(battle["shownElevation"]), Int(battle["soldiers"][0]["aimElevation"]));
  EXPECT_EQ(Int(battle["ammo"][0][2]), 1);  // the Grenade Red bought
  EXPECT_EQ(Int(battle["ammo"][0][0]), 9999);
  EXPECT_EQ(Int(battle["money"][0]), 5000 - 50);
  EXPECT_EQ(Int(battle["settings"]["teamSizeIndex"]), 0);
  EXPECT_EQ(Int(battle["soldierCount"]), 2);
  EXPECT_TRUE(battle["camera"].Has("horizon"));
  EXPECT_TRUE(battle.Has("minimapPulse"));
  EXPECT_GE(Int(battle["music"]), 1);  // a battle tune
  EXPECT_LE(Int(battle["music"]), 6);
  // The landscape as the map tool builds it.
  TempFolder built;
  ASSERT_EQ(RunProcess({DRAVLENS_MAP, "build", "0", built.path}).exitCode, 0);
  const std::string reported = home.Read("shop.bin");
  EXPECT_EQ(reported.size(), 819200u);
  EXPECT_TRUE(reported == built.Read("terrain.bin"));
}

TEST_F(BattleRun, ASuicideEndsInBluesVictoryAndAKeyAfterFiftyFramesLeaves) {
  Script s;
  ShopAndStart(s, 6);
  s.Tap("A").Tap("RIGHT").Tap("B");  // the weapon tab: to the Suicide, back to firing
  s.Line("state aim.json");
  s.Hold("START", 2);  // a short charge: it falls on its own spot
  s.Wait(30).Line("state tally.json");  // it fell and burst: the tally shows
  s.Wait(60).Line("state victory.json");
  s.Wait(10).Line("state spin.json");
  s.Tap("START").Line("expect Battle");  // not yet 50 frames: used up
  s.Wait(40).Tap("START").Wait(1).Line("expect FadeToMenu");
  Play(s);
  const JsonValue aim = State("aim.json"), tally = State("tally.json"), victory = State("victory.json"),
                  spin = State("spin.json");
  EXPECT_EQ(Int(aim["currentWeapon"]), 6);
  // The charge falls straight onto the shooter's own cell; Blue, that many
  // cells from its corner, loses 120 - 120 d / 80 (within reach), and lives.
  const int64_t cornerX = Int(aim["soldiers"][0]["x"]) >> 8 << 8, cornerY = Int(aim["soldiers"][0]["y"]) >> 8 << 8;
  const int64_t d = (std::abs(Int(aim["soldiers"][1]["x"]) - cornerX) >> 8) +
                    (std::abs(Int(aim["soldiers"][1]["y"]) - cornerY) >> 8);
  const int64_t blueLoss = d <= 80 ? 120 - 120 * d / 80 : 0;
  ASSERT_LT(blueLoss, 100) << "the seed must place Blue out of the Suicide's deadly reach";
  EXPECT_EQ(Int(tally["turnOver"]), 1);
  EXPECT_EQ(Int(tally["lostRed"]), 100);
  EXPECT_EQ(Int(tally["lostBlue"]), blueLoss);
  EXPECT_EQ(Int(tally["soldiers"][0]["alive"]), 0);
  EXPECT_EQ(Int(victory["outcome"]), 1);
  EXPECT_EQ(Int(victory["currentSoldier"]), 1);  // the winner, Blue
  EXPECT_EQ(Int(victory["music"]), 8);
  EXPECT_EQ((Int(spin["soldiers"][1]["aimHeading"]) - Int(victory["soldiers"][1]["aimHeading"]) + 256) % 256, 30);
}

TEST_F(BattleRun, ADecidedBattleIsNotSaved) {
  Script s;
  ShopAndStart(s, 6);
  s.Tap("A").Tap("RIGHT").Tap("B");  // the Suicide
  s.Hold("START", 2).Wait(90).Line("state victory.json");
  s.Tap("C").Tap("DOWN", 2).Tap("START").Wait(2).Line("state saved.json");
  Play(s);
  EXPECT_EQ(Int(State("victory.json")["outcome"]), 1);
  const JsonValue saved = State("saved.json");
  EXPECT_EQ(Int(saved["paused"]), 0);
  EXPECT_EQ(Int(saved["outcome"]), 1);  // still the end screen
  EXPECT_FALSE(home.Exists("savegame.dat"));
}

TEST_F(BattleRun, TeamsOfThreeTakeTurnsInSlotOrder) {
  home.Write("settings.dat", SettingsFile(2));
  Script s;
  ShopAndStart(s, 2);
  for (int turn = 0; turn < 6; ++turn) {
    s.Line("state turn" + std::to_string(turn) + ".json");
    s.Hold("DOWN", 20);     // aim flat
    s.Hold("START", 40);    // a long shot: the Rocket lands far away
    s.Wait(400);            // it flies, then the tally
  }
  Play(s);
  const int64_t want[] = {0, 3, 1, 4, 2, 5};
  for (int turn = 0; turn < 6; ++turn) {
    const JsonValue state = State("turn" + std::to_string(turn) + ".json");
    EXPECT_EQ(Int(state["currentSoldier"]), want[turn]) << turn;
    EXPECT_EQ(Int(state["currentTeam"]), turn % 2) << turn;
    EXPECT_EQ(Int(state["shotInFlight"]), 0) << turn;
    EXPECT_EQ(Int(state["turnOver"]), 0) << turn;
    EXPECT_EQ(Int(state["soldiers"][want[turn]]["stepsLeft"]), 61) << turn;
  }
}

TEST_F(BattleRun, TheWeaponTabStepsThroughWhatTheTeamHolds) {
  Script s;
  ShopAndStart(s, 10);  // a Lazer
  s.Tap("A").Line("state weapon.json");
  s.Tap("RIGHT").Line("state lazer.json");
  s.Tap("RIGHT").Line("state rocket.json");
  s.Tap("LEFT").Line("state back.json");
  Play(s);
  EXPECT_EQ(Int(State("weapon.json")["phase"]), 0);
  const JsonValue lazer = State("lazer.json");
  EXPECT_EQ(Int(lazer["currentWeapon"]), 10);
  EXPECT_EQ(Int(lazer["soldiers"][0]["aimElevation"]), 0);  // a beam fires flat
  const JsonValue rocket = State("rocket.json");
  EXPECT_EQ(Int(rocket["currentWeapon"]), 0);
  EXPECT_EQ(Int(rocket["soldiers"][0]["aimElevation"]), 32);
  EXPECT_EQ(Int(State("back.json")["currentWeapon"]), 10);
}

TEST_F(BattleRun, WalkingSpendsTheTurnsStepsAndTheOptionsKeepTheirLimits) {
  Script s;
  ShopAndStart(s, 2);
  s.Tap("B").Line("state walk.json");  // the walk tab
  s.Hold("UP", 75).Line("state walked.json");
  s.Tap("B").Tap("B").Line("state options.json");  // past the look tab to the options
  s.Hold("RIGHT", 5).Line("state detail.json");
  s.Hold("LEFT", 20).Line("state lowest.json");
  s.Tap("START").Line("state follow.json");
  Play(s);
  const JsonValue walk = State("walk.json"), walked = State("walked.json");
  EXPECT_EQ(Int(walk["phase"]), 2);
  EXPECT_EQ(Int(walk["soldiers"][0]["stepsLeft"]), 61);
  EXPECT_LT(Int(walked["soldiers"][0]["stepsLeft"]), 61);
  EXPECT_GE(Int(walked["soldiers"][0]["stepsLeft"]), 0);
  EXPECT_EQ(Int(State("options.json")["phase"]), 4);
  EXPECT_EQ(Int(State("detail.json")["settings"]["detail"]), 70);  // no higher than 70
  EXPECT_EQ(Int(State("lowest.json")["settings"]["detail"]), 5);   // no lower than 5
  EXPECT_EQ(Int(State("follow.json")["settings"]["followProjectiles"]), 1);
}

TEST_F(BattleRun, SavingInThePauseMenuAndResumingGiveTheSameBattleBack) {
  Script s;
  ShopAndStart(s, 2);
  s.Hold("START", 30).Wait(200);  // a shot: a crater, perhaps a hurt soldier
  s.Tap("C").Line("state paused.json");
  s.Tap("UP").Tap("DOWN", 5).Line("state bottom.json");  // the cursor stays within 0 ... 3
  s.Tap("UP").Tap("START").Wait(2).Line("state saved.json").Line("terrain saved.bin");
  s.Tap("C").Tap("DOWN").Tap("START").Wait(1).Line("expect FadeToMenu");
  s.Wait(230).Line("expect MainMenu");
  s.Tap("DOWN").Tap("START").Wait(1).Line("expect Battle").Line("state resumed.json").Line("terrain resumed.bin");
  Play(s);
  EXPECT_EQ(Int(State("paused.json")["paused"]), 1);
  EXPECT_EQ(Int(State("bottom.json")["pauseCursor"]), 3);
  const JsonValue saved = State("saved.json"), resumed = State("resumed.json");
  EXPECT_EQ(Int(saved["paused"]), 0);
  EXPECT_EQ(home.Read("savegame.dat").size(), 820304u);
  EXPECT_TRUE(home.Read("resumed.bin") == home.Read("saved.bin"));
  EXPECT_EQ(Int(resumed["currentTeam"]), Int(saved["currentTeam"]));
  EXPECT_EQ(Int(resumed["currentSoldier"]), Int(saved["currentSoldier"]));
  for (int team = 0; team < 2; ++team) {
    for (int w = 0; w < 15; ++w) EXPECT_EQ(Int(resumed["ammo"][team][w]), Int(saved["ammo"][team][w])) << w;
  }
  for (int slot = 0; slot < 11; ++slot) {
    for (const char* field : {"x", "y", "z", "health", "alive", "team", "aimHeading"}) {
      EXPECT_EQ(Int(resumed["soldiers"][slot][field]), Int(saved["soldiers"][slot][field])) << slot << field;
    }
  }
  EXPECT_EQ(Int(resumed["currentWeapon"]), 0);
  EXPECT_EQ(Int(resumed["phase"]), 1);
}

// The damaged save resumed against the computer: it is aimed, walked and
// fired with and the computer answers; it plays on, and every value the
// battle shows stays in the range play keeps it in.
TEST_F(BattleRun, ADamagedSaveIsResumedAndPlayedWithinTheGamesRanges) {
  home.Write("savegame.dat", DamagedSave());
  home.Write("settings.dat", SettingsFile(0, 1));

  Script s;
  s.Wait(260 + 23 + 26 + 20 + 19).Line("expect MainMenu");  // the splash, the entries sliding in
  s.Wait(2).Tap("DOWN").Tap("START").Line("expect Battle").Line("state resumed.json");
  s.Hold("UP", 10).Hold("LEFT", 10);                   // aimed
  s.Tap("B").Hold("UP", 20).Tap("A");                  // walked, back to the fire tab
  s.Hold("START", 15).Wait(400).Line("state played.json");  // fired; the computer answered
  s.Line("quit");
  home.Write("play.txt", s.text.str());
  run = RunProcess({DRAVLENS_GAME, "--headless", "--home", home.path, "--seed", "3", "--script",
                    home.File("play.txt")},
                   "cd " + ShellQuote(home.path) + " &&");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const JsonValue resumed = State("resumed.json"), played = State("played.json");
  EXPECT_EQ(Int(resumed["soldiers"][0]["health"]), 100);
  EXPECT_EQ(Int(resumed["soldiers"][0]["tallyHealth"]), 0);
  EXPECT_EQ(Int(resumed["soldiers"][1]["alive"]), 0);  // at no health, dead at the first tick
  struct Range {
    const char* field;
    int64_t lowest, highest;
  };
  const Range ranges[] = {
      {"facing", 0, 255},    {"z", 0, 265},        {"health", 0, 100},       {"tallyHealth", 0, 100},
      {"stepsLeft", 0, 61},  {"aimHeading", 0, 255}, {"aimElevation", 0, 51}, {"walkFrame", 0, 5},
      {"walkTicks", 0, 3},   {"alive", 0, 1},
  };
  for (const JsonValue* state : {&resumed, &played}) {
    for (int slot = 0; slot < 4; ++slot) {
      for (const Range& r : ranges) {
        const int64_t value = Int((*state)["soldiers"][slot][r.field]);
        EXPECT_TRUE(value >= r.lowest && value <= r.highest) << slot << " " << r.field << " " << value;
      }
    }
  }
  EXPECT_EQ(played["screen"].text, "Battle");
  EXPECT_LE(Int(played["lostRed"]) + Int(played["lostBlue"]), 400);
}

TEST_F(BattleRun, TheSoundItemCyclesAndCPausesTheWeaponPanel) {
  Script s;
  ShopAndStart(s, 2);
  s.Tap("A").Tap("START").Line("state panel.json");  // the weapon panel
  s.Tap("C").Line("state paused.json");
  s.Tap("DOWN").Tap("START").Line("state sound1.json").Tap("START").Line("state sound2.json");
  s.Tap("START").Line("state sound3.json");
  s.Tap("UP").Tap("START").Wait(2).Line("state resumed.json");
  Play(s);
  EXPECT_EQ(Int(State("panel.json")["phase"]), 5);
  EXPECT_EQ(Int(State("paused.json")["paused"]), 1);
  EXPECT_EQ(Int(State("sound1.json")["settings"]["soundMode"]), 0);
  EXPECT_EQ(Int(State("sound2.json")["settings"]["soundMode"]), 1);
  EXPECT_EQ(Int(State("sound3.json")["settings"]["soundMode"]), 2);
  const JsonValue resumed = State("resumed.json");
  EXPECT_EQ(Int(resumed["paused"]), 0);
  EXPECT_EQ(Int(resumed["phase"]), 5);  // the panel again
}

TEST_F(BattleRun, AScriptsSettingsRunTheGameAndLeaveTheFileAlone) {
  const std::string before = home.Read("settings.dat");
  Script s;
  // Teams of four, the computer as Blue, 15000 money, wind on.
  s.text << "settings 1 0 0 40 1 2 0 1 3 1 3\n";
  s.Line("state start.json");
  Play(s);
  const JsonValue start = State("start.json");
  EXPECT_EQ(Int(start["settings"]["teamSizeIndex"]), 3);
  EXPECT_EQ(Int(start["settings"]["detail"]), 40);
  EXPECT_EQ(Int(start["soldierCount"]), 8);
  EXPECT_EQ(Int(start["money"][0]), 15000);
  EXPECT_EQ(home.Read("settings.dat"), before);  // the player's own, untouched
}

// A script's settings at the ends of the number range: the game starts with
// them repaired, and the options tab's toggle and the pause menu's sound item
// step from there.
TEST_F(BattleRun, AScriptsDamagedSettingsAreRepairedBeforeTheyAreStepped) {
  Script s;
  s.text << "settings 0 2147483647 0 -2147483648 -2147483648 2 0 0 0 0 2\n";
  ShopAndStart(s, 2);
  s.Line("state start.json");
  s.Tap("B").Tap("B").Tap("B").Tap("START").Line("state follow.json");  // the options tab's toggle
  s.Tap("C").Tap("DOWN").Tap("START").Line("state sound.json");       // the pause menu's sound item
  ASSERT_NO_FATAL_FAILURE(Play(s));
  const JsonValue start = State("start.json");
  EXPECT_EQ(Int(start["settings"]["soundMode"]), 60);
  EXPECT_EQ(Int(start["settings"]["detail"]), 5);
  EXPECT_EQ(Int(start["settings"]["followProjectiles"]), 0);
  EXPECT_EQ(Int(State("follow.json")["phase"]), 4);
  EXPECT_EQ(Int(State("follow.json")["settings"]["followProjectiles"]), 1);
  EXPECT_EQ(Int(State("sound.json")["settings"]["soundMode"]), 1);  // (60 + 1) % 3
}

TEST_F(BattleRun, TheShopIsWalkedByKeysForBothTeams) {
  Script s;
  s.Wait(2).Tap("DOWN", 6).Line("state page2.json");  // row 6, the second page's first: "Cluster X3"
  s.Tap("RIGHT", 2).Tap("LEFT").Wait(2).Line("state sold.json");
  s.Tap("DOWN", 20).Line("state floor.json");  // the last page stops at row 16
  s.Tap("UP", 15).Tap("RIGHT").Wait(2).Line("state auto.json");  // row 1, "Auto Buy"
  s.Tap("UP").Tap("RIGHT").Wait(2).Line("state clear.json");     // row 0, "Clear"
  s.Tap("B").Wait(2).Line("state blue.json");
  s.Tap("RIGHT").Wait(2).Line("state bluebought.json");  // Blue's cursor stays where Red left it: Clear
  s.Tap("A").Wait(2).Line("state red.json");             // back to Red, its purchases kept
  Play(s);
  const JsonValue page2 = State("page2.json"), sold = State("sold.json"), floor = State("floor.json");
  EXPECT_EQ(Int(page2["shop"]["shopTop"]), 6);
  EXPECT_EQ(Int(page2["shop"]["shopCursor"]), 0);
  EXPECT_EQ(Int(sold["ammo"][0][4]), 1);  // bought two, sold one
  EXPECT_EQ(Int(sold["money"][0]), 5000 - 75);
  EXPECT_EQ(Int(floor["shop"]["shopTop"]), 12);
  EXPECT_EQ(Int(floor["shop"]["shopCursor"]), 4);
  const JsonValue autoBuy = State("auto.json"), clear = State("clear.json");
  EXPECT_LT(Int(autoBuy["money"][0]), 25);
  EXPECT_EQ(Int(autoBuy["ammo"][0][14]), 0);  // 5000 never pays a Nuke
  EXPECT_EQ(Int(clear["money"][0]), 5000);
  for (int w = 1; w < 15; ++w) EXPECT_EQ(Int(clear["ammo"][0][w]), 0) << w;
  const JsonValue blue = State("blue.json"), bought = State("bluebought.json"), red = State("red.json");
  EXPECT_EQ(Int(blue["currentTeam"]), 1);
  EXPECT_EQ(Int(blue["shop"]["shopTop"]), 0);
  EXPECT_EQ(Int(bought["money"][1]), 5000);  // Clear on Blue: its money as it was
  EXPECT_EQ(Int(red["currentTeam"]), 0);
  EXPECT_EQ(red["screen"].text, "Shop");
}

// The person fires whatever it holds at whatever it aims at, again and
// again; the computer answers. Someone wins before long.
TEST_F(BattleRun, BattlesAgainstTheComputerAtEachLevelEnd) {
  for (int level = 0; level < 3; ++level) {
    home.Write("settings.dat", SettingsFile(0, 1, 4));  // 100000 money: the computer buys Nukes
    std::string settings = home.Read("settings.dat");
    const int32_t aiLevel = level;
    std::memcpy(&settings[0], &aiLevel, 4);
    home.Write("settings.dat", settings);
    Script s;
    s.Wait(2).Tap("DOWN").Tap("RIGHT").Tap("B").Wait(4);  // Red auto-buys; Blue does by itself
    s.Line("state start.json");
    for (int shot = 0; shot < 60; ++shot) s.Hold("START", 25).Wait(60);
    s.Line("state end.json");
    Play(s, 5);
    const JsonValue start = State("start.json"), end = State("end.json");
    EXPECT_EQ(start["screen"].text, "Battle") << level;
    EXPECT_GT(Int(start["ammo"][1][14]), 0) << level;  // the computer's Nukes
    EXPECT_NE(Int(end["outcome"]), 0) << "level " << level;
    const bool redDead = Int(end["soldiers"][0]["alive"]) == 0, blueDead = Int(end["soldiers"][1]["alive"]) == 0;
    EXPECT_TRUE(redDead || blueDead) << level;
  }
}

}  // namespace
