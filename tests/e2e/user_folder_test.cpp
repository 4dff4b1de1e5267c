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

// This process stands for the running copy and holds the folder's lock; the
// second copy opens a window, on the display the shell `prefix` gives it.
ProcessResult SecondWindowCopy(const TempFolder& home, const std::string& script) {
  const int lock = open(home.File("dravlens.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0) return ProcessResult{};
  home.Write("second.sh", script);
  ProcessResult run = RunProcess({"sh", home.File("second.sh"), DRAVLENS_GAME, home.path}, "timeout -s KILL 60");
  close(lock);
  return run;
}

// Started from a desktop (a virtual X display here), the second copy says it
// in a message box as well as on stderr; closing the box ends it, exit 1.
TEST_F(UserFolder, ASecondCopyOnADisplayShowsAMessageBoxAndExitsOne) {
  const ProcessResult run = SecondWindowCopy(home, R"(game=$1 home=$2
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
xvfb=$!
for i in $(seq 100); do [ -s "$home/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$home/display")
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$game" --home "$home" >"$home/game.txt" 2>&1 &
copy=$!
box=
for i in $(seq 100); do
  box=$(xwininfo -root -tree | awk '/"Dravlens"/ { print $1; exit }')
  [ -n "$box" ] || ! kill -0 $copy 2>/dev/null && break
  sleep 0.1
done
echo "box: ${box:-none}"
[ -n "$box" ] && xdotool key --window "$box" Return
wait $copy
echo "exit: $?"
cat "$home/game.txt"
kill $xvfb
)");
  ASSERT_NE(run.output.find("exit: "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("box: none"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("exit: 1\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("already running"), std::string::npos) << run.output;
}

// A window copy where no box can show (SDL's stand-in video, no display):
// it does not wait for one, says it on stderr and exits 1.
TEST_F(UserFolder, ASecondCopyWithoutADisplayStillSaysItOnStderr) {
  const ProcessResult run = SecondWindowCopy(home, R"(
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s KILL 20 "$1" --home "$2"
echo "exit: $?"
)");
  EXPECT_NE(run.output.find("exit: 1\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Dravlens is already running on the user folder " + home.path), std::string::npos)
      << run.output;
}

}  // namespace
