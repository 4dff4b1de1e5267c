// The player's folder (and the data folder) as the real game finds them after
// trouble: half-written replacements left by a copy that was killed, and
// FIFOs where the game's files belong.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// A FIFO where the settings or the player's pack should be is refused, named,
// and the game runs on without it instead of waiting for a writer.
TEST_F(UserFolder, AFifoWhereAFileShouldBeIsRefusedNotWaitedOn) {
  struct Case {
    bool inData;  // else in the user folder
    const char* name;
  };
  for (const Case& c : {Case{false, "settings.dat"}, Case{true, "Graph/dravlen.idx"}}) {
    SCOPED_TRACE(c.name);
    TempFolder own, data;
    std::filesystem::create_directories(data.File("Graph"));
    for (const char* file : {"dravlen1.idx", "dravlen1.dat", "dravlen2.idx", "dravlen2.dat", "dravlen3.idx",
                             "dravlen3.dat"}) {
      std::filesystem::copy_file(std::string(DRAVLENS_BUILD_DIR) + "/Graph/" + file,
                                 data.File(std::string("Graph/") + file));
    }
    const std::string fifo = (c.inData ? data : own).File(c.name);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ProcessResult run = RunProcess(
        {DRAVLENS_GAME, "--headless", "--home", own.path, "--data", data.path, "--frames", "5"}, "timeout -s KILL 30");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(fifo + " is not a plain file"), std::string::npos) << run.output;
  }
}

}  // namespace
