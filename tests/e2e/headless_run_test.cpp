// The real game, run headless as a player's bug report or CI would run it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/version.h"
#include "png_read.h"
#include "run_process.h"
#include "temp_folder.h"

namespace {
// Runs the built programs as child processes and judges them from outside, by exit code, captured
// output and the files they leave in temporary folders. Game() puts the program, --headless and
// the test's own home folder before the given arguments; tests that need another home, a command
// prefix or another program call RunProcess directly. Scripted tests first write play.txt into
// home, then run, then read the results back. In these tests exit code 0 is a completed run, 1 one
// that could not be done, 2 refused arguments or script, and 3 a failed expectation. Runs within
// one test share home, while each test gets a new fixture.
class HeadlessRun : public ::testing::Test {
 protected:
  // Takes the arguments by value because the fixed ones are inserted in front of them. It sets no
  // time limit, so the caller has to bound the run with --frames or a script that quits.
  ProcessResult Game(std::vector<std::string> args) {
    args.insert(args.begin(), {DRAVLENS_GAME, "--headless", "--home", home.path});
    return RunProcess(args);
  }
  // Kept between the runs of one test, so a later run finds the settings.dat an earlier one wrote.
  TempFolder home;
};

// Frame 30 lies well inside the 60 frames of the run; a shot past the end is an error, covered
// further down.
TEST_F(HeadlessRun, WritesTheShotOfTheFrameAsked) {
  ProcessResult run = Game({"--frames", "60", "--shot", "30", home.File("f.png")});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  RgbImage shot;
  ASSERT_TRUE(ReadPng(home.File("f.png"), &shot));
  EXPECT_EQ(shot.width, 176);
  EXPECT_EQ(shot.height, 220);
}

// Lit pixels (any channel above 100) in rows [top, bottom).
int LitPixels(RgbImage& image, int top, int bottom) {
  int lit = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < image.width; ++x) {
      unsigned char* p = image.At(x, y);
      // The comparison is strict: (100, 100, 100) counts as dark, (101, 0, 0) as lit.
      if (p[0] > 100 || p[1] > 100 || p[2] > 100) ++lit;
    }
  }
  return lit;
}

TEST_F(HeadlessRun, LoadingShowsUntilTheFirstScreenFrameIsPresented) {
  // With --frames 1, frame 0 is the whole run, so its picture is the earliest one a shot can
  // catch.
  ASSERT_EQ(Game({"--frames", "1", "--shot", "0", home.File("loading.png")}).exitCode, 0);
  RgbImage shot;
  ASSERT_TRUE(ReadPng(home.File("loading.png"), &shot));
  EXPECT_GT(LitPixels(shot, 100, 120), 200);  // "LOADING.." in the large font
  // Both checks leave a margin around the text: the bottom row is exclusive, so rows 0 to 98 and
  // 122 to 219 must be dark, while 99, 120 and 121 go unchecked.
  EXPECT_EQ(LitPixels(shot, 0, 99), 0);
  EXPECT_EQ(LitPixels(shot, 122, 220), 0);
}

// The seed line carries no frame number, unlike the commands. The shot has a bare name and lands
// beside the script, which is why it is looked for in home. START at frame 3 must not cut the
// splash short, hence the second expectation at frame 8.
TEST_F(HeadlessRun, ScriptShotsAndExpectations) {
  home.Write("play.txt",
             "seed 7\n"
             "0 expect Splash\n"
             "3 tap START\n"
             "5 shot s.png\n"
             "8 expect Splash\n"
             "10 quit\n");
  ProcessResult run = Game({"--script", home.File("play.txt")});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(home.Exists("s.png"));
}

// Frame 4 is still deep in the splash, so expecting the main menu there has to fail. The message
// must name both the frame and the screen that was expected.
TEST_F(HeadlessRun, AFailedExpectationExitsThree) {
  home.Write("play.txt", "4 expect MainMenu\n20 quit\n");
  ProcessResult run = Game({"--script", home.File("play.txt")});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.output.find("frame 4"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("MainMenu"), std::string::npos) << run.output;
}

