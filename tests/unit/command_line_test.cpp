/*
 * Runs ready-made command lines through the parser and compares the result code and the filled
 * option structures with what those words should give, then checks the help, version and error
 * texts. Every command line goes through Parse, which adds the program name and calls
 * ParseCommandLine; platform settings land in PlatformOptions, battle and network settings in
 * GameOptions. Tables of cases use new option objects for each row, so a value left by one row
 * cannot satisfy the next. Where a parse has to succeed, an ASSERT stops the test before it reads
 * options that were not filled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/command_line.h"

namespace {
// Takes the words by value, so putting the program name in front leaves the caller's table as it
// was. The array has no null pointer after the last word, so the parser has to go by the count.
// Without a `game` argument the game options go to a local that is thrown away, which suits tests
// that only look at the platform's.
CommandLineResult Parse(std::vector<const char*> args, PlatformOptions* options, std::string* error,
                        GameOptions* game = nullptr) {
  args.insert(args.begin(), "dravlens");
  GameOptions ignored;
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), options, game ? game : &ignored, error);
}

TEST(CommandLine, EveryOptionIsRead) {
  PlatformOptions options;
  std::string error;
  // 4294967295 is the largest 32-bit unsigned value, so a parser that went through a signed int
  // would fail here. --shot takes two words, a frame and a file, and may be repeated.
  ASSERT_EQ(Parse({"--headless", "--data", "/d", "--home", "/h", "--script", "s.txt", "--out", "o", "--frames",
                   "60", "--shot", "30", "a.png", "--shot", "40", "b.png", "--audio", "o.wav", "--seed", "4294967295",
                   "--free-memory", "3799999", "--mute", "--scale", "3", "--fullscreen"},
                  &options, &error),
            CommandLineResult::Run)
      << error;
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.dataDir, "/d");
  EXPECT_EQ(options.homeDir, "/h");
  EXPECT_EQ(options.scriptPath, "s.txt");
  EXPECT_EQ(options.outDir, "o");
  EXPECT_EQ(options.frames, 60);
  // Both shots must be kept, in the order given; the size is asserted first because shots[1] is
  // read next.
  ASSERT_EQ(options.shots.size(), 2u);
  EXPECT_EQ(options.shots[1].first, 40);
  EXPECT_EQ(options.shots[1].second, "b.png");
  EXPECT_EQ(options.audioPath, "o.wav");
  EXPECT_TRUE(options.haveSeed);
  EXPECT_EQ(options.seed, 4294967295u);
  EXPECT_TRUE(options.haveFreeMemory);
  EXPECT_EQ(options.freeMemory, 3799999u);
  EXPECT_TRUE(options.mute);
  EXPECT_EQ(options.scale, 3);
  EXPECT_TRUE(options.fullscreen);
}

// A replay plays in a window on its own: not headless, recorded, networked
// or on a battle of the command line's.
TEST(CommandLine, ReplayNamesARecordingToPlayInTheWindowAlone) {
  PlatformOptions options;
  std::string error;
  ASSERT_EQ(Parse({"--replay", "r.txt", "--scale", "2"}, &options, &error), CommandLineResult::Run) << error;
  EXPECT_EQ(options.replayPath, "r.txt");
  EXPECT_TRUE(options.scriptPath.empty());
  // The first four rows add one conflicting option to a valid replay; the last leaves out the
  // recording's name.
  const std::vector<std::vector<const char*>> refused = {
      {"--replay", "r.txt", "--headless"}, {"--replay", "r.txt", "--record", "x.txt"},
      {"--replay", "r.txt", "--battle", "0"}, {"--replay", "r.txt", "--host"}, {"--replay"}};
  for (const auto& args : refused) {
    PlatformOptions other;
    EXPECT_EQ(Parse(args, &other, &error), CommandLineResult::Error) << args.size();
  }
}

TEST(CommandLine, BattleNamesTheMapToStartOn) {
  PlatformOptions options;
  GameOptions game;
  std::string error;
  ASSERT_EQ(Parse({}, &options, &error, &game), CommandLineResult::Run);
  // -1 stands for no map named, because 0 is already the index of the first map.
  EXPECT_EQ(game.battleMap, -1);
  ASSERT_EQ(Parse({"--battle", "12"}, &options, &error, &game), CommandLineResult::Run) << error;
  EXPECT_EQ(game.battleMap, 11);  // counted from 1, as the map selection's title counts
  ASSERT_EQ(Parse({"--battle", "1"}, &options, &error, &game), CommandLineResult::Run) << error;
  EXPECT_EQ(game.battleMap, 0);
  // Counting from 1, a "0" let through would become index -1, the same as no --battle at all, so
  // it has to be refused.
  EXPECT_EQ(Parse({"--battle", "0"}, &options, &error, &game), CommandLineResult::Error);
  EXPECT_EQ(Parse({"--battle", "-1"}, &options, &error, &game), CommandLineResult::Error);
  EXPECT_EQ(Parse({"--battle"}, &options, &error, &game), CommandLineResult::Error);
}

// Whether the word after --host is its port, or the next option; where
// --join goes.
TEST(CommandLine, HostAndJoinTakeTheirPortsAndAddresses) {
  // One command line and what it must leave in the options; an empty `host` means that no address
  // was given.
  struct Row {
    std::vector<const char*> args;
    NetRole role;
    const char* host;
    uint16_t port;
    bool headless;
  };
  const Row rows[] = {
      {{"--host"}, NetRole::Host, "", 46176, false},
      {{"--host", "--headless"}, NetRole::Host, "", 46176, true},
      {{"--host", "5000", "--headless"}, NetRole::Host, "", 5000, true},
      {{"--host", "127.0.0.1:5001"}, NetRole::Host, "127.0.0.1", 5001, false},
      {{"--host=5002"}, NetRole::Host, "", 5002, false},
      {{"--join", "example.lan"}, NetRole::Join, "example.lan", 46176, false},
      {{"--join", "10.0.0.7:65535", "--headless"}, NetRole::Join, "10.0.0.7", 65535, true},
      {{"--headless"}, NetRole::None, "", 46176, true},
      {{"--watch", "h:7"}, NetRole::Watch, "h", 7, false},
  };
  for (const Row& row : rows) {
    PlatformOptions options;
    GameOptions game;
    std::string error;
    ASSERT_EQ(Parse(row.args, &options, &error, &game), CommandLineResult::Run) << row.args[0] << ": " << error;
    EXPECT_EQ(game.netRole, row.role) << row.args[0];
    EXPECT_EQ(game.netHost, row.host) << row.args[0];
    EXPECT_EQ(game.netPort, row.port) << row.args[0];
    EXPECT_EQ(options.headless, row.headless) << row.args[0];
  }
}

TEST(CommandLine, ANetworkGamesRecordingIsTheSessionsOwn) {
  // Headless or not makes no difference here, although --record together with --headless is an
  // error when there is no network game.
  for (bool headless : {false, true}) {
    PlatformOptions options;
    GameOptions game;
    std::string error;
    std::vector<const char*> args = {"--join", "h", "--record", "r.txt"};
    if (headless) args.push_back("--headless");
    ASSERT_EQ(Parse(args, &options, &error, &game), CommandLineResult::Run) << error;
    EXPECT_EQ(game.netRecordPath, "r.txt");
    EXPECT_EQ(options.recordPath, "");  // the window records nothing of its own
  }
}

TEST(CommandLine, WindowOptions) {
  PlatformOptions options;
  std::string error;
  ASSERT_EQ(Parse({"--record", "r.txt", "--scale", "2"}, &options, &error), CommandLineResult::Run);
  EXPECT_EQ(options.recordPath, "r.txt");
  EXPECT_FALSE(options.headless);
  EXPECT_TRUE(options.statusStrip);  // the status line shows unless asked not to
  // A second object, because statusStrip starts out true and only --no-status clears it; the flag
  // takes no value, so "=1" is refused.
  PlatformOptions plain;
  ASSERT_EQ(Parse({"--no-status"}, &plain, &error), CommandLineResult::Run) << error;
  EXPECT_FALSE(plain.statusStrip);
  EXPECT_EQ(Parse({"--no-status=1"}, &plain, &error), CommandLineResult::Error);
}

TEST(CommandLine, ValuesMayFollowAnEqualsSign) {
  PlatformOptions options;
  GameOptions game;
  std::string error;
  // --shot=30 carries only the frame after the sign, and the file is still the next word. The
  // closing --script= replaces s.txt with an empty path, while an empty --data= or --home= is an
  // error.
  ASSERT_EQ(Parse({"--headless", "--data=/d", "--home=/h=x", "--script=s.txt", "--frames=60", "--shot=30", "a.png",
                   "--audio=o.wav", "--seed=7", "--free-memory=5", "--scale=2", "--battle=3", "--script="},
                  &options, &error, &game),
            CommandLineResult::Run)
      << error;
  EXPECT_EQ(options.dataDir, "/d");
  EXPECT_EQ(options.homeDir, "/h=x");  // only the first '=' splits
  EXPECT_EQ(options.frames, 60);
  ASSERT_EQ(options.shots.size(), 1u);
  EXPECT_EQ(options.shots[0].first, 30);
  EXPECT_EQ(options.shots[0].second, "a.png");
  EXPECT_EQ(options.audioPath, "o.wav");
  EXPECT_EQ(options.seed, 7u);
  EXPECT_EQ(options.freeMemory, 5u);
  EXPECT_EQ(options.scale, 2);
  EXPECT_EQ(game.battleMap, 2);
  EXPECT_EQ(options.scriptPath, "");  // the last one wins, empty as given
  // --record needs a parse of its own, since it is refused beside --headless.
  PlatformOptions window;
  ASSERT_EQ(Parse({"--record=r.txt"}, &window, &error), CommandLineResult::Run) << error;
  EXPECT_EQ(window.recordPath, "r.txt");
}

TEST(CommandLine, HelpAndVersion) {
  // Help and version have long and short forms, and may follow other valid options.
  const struct {
    std::vector<const char*> args;
    CommandLineResult result;
  } cases[] = {
      {{"--help"}, CommandLineResult::Help},
      {{"-h"}, CommandLineResult::Help},
      {{"--headless", "-h", "--bogus"}, CommandLineResult::Help},  // answered before what follows
      {{"--headless", "--version"}, CommandLineResult::Version},
      {{"-V"}, CommandLineResult::Version},
      {{"--mute", "-V"}, CommandLineResult::Version},
  };
  for (const auto& c : cases) {
    PlatformOptions options;
    std::string error;
    EXPECT_EQ(Parse(c.args, &options, &error), c.result) << c.args.back();
  }
  // The usage names every option.
  for (const char* option : {"--data", "--home", "--scale", "--fullscreen", "--mute", "--record", "--headless",
                             "--script", "--out", "--frames", "--shot", "--audio", "--seed", "--free-memory", "--battle", "--verbose", "--no-status", "--help",
                             "--version", "-h", "-V", "keys.conf"}) {
    EXPECT_NE(std::string(UsageText()).find(option), std::string::npos) << option;
  }
  // It ends with the key table: every keyboard key of the README's table.
  const std::string usage = UsageText();
  // The searches for key names start from here, so a word that only occurs among the options above
  // does not count.
  const size_t keys = usage.find("Keys");
  // Without this stop a missing table would go unnoticed by the last check: a search starting at
  // npos finds nothing, which is just what that check wants.
  ASSERT_NE(keys, std::string::npos);
  for (const char* key : {"arrow keys", "W S A D", "Enter, Space", "F1, Z, Backspace", "F2, X, Tab", "Escape, P",
                          "left shoulder", "F11", "F12"}) {
    EXPECT_NE(usage.find(key, keys), std::string::npos) << key;
  }
  // No option may be listed below the heading, so the key table has to stay the last part of the
  // usage.
  EXPECT_EQ(usage.find("--", keys), std::string::npos) << "options after the key table";
}

TEST(CommandLine, AnErrorSaysWhereHelpIs) {
  // ErrorText supplies the program's name, the hint and both line ends, so the message handed to
  // it must be a bare single line.
  EXPECT_EQ(ErrorText("unknown option '--nope'"), "dravlens: unknown option '--nope'\nTry 'dravlens --help'.\n");
}

TEST(CommandLine, VersionNamesTheProjectAndTheGame) {
  const std::string version = VersionText();
  // rfind with position 0 can only match at the very start, which makes this a test for a prefix.
  EXPECT_EQ(version.rfind("dravlens ", 0), 0u) << version;
  EXPECT_NE(version.find("(the game V1.0)"), std::string::npos) << version;
  EXPECT_EQ(version.back(), '\n');
  // The first newline is also the last character, so the version is exactly one line.
  EXPECT_EQ(version.find('\n'), version.size() - 1);
}

TEST(CommandLine, BadLinesAreErrors) {
  // Several rows sit just past a limit: 4294967296 is one more than a 32-bit seed holds, 65536 one
  // more than a port, and 0 is too small for a scale or a port. Others check that a number is read
  // to its end ("10x"), that short options do not combine ("-hV") and that an address needs both a
  // host before the colon and a port after it.
  const std::vector<std::vector<const char*>> bad = {
      {"--bogus"},
      {"extra"},
      {"--scale"},
      {"--scale", "0"},
      {"--scale", "two"},
      {"--headless", "--frames", "-1"},
      {"--headless", "--frames", "10x"},
      {"--headless", "--shot", "5"},
      {"--headless", "--shot", "x", "a.png"},
      {"--headless", "--seed", "4294967296"},
      {"--headless", "--free-memory", ""},
      {"--script", "s.txt"},            // headless only
      {"--out", "o"},                   // headless only
      {"--headless", "--out", ""},
      {"--frames", "5"},                // headless only
      {"--headless", "--record", "r"},  // window only
      {"--data"},
      {"--home", ""},
      {"--data", ""},
      {"--data="},
      {"--home="},
      {"--scale="},
      {"--scale=0"},
      {"--scale=x"},
      {"--headless=1"},        // a flag takes no value
      {"--mute=yes"},
      {"--help=x"},
      {"--nope=3"},
      {"-x"},
      {"-hV"},
      {"--headless", "--shot=5"},  // the file still follows
      {"=3"},
      {"--host", "0"},
      {"--host", "65536"},
      {"--host=x"},
      {"--join"},
      {"--join", ":46176"},
      {"--join", "h:"},
      {"--join", "h:port"},
      {"--join", "h:70000"},
      {"--join", "h", "--battle", "3"},  // the host chooses the battle
      {"--watch", ":1"},
      {"--watch", "h", "--battle", "1"},
  };
  for (const auto& args : bad) {
    PlatformOptions options;
    std::string error;
    EXPECT_EQ(Parse(args, &options, &error), CommandLineResult::Error) << args[0];
    // A refused line must explain itself, in one line without a newline, because ErrorText adds
    // the line ends.
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}
}  // namespace
