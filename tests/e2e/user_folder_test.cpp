// The player's folder as the real game finds it after trouble: half-written
// replacements left by a copy that was killed, and things that are not files
// where the game's files belong.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "run_process.h"
#include "temp_folder.h"

namespace {

// Names a killed save or settings write leaves, and look-alikes that are
// somebody else's and stay.
const char* const kStale[] = {"savegame.dat.new-Ab12Cd", "savegame.dat.new-000000", "settings.dat.new-zZ9yY8"};
const char* const kLookAlikes[] = {"savegame.dat.new-",       "savegame.dat.new-ABCDEFG", "savegame.dat.new-ABCDE",
                                   "savegame.dat.new-AB.2cd", "x.new-AB12cd",             "savegame.dat.old-AB12cd",
                                   "Xsavegame.dat.new-AB12cd", "settings.dat.new-AB12c-"};

class UserFolder : public ::testing::Test {
 protected:
  void Plant() {
    for (const char* name : kStale) home.Write(name, std::string(1000, 's'));
    for (const char* name : kLookAlikes) home.Write(name, name);
    std::filesystem::create_directory(home.File("savegame.dat.new-Dir123"));
    home.Write("savegame.dat.new-Dir123/inside", "inside");
    outside.Write("target", "target");
    std::filesystem::create_symlink(outside.File("target"), home.File("savegame.dat.new-Lnk123"));
  }
  ProcessResult Game() {
    return RunProcess({DRAVLENS_GAME, "--headless", "--home", home.path, "--frames", "5"}, "timeout -s KILL 60");
  }
  TempFolder home;
  TempFolder outside;
};

TEST_F(UserFolder, AStartRemovesOnlyTheGamesOwnStaleReplacements) {
  Plant();
  ProcessResult run = Game();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* name : kStale) EXPECT_FALSE(home.Exists(name)) << name;
  for (const char* name : kLookAlikes) EXPECT_EQ(home.Read(name), name);
  EXPECT_EQ(home.Read("savegame.dat.new-Dir123/inside"), "inside");
  EXPECT_EQ(outside.Read("target"), "target");  // the link may go, never what it points at
  EXPECT_TRUE(home.Exists("settings.dat"));
}

TEST_F(UserFolder, ASecondCopyLeavesTheRunningCopysReplacementsAlone) {
  Plant();
  // This process stands for the running copy: it holds the folder's lock.
  const int lock = open(home.File("dravlens.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  ProcessResult run = Game();
  close(lock);
  EXPECT_NE(run.output.find("already running"), std::string::npos) << run.output;
  for (const char* name : kStale) EXPECT_TRUE(home.Exists(name)) << name;
}

}  // namespace
