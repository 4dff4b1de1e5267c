// Recordings watched again: a window's recording carries the saved game it
// started with, so its replay resumes the same battle in any home; a replay
// in the window ends where the headless replay of the same file does.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "run_process.h"
#include "temp_folder.h"

namespace {
// Human against human, one soldier a team, no wind.
std::string SettingsFile() {
  const int32_t fields[11] = {2, 2, 0, 70, 0, 2, 0, 0, 0, 0, 2};
  return std::string(reinterpret_cast<const char*>(fields), sizeof fields);
}

// The window's environment: SDL's dummy video, no sound card.
const char kWindow[] = "env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";

// The lines of a recording that come before its frames: the seed, the
// settings and (unless `withSave` is false) the saved game.
std::string Header(const std::string& recording, bool withSave = true) {
  std::istringstream in(recording);
  std::string header;
  for (std::string line; std::getline(in, line);) {
    const bool isSave = line.rfind("save ", 0) == 0 || line == "nosave";
    if (line.rfind("seed ", 0) == 0 || line.rfind("settings ", 0) == 0 || (withSave && isSave)) header += line + "\n";
  }
  return header;
}

// Bytes as a `save` line gives them.
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) hex += std::string{kDigits[c >> 4], kDigits[c & 15]};
  return hex;
}

class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    own.Write("settings.dat", SettingsFile());
    // A shot on the first map, then the pause menu's save.
    own.Write("battle.txt",
              "4 tap B\n10 tap B\n40 down START\n70 up START\n300 tap C\n304 tap UP\n"
              "308 tap DOWN\n312 tap DOWN\n316 tap DOWN\n320 tap DOWN\n324 tap DOWN\n328 tap UP\n"
              "332 tap START\n340 quit\n");
    ProcessResult battle = RunProcess({DRAVLENS_GAME, "--headless", "--home", own.path, "--seed", "3", "--battle",
                                       "1", "--script", own.File("battle.txt")});
    ASSERT_EQ(battle.exitCode, 0) << battle.output;
    ASSERT_EQ(own.Read("savegame.dat").size(), 820304u);
  }

  // Runs `script` from its own folder `home`, headless or in the window.
  ProcessResult Play(const TempFolder& home, const std::string& script, bool window) {
    home.Write("play.txt", script);
    if (!window) return RunProcess({DRAVLENS_GAME, "--headless", "--home", home.path, "--script", home.File("play.txt")});
    return RunProcess({DRAVLENS_GAME, "--home", home.path, "--replay", home.File("play.txt")}, kWindow);
  }

  TempFolder own;
};

// From the splash to RESUME GAME on the main menu, the battle's state then.
const char kResume[] =
    "348 expect MainMenu\n350 tap DOWN\n354 tap START\n356 expect Battle\n356 state resumed.json\n"
    "357 terrain resumed.bin\n360 quit\n";

TEST_F(Replay, ARecordingCarriesItsSaveAndResumesTheSameBattleInAnEmptyHome) {
  const std::string save = own.Read("savegame.dat");
  ProcessResult window = RunProcess({DRAVLENS_GAME, "--home", own.path, "--record", own.File("rec.txt")},
                                    std::string(kWindow) + " timeout --preserve-status -s INT 2");
  ASSERT_EQ(window.exitCode, 0) << window.output;
  const std::string header = Header(own.Read("rec.txt"));
  ASSERT_NE(("\n" + header).find("\nsave " + Hex(save) + "\n"), std::string::npos) << header.substr(0, 200);

  // The player's own save, resumed at home, against the recording's in an
  // empty home, where the replay leaves no save of its own.
  TempFolder mine, empty;
  mine.Write("savegame.dat", save);
  const std::string withoutSave = Header(own.Read("rec.txt"), false);
  ASSERT_NE(withoutSave.find("seed "), std::string::npos) << withoutSave;
  ProcessResult atHome = Play(mine, withoutSave + kResume, false);
  ASSERT_EQ(atHome.exitCode, 0) << atHome.output;
  ProcessResult elsewhere = Play(empty, header + kResume, false);
  ASSERT_EQ(elsewhere.exitCode, 0) << elsewhere.output;
  EXPECT_EQ(empty.Read("resumed.json"), mine.Read("resumed.json"));
  EXPECT_TRUE(empty.Read("resumed.bin") == mine.Read("resumed.bin"));
  EXPECT_FALSE(empty.Exists("savegame.dat"));
  EXPECT_FALSE(empty.Exists("replaysave.dat"));
  EXPECT_FALSE(empty.Exists("settings.dat"));

  // A recording that says there was none: the player's save is not offered.
  ProcessResult none = Play(mine, withoutSave + "nosave\n" + kResume, false);
  EXPECT_EQ(none.exitCode, 3) << none.output;  // no RESUME GAME: no battle
  EXPECT_TRUE(mine.Read("savegame.dat") == save);
  EXPECT_TRUE(own.Read("savegame.dat") == save);
}

TEST_F(Replay, AReplayInTheWindowEndsWhereTheHeadlessReplayDoes) {
  // The resumed battle, then the soldier turned and the state after it.
  std::string script = "seed 11\nsettings 2 2 0 70 0 2 0 0 0 0 2\nsave " + Hex(own.Read("savegame.dat")) + "\n" +
                       kResume;
  script.replace(script.find("360 quit"), 8, "358 down LEFT\n380 up LEFT\n400 state played.json\n410 quit");
  TempFolder headless, window;
  window.Write("savegame.dat", "the player's own, damaged");  // neither played nor touched
  ProcessResult a = Play(headless, script, false);
  ASSERT_EQ(a.exitCode, 0) << a.output;
  // The help key does nothing in a replay, which has keys of its own.
  std::string withHelp = script;
  withHelp.insert(withHelp.find("380 up LEFT"), "370 help\n");
  ProcessResult b = Play(window, withHelp, true);
  ASSERT_EQ(b.exitCode, 0) << b.output;
  ASSERT_TRUE(window.Exists("played.json")) << b.output;
  EXPECT_EQ(window.Read("resumed.json"), headless.Read("resumed.json"));
  EXPECT_NE(headless.Read("played.json"), headless.Read("resumed.json"));
  EXPECT_EQ(window.Read("played.json"), headless.Read("played.json"));
  EXPECT_EQ(window.Read("savegame.dat"), "the player's own, damaged");
  EXPECT_FALSE(window.Exists("replaysave.dat"));
  EXPECT_FALSE(window.Exists("settings.dat"));
}

// A script without a saved game of its own, replayed in the window, resumes
// the player's save, fires and saves the battle: the player's save stays.
TEST_F(Replay, AReplayInTheWindowWithoutASaveLeavesThePlayersOwnAlone) {
  const std::string save = own.Read("savegame.dat");
  TempFolder mine;
  mine.Write("savegame.dat", save);
  ProcessResult run = Play(mine,
                           "seed 11\nsettings 2 2 0 70 0 2 0 0 0 0 2\n348 expect MainMenu\n350 tap DOWN\n"
                           "354 tap START\n356 expect Battle\n360 down START\n390 up START\n600 tap C\n"
                           "604 tap UP\n608 tap DOWN\n612 tap DOWN\n616 tap DOWN\n620 tap DOWN\n624 tap DOWN\n"
                           "628 tap UP\n632 tap START\n636 state saved.json\n640 quit\n",
                           true);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(mine.Exists("saved.json")) << run.output;
  EXPECT_TRUE(mine.Read("savegame.dat") == save);
  EXPECT_FALSE(mine.Exists("replaysave.dat"));
}

}  // namespace
