/*
 * Tests how key settings go from text to bindings and back. ParseKeyConfig starts from the
 * defaults, replaces a key's whole list for a good line and reports a bad one as a problem with
 * its line number; a checker passed in decides which input names exist, so most tests need no
 * platform. SharedInputs then looks at finished bindings for inputs that serve several keys. The
 * last test runs the whole path through LoadKeyConfig, with a real file in a temporary home folder
 * and the messages read from stderr.
 */
#include "platform/key_config.h"

#include <gtest/gtest.h>

#include "platform/echo.h"

#include <string>
#include <vector>

namespace {
// Knows the names these tests use; "F12" stands for a key the game may not take.
std::string FakeCheck(const std::string& name) {
  for (const char* known : {"Up", "W", "K", "Return", "Space", "Keypad Enter", "pad:a", "pad:x", "Q"}) {
    if (name == known) return {};
  }
  return name == "F12" ? "F12 is kept" : "no key called '" + name + "'";
}

// Gives a braced list its type inside EXPECT_EQ; the call's parentheses also keep the list's
// commas from splitting the macro's arguments.
std::vector<std::string> Names(std::vector<std::string> names) { return names; }

TEST(KeyConfig, DefaultsAreTheKeyTable) {
  const KeyBindings bindings = DefaultKeyBindings();
  EXPECT_EQ(bindings.names[static_cast<int>(GameKey::Up)], Names({"Up", "W", "pad:dpup"}));
  EXPECT_EQ(bindings.names[static_cast<int>(GameKey::A)],
            Names({"F1", "Z", "Backspace", "pad:b", "pad:leftshoulder"}));
  EXPECT_EQ(bindings.names[static_cast<int>(GameKey::B)], Names({"F2", "X", "Tab", "pad:y", "pad:rightshoulder"}));
  EXPECT_EQ(bindings.names[static_cast<int>(GameKey::C)], Names({"Escape", "P", "pad:start", "pad:back"}));
  EXPECT_EQ(bindings.names[static_cast<int>(GameKey::Start)], Names({"Return", "Keypad Enter", "Space", "pad:a"}));
  EXPECT_EQ(bindings.help, Names({"H"}));
}

// HELP is a line like a game key's; a file an older build wrote, without
// it, keeps the help key's default.
TEST(KeyConfig, TheHelpKeyHasALineOfItsOwnAndDefaultsToH) {
  const struct {
    const char* text;
    std::vector<std::string> help;
    size_t problems;
  } cases[] = {
      {"UP = W\nSTART = Return\n", {"H"}, 0},  // an older file
      {"HELP = K\n", {"K"}, 0},
      {"  help = Q, pad:x  # the pages\n", {"Q", "pad:x"}, 0},
      {"HELP = K\nHELP = W\n", {"W"}, 0},
      {"HELP =\n", {"H"}, 1},
      {"HELP = Bogus\n", {"H"}, 1},
      {"HELPS = K\n", {"H"}, 1},
  };
  for (const auto& c : cases) {
    std::vector<KeyConfigProblem> problems;
    const KeyBindings bindings = ParseKeyConfig(c.text, FakeCheck, &problems);
    EXPECT_EQ(bindings.help, c.help) << c.text;
    EXPECT_EQ(problems.size(), c.problems) << c.text;
    // Runs only for texts without problems. A key whose name occurs anywhere in the text, even
    // inside another word, is skipped; the others must still have their defaults, so a HELP line
    // can't disturb the game keys.
    for (int key = 0; key < kGameKeyCount && c.problems == 0; ++key) {
      if (std::string(c.text).find(GameKeyName(static_cast<GameKey>(key))) != std::string::npos) continue;
      EXPECT_EQ(bindings.names[key], DefaultKeyBindings().names[key]) << c.text << key;
    }
  }
  // The message for an unknown key has to mention HELP, so a player learns that it is accepted
  // beside the game keys.
  std::vector<KeyConfigProblem> problems;
  ParseKeyConfig("JUMP = K\n", FakeCheck, &problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("HELP"), std::string::npos) << problems[0].message;
}

TEST(KeyConfig, GoodLinesReplaceTheirKeysAndMissingOnesKeepTheDefaults) {
  std::vector<KeyConfigProblem> problems;
  // Covers the loose forms a line may take: leading blanks, a lower-case key, uneven spaces round
  // commas, a trailing comment and no spaces round the equals sign. The second UP line replaces
  // the first and does not add to it.
  const KeyBindings bindings = ParseKeyConfig(
      "# my keys\n"
      "\n"
      "  start = K ,Keypad Enter, pad:x   # fire with K\n"
      "UP=W\n"
      "UP = Up, W\n",  // the last good line wins
      FakeCheck, &problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(bindings.names[static_cast<int>(GameKey::Start)], Names({"K", "Keypad Enter", "pad:x"}));
  EXPECT_EQ(bindings.names[static_cast<int>(GameKey::Up)], Names({"Up", "W"}));
  EXPECT_EQ(bindings.names[static_cast<int>(GameKey::Down)], DefaultKeyBindings().names[1]);
}

TEST(KeyConfig, BadLinesAreSaidWithTheirNumbersAndSkipped) {
  // Far longer than any name, to show that messages echo only a cut piece of the player's text.
  const std::string huge(100000, 'J');
  const struct {
    std::string line;
    const char* says;  // part of the message
  } cases[] = {
      {"START Return", "expected KEY = input"},
      {"JUMP = Space", "'JUMP' is not a game key"},
      {" = Space", "is not a game key"},
      {"START =", "names no input"},
      {"START = Return,, Space", "empty input"},
      {"START = Return,", "empty input"},
      {"START = Return, Bogus", "no key called 'Bogus'"},
      {"START = F12", "F12 is kept"},
      {"START = pad:zz", "no key called 'pad:zz'"},
      {std::string("START = K\0junk", 14), "NUL byte"},  // not read as K
      {std::string("START = K # \0", 13), "NUL byte"},
      {"START = K, " + huge, "'JJJJ"},  // echoed cut
      {huge + " = K", "'JJJJ"},
      {"START = \x1b[2J", "names no key"},
  };
  for (const auto& c : cases) {
    std::vector<KeyConfigProblem> problems;
    const KeyBindings bindings = ParseKeyConfig(std::string("UP = W\n# note\n") + c.line + "\n", FakeCheck, &problems);
    ASSERT_EQ(problems.size(), 1u) << c.line;
    EXPECT_EQ(problems[0].line, 3) << c.line;
    EXPECT_NE(problems[0].message.find(c.says), std::string::npos) << c.line << ": " << problems[0].message;
    EXPECT_EQ(problems[0].message.find('\n'), std::string::npos);
    // FakeCheck puts the full name in its answer, so the limit here and the escape check below
    // hold only if the parser cuts or replaces that text itself.
    EXPECT_LT(problems[0].message.size(), 2 * kEchoLimit) << problems[0].message;
    EXPECT_EQ(problems[0].message.find('\x1b'), std::string::npos);
    // The bad line changed nothing; the good one before it still counts.
    EXPECT_EQ(bindings.names[static_cast<int>(GameKey::Start)], DefaultKeyBindings().names[7]) << c.line;
    EXPECT_EQ(bindings.names[static_cast<int>(GameKey::Up)], Names({"W"})) << c.line;
  }
}

TEST(KeyConfig, AnInputBoundToSeveralKeysIsSaidOnce) {
  const struct {
    const char* text;
    std::vector<std::string> said;
  } cases[] = {
      {"", {}},  // the defaults share nothing
      {"START = K, K\n", {}},  // twice for one key is still one key
      {"START = Z\n", {"'Z' stands for A and START; it works as A"}},  // A keeps its Z
      {"UP = Space\nC = space\n", {"'Space' stands for UP and C and START; it works as UP"}},
      {"START = pad:B\n", {"'pad:b' stands for A and START; it works as A"}},
      {"DOWN = W\nLEFT = Q\nRIGHT = Q\n",
       {"'W' stands for UP and DOWN; it works as UP", "'Q' stands for LEFT and RIGHT; it works as LEFT"}},
      // The help key never takes a game key's input.
      {"HELP = Z, K\n", {"'Z' stands for A and HELP; it works as A"}},
      {"START = h\n", {"'h' stands for START and HELP; it works as START"}},
      {"C = Space\nHELP = SPACE\n", {"'Space' stands for C and START and HELP; it works as C"}},
      {"HELP = K, K\n", {}},
  };
  for (const auto& c : cases) {
    std::vector<KeyConfigProblem> problems;
    // Accepts every name, so spellings such as "space" get through to SharedInputs. Sharing is not
    // a parse problem: the list of problems stays empty.
    const KeyBindings bindings = ParseKeyConfig(c.text, [](const std::string&) { return std::string(); }, &problems);
    EXPECT_TRUE(problems.empty()) << c.text;
    EXPECT_EQ(SharedInputs(bindings), c.said) << c.text;
  }
}

TEST(KeyConfig, TheWrittenFileReadsBackAsTheDefaults) {
  const std::string text = KeyConfigText(DefaultKeyBindings());
  // rfind from position 0 can match only at the very start, so this asks whether the text begins
  // with a comment.
  EXPECT_EQ(text.rfind("# ", 0), 0u);
  // The newlines on both sides make this a match of the whole line, with the inputs in their
  // default order.
  EXPECT_NE(text.find("\nSTART = Return, Keypad Enter, Space, pad:a\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nHELP = H\n"), std::string::npos) << text;
  std::vector<KeyConfigProblem> problems;
  // Every name passes: only the file's shape is read here.
  const KeyBindings back = ParseKeyConfig(text, [](const std::string&) { return std::string(); }, &problems);
  EXPECT_TRUE(problems.empty());
  for (int key = 0; key < kGameKeyCount; ++key) EXPECT_EQ(back.names[key], DefaultKeyBindings().names[key]) << key;
  EXPECT_EQ(back.help, DefaultKeyBindings().help);
  // Nothing at all: every key keeps its defaults.
  const KeyBindings empty = ParseKeyConfig("", FakeCheck, &problems);
  for (int key = 0; key < kGameKeyCount; ++key) EXPECT_EQ(empty.names[key], DefaultKeyBindings().names[key]) << key;
}
}  // namespace

#include "temp_folder.h"

namespace {
// Refuses one name only, so the defaults pass and the single complaint in the test below comes
// from its own file.
std::string KnowsAll(const std::string& name) { return name == "Bogus" ? "no key called 'Bogus'" : std::string(); }

TEST(KeyConfig, TheFileInTheHomeFolderIsWrittenWhenMissingAndReadWhenThere) {
  TempFolder home;
  PlatformOptions options;
  options.headless = true;
  options.homeDir = home.path;
  ASSERT_EQ(PlatformInit(options), 0);
  EXPECT_EQ(PlatformConfigPath(), home.File("keys.conf"));
  ASSERT_FALSE(home.Exists("keys.conf"));
  // First load: there is no file, so the defaults are written out as a file the player can edit.
  LoadKeyConfig(KnowsAll);
  EXPECT_EQ(home.Read("keys.conf"), KeyConfigText(DefaultKeyBindings()));

  home.Write("keys.conf", "START = K\nC = Bogus\nUP = K\n");
  // Captures only the second load, so said holds nothing from the first.
  testing::internal::CaptureStderr();
  const KeyBindings bindings = LoadKeyConfig(KnowsAll);
  const std::string said = testing::internal::GetCapturedStderr();
  PlatformShutdown();
  EXPECT_EQ(bindings.names[static_cast<int>(GameKey::Start)], std::vector<std::string>{"K"});
  EXPECT_EQ(bindings.names[static_cast<int>(GameKey::C)], DefaultKeyBindings().names[6]);
  EXPECT_NE(said.find("keys.conf line 2: no key called 'Bogus'"), std::string::npos) << said;
  EXPECT_NE(said.find("keys.conf: 'K' stands for UP and START; it works as UP\n"), std::string::npos) << said;
  EXPECT_EQ(home.Read("keys.conf"), "START = K\nC = Bogus\nUP = K\n");  // the player's file is left as it is
}
}  // namespace