// "push" is no script command. The whole script is checked before anything runs, so the valid shot
// on the third line must leave no picture either.
TEST_F(HeadlessRun, AMalformedScriptStopsBeforeTheRunNamingTheLine) {
  home.Write("play.txt", "0 tap START\n1 push START\n2 shot never.png\n");
  ProcessResult run = Game({"--script", home.File("play.txt")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("line 2"), std::string::npos) << run.output;
  EXPECT_FALSE(home.Exists("never.png"));
  EXPECT_FALSE(home.Exists("settings.dat"));  // the game never started
}

// A script or recording from someone else: its files stay inside its folder
// (or --out), and nothing planted there is written through.
TEST_F(HeadlessRun, AScriptWritesOnlyInsideItsOutputFolder) {
  TempFolder elsewhere;
  const std::string victim = elsewhere.File("victim");
  // The folder path ends in a separator, so parent_path() only strips that and filename() then
  // gives the folder's own name: "/tmp/abc/" becomes "/tmp/abc", then "abc", giving "../abc". This
  // leads from home to elsewhere when both share a parent.
  const std::string away = "../" + std::filesystem::path(elsewhere.path).parent_path().filename().string();
  ASSERT_EQ(symlink(victim.c_str(), home.File("planted.json").c_str()), 0);
  // One link stands for a file and one for a folder, so a link is tried both as the last part of a
  // path and in the middle of it.
  ASSERT_EQ(symlink(elsewhere.path.c_str(), home.File("away").c_str()), 0);
  // Each case reaches for the same outside file by another route: an absolute path, climbing with
  // "..", a linked folder, a linked file and a second hard link.
  const struct {
    std::string line;
    int exitCode;
  } cases[] = {
      {"state " + victim, 2},
      {"terrain " + away + "/victim", 2},
      {"shot away/victim", 2},
      {"state planted.json", 2},
      {"state hard.json", 0},  // a hard link to the file outside: replaced, not written through
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    elsewhere.Write("victim", "victim");
    // link() fails if the name exists, and a run that replaced hard.json has cut its tie to the
    // victim, so the link is made anew for each case.
    std::filesystem::remove(home.File("hard.json"));
    ASSERT_EQ(link(victim.c_str(), home.File("hard.json").c_str()), 0);
    home.Write("play.txt", "0 expect Splash\n5 " + c.line + "\n6 quit\n");
    ProcessResult run = Game({"--script", home.File("play.txt")});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_EQ(elsewhere.Read("victim"), "victim");
    if (c.exitCode == 2) {
      EXPECT_NE(run.output.find("line 2"), std::string::npos) << run.output;
      EXPECT_FALSE(home.Exists("settings.dat"));  // refused before the game started
    }
  }
  // rfind(text, 0) == 0 means "starts with". It shows that the accepted case really wrote its
  // JSON, so the untouched victim is not just the result of nothing being written.
  EXPECT_EQ(home.Read("hard.json").rfind("{", 0), 0u);
  // --out names another folder; --shot stays the user's own choice.
  home.Write("play.txt", "5 state report.json\n6 quit\n");
  ProcessResult out = Game({"--script", home.File("play.txt"), "--out", elsewhere.path, "--shot", "4",
                            elsewhere.File("mine.png")});
  EXPECT_EQ(out.exitCode, 0) << out.output;
  EXPECT_TRUE(elsewhere.Exists("report.json"));
  EXPECT_TRUE(elsewhere.Exists("mine.png"));
  EXPECT_FALSE(home.Exists("report.json"));
  // An output folder that does not exist is refused like a bad argument, not created.
  EXPECT_EQ(Game({"--script", home.File("play.txt"), "--out", home.File("missing")}).exitCode, 2);
}

TEST_F(HeadlessRun, FilesThatCannotBeMadeFailTheRun) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* says;
    const char* script;  // written to play.txt first
  };
  std::filesystem::create_directories(home.File("taken"));  // a folder where a script's file would go
  const std::string script = home.File("play.txt");
  // Exit code 2 is for a script that cannot be read at all; a file that cannot be made, or a shot
  // whose frame never comes, gives 1. The last case is the control: the same options with a usable
  // path succeed.
  const Case cases[] = {
      {{"--frames", "10", "--shot", "5", home.File("no/such/folder/f.png")}, 1, "cannot write the shot", ""},
      {{"--frames", "10", "--shot", "20", home.File("late.png")}, 1, "ends the run before frame 20", ""},
      {{"--script", home.path}, 2, "is a folder", ""},
      {{"--script", script}, 1, "cannot write the shot", "3 shot taken\n9 quit\n"},
      {{"--script", script}, 1, "cannot write", "3 state taken\n9 quit\n"},
      {{"--script", script}, 1, "cannot write", "3 terrain taken\n9 quit\n"},
      {{"--frames", "10", "--shot", "5", home.File("fine.png")}, 0, "", ""},
  };
  for (const Case& c : cases) {
    // Rewritten for each case, so no script is left over from the one before; only the cases
    // passing --script read it.
    home.Write("play.txt", c.script);
    ProcessResult run = Game(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back() << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
  EXPECT_FALSE(home.Exists("late.png"));
  EXPECT_TRUE(home.Exists("fine.png"));
}

TEST_F(HeadlessRun, MissingOrDamagedDataIsSaidAndFailsTheRun) {
  const std::string graph = std::string(DRAVLENS_BUILD_DIR) + "/Graph/";
  // One folder has no data at all, one has a single damaged archive, and the complete one shows
  // that the copying itself breaks nothing.
  TempFolder empty, cut, whole;
  std::filesystem::create_directories(cut.File("Graph"));
  std::filesystem::create_directories(whole.File("Graph"));
  for (const char* file : {"dravlen1.idx", "dravlen1.dat", "dravlen2.idx", "dravlen2.dat", "dravlen3.idx",
                           "dravlen3.dat"}) {
    std::filesystem::copy_file(graph + file, cut.File(std::string("Graph/") + file));
    std::filesystem::copy_file(graph + file, whole.File(std::string("Graph/") + file));
  }
  // The index keeps its full size, so it still lists entries beyond the 1000 bytes left; the
  // message has to name the data file and an entry.
  std::filesystem::resize_file(cut.File("Graph/dravlen2.dat"), 1000);  // a download cut short
  struct Case {
    const TempFolder* data;
    int exitCode;
    const char* says;
  };
  const Case cases[] = {{&empty, 1, "dravlen1.idx: missing"}, {&cut, 1, "dravlen2.dat: entry"}, {&whole, 0, ""}};
  for (const Case& c : cases) {
    // A new home for each case, so a settings.dat found there can only come from this run.
    TempFolder own;
    ProcessResult run = RunProcess({DRAVLENS_GAME, "--headless", "--home", own.path, "--data", c.data->path,
                                    "--frames", "3"});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.says << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    if (c.exitCode) {
      EXPECT_NE(run.output.find(c.data->path), std::string::npos) << run.output;  // the folder is named
      EXPECT_FALSE(own.Exists("settings.dat"));  // nothing was loaded, so nothing is saved over
    }
  }
  // The map tool has to report missing data as a failure too, not print an empty list.
  ProcessResult tool = RunProcess({DRAVLENS_MAP, "--data", empty.path, "list"});
  EXPECT_EQ(tool.exitCode, 1) << tool.output;
  EXPECT_NE(tool.output.find("missing"), std::string::npos) << tool.output;
}

TEST_F(HeadlessRun, AnInstalledGameFindsItsDataBesideItsProgram) {
  TempFolder prefix, elsewhere;
  ProcessResult install = RunProcess({"cmake", "--install", DRAVLENS_BUILD_DIR, "--prefix", prefix.path});
  ASSERT_EQ(install.exitCode, 0) << install.output;
  const std::string game = prefix.File("bin/dravlens");
  ASSERT_TRUE(std::filesystem::exists(game));
  // Without a save the menu is reached at frame 4 * 65 + 23 + 20 + 19 = 322, so frame 330 leaves
  // eight to spare. Slower intro timing would break this number.
  home.Write("play.txt", "0 expect Splash\n330 expect MainMenu\n331 quit\n");
  // No --data is given and the working folder is an unrelated empty one, so the data cannot be
  // found by a path relative to where the game was started.
  ProcessResult run = RunProcess({game, "--headless", "--home", home.path, "--script", home.File("play.txt")},
                                 "cd " + ShellQuote(elsewhere.path) + " &&");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(HeadlessRun, LinksPlantedInTheUserFolderAreNeverWrittenThrough) {
  TempFolder elsewhere;
  const char* const planted[] = {"temp.wav", "temp.mod", "settings.dat.new", "savegame.dat.new"};
  for (const char* name : planted) {
    elsewhere.Write(name, "victim");
    ASSERT_EQ(symlink(elsewhere.File(name).c_str(), home.File(name).c_str()), 0);
  }
  ProcessResult run = Game({"--frames", "40"});  // sounds and the menu tune are written out at start-up
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const char* name : planted) EXPECT_EQ(elsewhere.Read(name), "victim") << name;
  // The link planted at settings.dat.new must not keep the settings from being saved either.
  EXPECT_TRUE(home.Exists("settings.dat"));

  // A planted lock is refused rather than followed.
  TempFolder other;
  other.Write("target", "victim");
  ASSERT_EQ(symlink(other.File("target").c_str(), other.File("dravlens.lock").c_str()), 0);
  ProcessResult locked = RunProcess({DRAVLENS_GAME, "--headless", "--home", other.path, "--frames", "3"});
  // Unlike the planted links above, which the run gets past, a linked lock file ends the run with
  // a failure.
  EXPECT_EQ(locked.exitCode, 1) << locked.output;
  EXPECT_EQ(other.Read("target"), "victim");
}

// The files are compared byte for byte, so the PNG writing has to be repeatable as well as the
// frames. The second run also starts with the settings.dat the first one left.
TEST_F(HeadlessRun, TheSameScriptTwiceGivesTheSameFrames) {
  std::string pictures[2];
  for (int run = 0; run < 2; ++run) {
    std::string shot = "run" + std::to_string(run) + ".png";
    home.Write("play.txt", "2 down LEFT\n12 shot " + shot + "\n14 up LEFT\n40 quit\n");
    ASSERT_EQ(Game({"--script", home.File("play.txt")}).exitCode, 0);
    pictures[run] = home.Read("run" + std::to_string(run) + ".png");
  }
  EXPECT_FALSE(pictures[0].empty());
  EXPECT_EQ(pictures[0], pictures[1]);
}

TEST_F(HeadlessRun, SettingsAreWrittenAtTheEndButNotAfterTooLittleMemory) {
  ASSERT_EQ(Game({"--frames", "3"}).exitCode, 0);
  // 44 bytes are eleven 32-bit values; a new setting changes this number here and in the front
  // end's tests.
  EXPECT_EQ(home.Read("settings.dat").size(), 44u);

  home.Write("settings.dat", "old");
  // One byte short of the 3800000 needed. The run still exits with 0, so only the untouched file
  // tells that it stopped early; at exactly 3800000 the file is replaced.
  ProcessResult run = Game({"--free-memory", "3799999", "--frames", "3"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(home.Read("settings.dat"), "old");
  ASSERT_EQ(Game({"--free-memory", "3800000", "--frames", "3"}).exitCode, 0);
  EXPECT_EQ(home.Read("settings.dat").size(), 44u);
}

TEST_F(HeadlessRun, ASecondCopyWithTheSameUserFolderEndsAtOnce) {
  // Hold the instance lock the way a running copy does.
  int fd = open(home.File("dravlens.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // LOCK_NB makes this fail at once rather than wait. A flock belongs to the open file
  // description, so the game, opening the file itself, collides with it.
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  ProcessResult second = Game({"--frames", "3"});
  EXPECT_EQ(second.exitCode, 1);  // it did not run
  EXPECT_NE(second.output.find("already running"), std::string::npos) << second.output;
  EXPECT_NE(second.output.find("--home"), std::string::npos) << second.output;
  EXPECT_FALSE(home.Exists("settings.dat"));

  // Started while the first lock is still held, which shows that the lock counts per user folder,
  // not per machine.
  TempFolder otherHome;
  ProcessResult beside = RunProcess({DRAVLENS_GAME, "--headless", "--home", otherHome.path, "--frames", "3"});
  EXPECT_EQ(beside.exitCode, 0) << beside.output;
  EXPECT_TRUE(otherHome.Exists("settings.dat"));
  // Closing the descriptor releases the lock, so it has to come after the run beside it.
  close(fd);
}

TEST_F(HeadlessRun, TheUserFolderIsMadePrivate) {
  // Neither level exists yet, so the game has to create the parent as well; the mode is checked on
  // the inner one.
  std::string fresh = home.File("new/deeper");
  ASSERT_EQ(RunProcess({DRAVLENS_GAME, "--headless", "--home", fresh, "--frames", "1"}).exitCode, 0);
  struct stat info;
  ASSERT_EQ(stat(fresh.c_str(), &info), 0);
  // st_mode also holds the file type, which the mask removes before comparing.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// `program` run with `arg` alone, its stderr dropped: what it says on stdout.
ProcessResult StdoutOf(const char* program, const char* arg) {
  // The program and its argument follow the prefix, so the inner shell receives them as $0 and $1,
  // and the redirection applies to the program alone.
  return RunProcess({program, arg}, "sh -c '\"$0\" \"$1\" 2>/dev/null'");
}

TEST(CommandLineRun, HelpVersionAndBadOptions) {
  for (const char* asked : {"--help", "-h"}) {
    ProcessResult help = StdoutOf(DRAVLENS_GAME, asked);
    EXPECT_EQ(help.exitCode, 0) << asked;
    EXPECT_NE(help.output.find("--free-memory"), std::string::npos) << asked;
    EXPECT_NE(help.output.find("F1, Z, Backspace"), std::string::npos) << asked;
  }
  for (const char* asked : {"--version", "-V"}) {
    ProcessResult version = StdoutOf(DRAVLENS_GAME, asked);
    EXPECT_EQ(version.exitCode, 0) << asked;
    EXPECT_EQ(version.output.rfind("dravlens ", 0), 0u) << version.output;
    EXPECT_NE(version.output.find("(the game V1.0)\n"), std::string::npos) << version.output;
  }

  // Copied by value so that the program can be put in front, after which bad[1] is the option
  // under test. "--frames 3" is well formed but refused here, where --headless is not given.
  for (std::vector<std::string> bad :
       {std::vector<std::string>{"--nope"}, {"--scale", "x"}, {"--frames", "3"}, {"--scale=0"}, {"--mute=1"}}) {
    bad.insert(bad.begin(), DRAVLENS_GAME);
    ProcessResult run = RunProcess(bad);
    EXPECT_EQ(run.exitCode, 2) << bad[1];
    // One line that says what is wrong, one that says where help is; no usage.
    EXPECT_EQ(run.output.rfind("dravlens: ", 0), 0u) << run.output;
    const size_t end = run.output.find('\n');
    ASSERT_NE(end, std::string::npos) << run.output;
    // Compares everything after the first line, so a third line or a printed usage would fail.
    EXPECT_EQ(run.output.substr(end + 1), "Try 'dravlens --help'.\n") << run.output;
  }
}

TEST(CommandLineRun, EachToolAnswersHelpAndVersionOnStdout) {
  const struct {
    const char* program;
    const char* name;
  } tools[] = {{DRAVLENS_MAP, "dravlens-map"}, {DRAVLENS_PACK, "dravlens-pack"}};
  for (const auto& tool : tools) {
    for (const char* asked : {"--help", "-h"}) {
      ProcessResult help = StdoutOf(tool.program, asked);
      EXPECT_EQ(help.exitCode, 0) << tool.name << " " << asked;
      EXPECT_EQ(help.output.rfind(std::string("usage: ") + tool.name, 0), 0u) << help.output;
    }
    for (const char* asked : {"--version", "-V"}) {
      ProcessResult version = StdoutOf(tool.program, asked);
      EXPECT_EQ(version.exitCode, 0) << tool.name << " " << asked;
      // The whole output must match, with the expected text taken from VersionLine, so a new
      // version number needs no edit here.
      EXPECT_EQ(version.output, VersionLine(tool.name) + "\n") << tool.name;
    }
  }
}

TEST(CommandLineRun, NoDisplaySuggestsHeadless) {
  TempFolder home;
  // Unsetting both display variables and forcing the x11 driver leaves SDL no window system to
  // open, even when the tests run on a desktop.
  ProcessResult run = RunProcess({DRAVLENS_GAME, "--home", home.path, "--mute"},
                                 "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}
// A run without a window never opens SDL, nor the window system and sound
// libraries it brings: loading them would cost its start more than all the
// rest of it.
TEST_F(HeadlessRun, NeverLoadsTheDesktopsLibraries) {
  // LD_DEBUG=libs makes the dynamic loader report the libraries it searches for and initialises,
  // including those opened while the program runs.
  ProcessResult run = RunProcess({DRAVLENS_GAME, "--headless", "--home", home.path, "--frames", "3"}, "env LD_DEBUG=libs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Without this check a loader that ignores LD_DEBUG would let the searches below pass with
  // nothing to search.
  ASSERT_NE(run.output.find("calling init"), std::string::npos) << "the loader said nothing";
  // The names carry no version suffix, so "libSDL2" also matches "libSDL2-2.0.so.0".
  for (const char* library : {"libSDL2", "libX11", "libwayland", "libpulse", "libasound"}) {
    EXPECT_EQ(run.output.find(library), std::string::npos) << library;
  }
}
// A script that runs out without quit ends the run by itself.
TEST_F(HeadlessRun, AScriptUsedUpWithoutQuitEndsTheRunByItself) {
  home.Write("play.txt", "4 tap DOWN\n");
  // A run that never ended would be stopped by timeout, which then exits with 124 and fails the
  // check for 0.
  ProcessResult run = RunProcess({DRAVLENS_GAME, "--headless", "--home", home.path, "--script", home.File("play.txt")},
                                 "timeout 120");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("holds no quit"), std::string::npos) << run.output;
  // --frames still decides where it bounds the run: past the script and the margin.
  home.Write("play.txt", "4 tap DOWN\n900 state late.json\n");
  // Frame 900 is inside the 1000 frames, so the late state must still be written. The end now
  // comes from --frames, so the note about the absent quit must not appear.
  ProcessResult bounded = RunProcess({DRAVLENS_GAME, "--headless", "--home", home.path, "--frames", "1000",
                                      "--script", home.File("play.txt")}, "timeout 120");
  EXPECT_EQ(bounded.exitCode, 0) << bounded.output;
  EXPECT_TRUE(home.Exists("late.json"));
  EXPECT_EQ(bounded.output.find("holds no quit"), std::string::npos) << bounded.output;
}
}  // namespace
