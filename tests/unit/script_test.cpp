/*
 * Checks how a play script is parsed and where the files it names may be written. The parser tests
 * hand text to ParseScript and look at the command list, the run-wide values such as seed,
 * settings and saved game, and the error text. The file tests build a real folder tree with links
 * leading in and out, then try names against ResolveOutputName and write through
 * PlatformWriteWholeFileInside. Those two are tested apart because a link can appear between the
 * check of a name and the write, so the write must refuse or replace links by itself.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/echo.h"
#include "platform/headless/output_names.h"
#include "platform/headless/script.h"
#include "temp_folder.h"

namespace {
// The screens the game would hand over; the parser knows none of its own.
const std::vector<std::string> kScreens = {"MainMenu", "About"};

// Ten command lines give eleven commands, since a tap becomes a key-down and a key-up. The seed
// line sets a field of the script and adds no command.
TEST(ScriptParser, ReadsEveryCommand) {
  Script script;
  std::string error;
  const char* text =
      "# a comment line\n"
      "seed 1234\n"
      "ms 40\n"
      "0 down START   # trailing comment\n"
      "0 up START\n"
      "3 tap LEFT\n"
      "4 repeat A\n"
      "4 shot out.png\n"
      "5 expect MainMenu\n"
      "6 ms 12\n"
      "\n"
      "8 help\n"
      "9 quit\n";
  ASSERT_EQ(ParseScript(text, kScreens, &script, &error), 1) << error;
  EXPECT_TRUE(script.haveSeed);
  EXPECT_EQ(script.seed, 1234u);
  struct Want {
    long frame;
    ScriptAction action;
  };
  // Commands are ordered by frame, not by the line they came from: the tap on frame 3 puts its
  // key-up on frame 5, after both commands of frame 4 and ahead of the expect written for frame 5.
  // The bare ms line comes before any numbered line and gets frame 0.
  const Want want[] = {{0, ScriptAction::Ms},     {0, ScriptAction::Down},   {0, ScriptAction::Up},
                       {3, ScriptAction::Down},   {4, ScriptAction::Repeat}, {4, ScriptAction::Shot},
                       {5, ScriptAction::Up},     {5, ScriptAction::Expect}, {6, ScriptAction::Ms},
                       {8, ScriptAction::Help},   {9, ScriptAction::Quit}};
  // Must stop the test on a mismatch, as the loop and the checks below index the commands without
  // looking at the size.
  ASSERT_EQ(script.commands.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(script.commands[i].frame, want[i].frame) << i;
    EXPECT_EQ(script.commands[i].action, want[i].action) << i;
  }
  EXPECT_EQ(script.commands[0].value, 40);
  EXPECT_EQ(script.commands[3].key, GameKey::Left);
  EXPECT_EQ(script.commands[6].key, GameKey::Left);  // the tap's key-up, two frames on
  EXPECT_EQ(script.commands[5].text, "out.png");
  EXPECT_EQ(script.commands[7].text, "MainMenu");
  EXPECT_EQ(script.commands[8].value, 12);
}

TEST(ScriptParser, BadLinesNameTheirLine) {
  struct Case {
    // A std::string and not a char pointer, because some texts hold a NUL byte in the middle.
    std::string text;
    const char* line;
  };
  // The texts with a NUL pass their length explicitly, since a string built from a bare literal
  // would end at the NUL and the case would test nothing. The count includes the NUL and the final
  // newline: 11 + 1 + 4 + 1 = 17 for the first. The long save line has two digits more than the
  // limit allows, which is one byte too many.
  const Case cases[] = {
      {"0 down JUMP\n", "line 1:"},
      {"0 down\n", "line 1:"},
      {"0 down A B\n", "line 1:"},
      {"# ok\n0 fly A\n", "line 2:"},
      {"x down A\n", "line 1:"},
      {"-1 down A\n", "line 1:"},
      {"5 up A\n3 up A\n", "line 2:"},
      {"0 expect Nowhere\n", "line 1:"},
      {"0 expect Battle\n", "line 1:"},  // a real screen, but not one handed over
      {"0 quit now\n", "line 1:"},
      {"0 help me\n", "line 1:"},
      {"ms\n", "line 1:"},
      {"ms fast\n", "line 1:"},
      {"0 ms -5\n", "line 1:"},
      {"seed\n", "line 1:"},
      {"seed 99999999999\n", "line 1:"},
      {"7\n", "line 1:"},
      {"0 shot\n", "line 1:"},
      {"save 0\n", "line 1:"},         // half a byte
      {"save 0g\n", "line 1:"},
      {"save 0A\n", "line 1:"},        // hex as the recorder writes it: lower case
      {"save 00 11\n", "line 1:"},
      {"nosave 00\n", "line 1:"},
      {"nosave\nsave 00\n", "line 2:"},  // one saved game a run
      {"save " + std::string(2 * kScriptSaveMaxBytes + 2, '0') + "\n", "line 1:"},
      {std::string("0 tap START\0junk\n", 17), "line 1:"},
      {std::string("0 tap START\n0 tap \0\n", 20), "line 2:"},
      {std::string("0 tap START # \0\n", 16), "line 1:"},
  };
  for (const Case& c : cases) {
    Script script;
    script.haveSeed = true;
    std::string error;
    EXPECT_EQ(ParseScript(c.text, kScreens, &script, &error), 0) << c.text;
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the line number.
    EXPECT_EQ(error.rfind(c.line, 0), 0u) << c.text << " gave: " << error;
    // A NUL in the message would cut it short wherever it is printed as a C string.
    EXPECT_EQ(error.find('\0'), std::string::npos) << c.text;
    // Holds even where an earlier line was good, as in the case whose frames go from 5 back to 3:
    // a failed parse leaves no partial command list.
    EXPECT_TRUE(script.commands.empty());
  }
}

// A line of megabytes is shown by its start, and nothing in it reaches the
// terminal as a control byte.
TEST(ScriptParser, ABadLineIsEchoedCut) {
  const std::string huge(1000000, 'x');
  // The overlong word stands in turn as the whole line, the command and the key, so each of these
  // messages has to cut it. The last text puts a terminal escape sequence in front; the hex escape
  // ends at the bracket, which is no hex digit.
  for (const std::string& text : {huge + "\n", "0 " + huge + " A\n", "0 tap " + huge + "\n",
                                  "0 tap \x1b[2J" + huge + "\n"}) {
    Script script;
    std::string error;
    ASSERT_EQ(ParseScript(text, kScreens, &script, &error), 0);
    // The limit is on the whole message, line number and explanation included, not just on the
    // echoed part.
    EXPECT_LT(error.size(), 2 * kEchoLimit) << error;
    EXPECT_NE(error.find("xxx..."), std::string::npos) << error;
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
  }
}

TEST(ScriptParser, StateAndTerrainNameTheFileToWrite) {
  Script script;
  std::string error;
  ASSERT_EQ(ParseScript("3 state s.json\n3 terrain t.bin\n", kScreens, &script, &error), 1) << error;
  ASSERT_EQ(script.commands.size(), 2u);
  EXPECT_EQ(script.commands[0].action, ScriptAction::State);
  EXPECT_EQ(script.commands[0].text, "s.json");
  EXPECT_EQ(script.commands[1].action, ScriptAction::Terrain);
  EXPECT_EQ(script.commands[1].frame, 3);
  // Each of the two commands takes exactly one file name: none is refused, and so are two.
  EXPECT_EQ(ParseScript("3 state\n", kScreens, &script, &error), 0);
  EXPECT_EQ(ParseScript("3 terrain a b\n", kScreens, &script, &error), 0);
}

TEST(ScriptParser, SettingsGiveTheElevenValues) {
  Script script;
  std::string error;
  // The values keep their order, so index 3 is 45, index 7 is -1 and index 10 is the largest
  // 32-bit signed integer.
  ASSERT_EQ(ParseScript("settings 0 2 0 45 1 2 0 -1 4 1 2147483647\n", kScreens, &script, &error), 1) << error;
  EXPECT_TRUE(script.haveSettings);
  EXPECT_EQ(script.settings[3], 45);
  EXPECT_EQ(script.settings[7], -1);
  EXPECT_EQ(script.settings[10], 2147483647);
  // In turn: too few values, a word in place of a number, a number one past the 32-bit signed
  // maximum, and twelve values.
  for (const char* bad : {"settings 1 2 3\n", "settings 0 2 0 45 1 2 0 1 4 1 x\n",
                          "settings 0 2 0 45 1 2 0 1 4 1 2147483648\n", "settings 0 2 0 45 1 2 0 1 4 1 2 3\n"}) {
    Script other;
    EXPECT_EQ(ParseScript(bad, kScreens, &other, &error), 0) << bad;
    EXPECT_FALSE(other.haveSettings);
  }
}

// haveSave tells whether the script speaks of a saved game at all, saveExists whether there is
// one. Code that reads the bytes needs both, as an empty list alone cannot tell an empty saved
// game from none.
TEST(ScriptParser, SaveAndNosaveGiveTheRunsSavedGame) {
  Script script;
  std::string error;
  ASSERT_EQ(ParseScript("save 00ff7a\n", kScreens, &script, &error), 1) << error;
  EXPECT_TRUE(script.haveSave);
  EXPECT_TRUE(script.saveExists);
  EXPECT_EQ(script.save, (std::vector<uint8_t>{0x00, 0xff, 0x7a}));
  Script none;
  ASSERT_EQ(ParseScript("nosave\n", kScreens, &none, &error), 1) << error;
  EXPECT_TRUE(none.haveSave);
  EXPECT_FALSE(none.saveExists);
  // A bare save line means a saved game of zero bytes, which is not the same as nosave.
  Script empty;
  ASSERT_EQ(ParseScript("save\n", kScreens, &empty, &error), 1) << error;
  EXPECT_TRUE(empty.haveSave && empty.saveExists);
  EXPECT_TRUE(empty.save.empty());
  Script silent;
  ASSERT_EQ(ParseScript("seed 1\n", kScreens, &silent, &error), 1) << error;
  EXPECT_FALSE(silent.haveSave);
}

// The ms line between frames 8 and 9 has no number of its own and lands on frame 8, so moving such
// a line in a script changes when it takes effect.
TEST(ScriptParser, BareMsTakesTheFrameOfTheLineBefore) {
  Script script;
  std::string error;
  ASSERT_EQ(ParseScript("8 down UP\nms 50\n9 up UP\n", kScreens, &script, &error), 1) << error;
  ASSERT_EQ(script.commands.size(), 3u);
  EXPECT_EQ(script.commands[1].action, ScriptAction::Ms);
  EXPECT_EQ(script.commands[1].frame, 8);
}
}  // namespace

namespace {
// The output folder `out` inside a folder of its own, beside `out-b` and a
// file outside; `sub` a folder in it, `inlink` a link to it, `outlink` and
// `filelink` links leading out.
struct OutputFolders {
  // Holds both the output folder and the places outside it, so a write that escapes lands where
  // the test can see it.
  TempFolder root;
  std::string out;
  OutputFolders() {
    std::filesystem::create_directories(root.File("out/sub"));
    std::filesystem::create_directories(root.File("out-b"));
    root.Write("victim", "victim");
    std::filesystem::create_directory_symlink(root.File("out-b"), root.File("out/outlink"));
    // A relative link target is resolved from the folder the link is in, so this leads to out/sub.
    std::filesystem::create_directory_symlink("sub", root.File("out/inlink"));
    std::filesystem::create_symlink(root.File("victim"), root.File("out/filelink"));
    // Dangling on purpose: sub/x is never made, so the name must be refused for being a link and
    // not for what it points to.
    std::filesystem::create_symlink("sub/x", root.File("out/innerlink"));
    // The result goes unchecked here because a fatal gtest assertion cannot be used in a
    // constructor. The tests assert that out is not empty before they use it.
    RealOutputFolder(root.File("out"), &out);
  }
};

// An accepted name comes back relative to the output folder, with dots, doubled slashes and folder
// links resolved: inlink/x.png becomes sub/x.png. The last part must be a file name, so names that
// end at a folder are refused.
TEST(ScriptFiles, OnlyNamesInsideTheOutputFolderAreTaken) {
  OutputFolders folders;
  ASSERT_FALSE(folders.out.empty());
  const struct {
    const char* name;
    const char* inside;  // nullptr: refused
  } cases[] = {
      {"x.png", "x.png"},
      {"sub/x.png", "sub/x.png"},
      {"sub/../x.png", "x.png"},
      {"./sub/./x.png", "sub/x.png"},
      {"inlink/x.png", "sub/x.png"},  // a link to a folder inside: its real folder
      {"sub//x.png", "sub/x.png"},
      {"/tmp/x.png", nullptr},
      {"../x.png", nullptr},
      {"sub/../../x.png", nullptr},
      {"../out-b/x.png", nullptr},  // "out-b" begins with "out" but lies beside it
      {"outlink/x.png", nullptr},   // a folder link leading out
      {"filelink", nullptr},        // a file link leading out
      {"innerlink", nullptr},       // any link: never written through
      {"missing/x.png", nullptr},   // folders are not made
      {"filelink/x.png", nullptr},
      {"sub/", nullptr},
      {".", nullptr},
      {"sub/..", nullptr},
  };
  for (const auto& c : cases) {
    std::string inside, why;
    const bool taken = ResolveOutputName(folders.out, c.name, &inside, &why);
    EXPECT_EQ(taken, c.inside != nullptr) << c.name << ": " << why;
    // Tests both, since a name wrongly taken has a null expected value that must not be compared
    // as a string.
    if (taken && c.inside) {
      EXPECT_EQ(inside, c.inside) << c.name;
    } else {
      // A refusal has to quote the name as the script wrote it.
      EXPECT_NE(why.find(c.name), std::string::npos) << c.name << ": " << why;
    }
  }
}

TEST(ScriptFiles, AFileWrittenInsideIsMadeAnewNotWrittenThroughALink) {
  OutputFolders folders;
  ASSERT_FALSE(folders.out.empty());
  // Links planted after the names were checked: at the name, on the way, and
  // a hard link to a file outside.
  ASSERT_TRUE(PlatformWriteWholeFileInside(folders.out.c_str(), "filelink", "new", 3));
  // The link itself was replaced by a plain file; that its target kept its text is checked further
  // down.
  EXPECT_FALSE(std::filesystem::is_symlink(folders.root.File("out/filelink")));
  EXPECT_EQ(folders.root.Read("out/filelink"), "new");
  // A link in the folder part is not replaced but makes the write fail, and nothing may appear at
  // its far end.
  EXPECT_FALSE(PlatformWriteWholeFileInside(folders.out.c_str(), "outlink/x", "new", 3));
  EXPECT_FALSE(folders.root.Exists("out-b/x"));
  // A hard link is a second name for the same file and does not show up as a link. Emptying and
  // refilling it in place would change victim too, so the write has to put a new file under the
  // name.
  ASSERT_EQ(link(folders.root.File("victim").c_str(), folders.root.File("out/sub/hard").c_str()), 0);
  ASSERT_TRUE(PlatformWriteWholeFileInside(folders.out.c_str(), "sub/hard", "new", 3));
  EXPECT_EQ(folders.root.Read("out/sub/hard"), "new");
  EXPECT_EQ(folders.root.Read("victim"), "victim");
  // The write refuses to climb out by itself, without ResolveOutputName in front of it.
  EXPECT_FALSE(PlatformWriteWholeFileInside(folders.out.c_str(), "../victim", "new", 3));
  EXPECT_EQ(folders.root.Read("victim"), "victim");
}

// ScriptFolder works from the path's text, as the scripts named here are not created. A bare name
// gives the current folder and a file in the root gives the root, so the result is never empty in
// these cases. RealOutputFolder does look at the disk and refuses a plain file or a missing path.
TEST(ScriptFiles, TheScriptsFolderIsWhereItsFilesGo) {
  EXPECT_EQ(ScriptFolder("/a/b/play.txt"), "/a/b");
  EXPECT_EQ(ScriptFolder("play.txt"), ".");
  EXPECT_EQ(ScriptFolder("/play.txt"), "/");
  std::string real;
  TempFolder folder;
  folder.Write("file", "");
  EXPECT_TRUE(RealOutputFolder(folder.path, &real));
  EXPECT_EQ(real.back() == '/', false);
  EXPECT_FALSE(RealOutputFolder(folder.File("file"), &real));
  EXPECT_FALSE(RealOutputFolder(folder.File("missing"), &real));
}
}  // namespace
