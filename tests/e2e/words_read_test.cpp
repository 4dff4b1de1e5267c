// The words of the menus, the settings, the shop, the weapon list, the
// battle panel, the pause menu and the About screen, read back from the real
// game's shots by an independent reader (tesseract). The window magnifies
// the picture by whole factors with nearest pixels, so 1x and the default
// scale show the same pixels: each row is shown to the reader magnified as
// the window's default scale magnifies it on two common screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "battle/save_game.h"
#include "json_read.h"
#include "ocr_reader.h"
#include "png_read.h"
#include "run_process.h"
#include "temp_folder.h"

namespace {

// The splash, then the menu's entries sliding in, with and without a save.
constexpr long kFirstMenuFrame = 260 + 23 + 20 + 19;
constexpr long kFirstMenuFrameWithSave = kFirstMenuFrame + 26;

// The colours the game writes its words in, and the big font's face: white
// at the top to warm gold at the foot, over a dark outline.
const InkRule kWhiteInk = {{{0xFFFFFF, 0xFFFFFF}}};
const InkRule kYellowInk = {{{0xFFFF00, 0xFFFF00}}};
const InkRule kGreenInk = {{{0x00FF00, 0x00FF00}}};
const InkRule kTitleInk = {{{0xE0A800, 0xFFFFFF}}};

// One row of the screen as the game draws it: the words standing on it
// from left to right, in the small font with their tops at `y`, or in the
// big one stretched to `h` rows (h 0: the small font). The reader sees the
// row across the whole screen, so short words have their neighbours.
struct Line {
  const char* shot;
  int y;
  const char* text;
  const InkRule* ink;
  int h = 0;
  int right = 176;  // where the row's words end: the panel's tabs leave the minimap out
};

// The box of a row: the small font's glyphs touch rows y + 4 ... y + 15
// (rows of the About screen stand 12 apart, so no more), the big font's
// y ... y + h with its shadow.
PictureBox BoxOf(const Line& line) {
  const int top = line.h == 0 ? line.y + 4 : line.y - 1;
  const int bottom = line.h == 0 ? line.y + 16 : line.y + line.h + 2;
  return PictureBox{0, std::max(top, 0), line.right, std::min(bottom, 220)};
}

// The window's default scale on a screen 1080 rows high, and on one 1440
// rows high.
constexpr int kMagnifications[] = {4, 6};

// Words the reader does not take as written however their glyphs are drawn
// in these cells (each was tried in several drawings), named with the row
// they stand in (nullptr: any row) and why. Every other word of those rows
// is still read.
struct Exception {
  const char* line;
  const char* word;
  const char* why;
};
constexpr const char* kRunTogether =
    "the reader runs \"2 on a\" together (2oona, 2ona) for every 2 tried; the rows for 1 and 5 read";
const Exception kExceptions[] = {
    {nullptr, "IR", "an abbreviation the reader turns into Ik, IK or If; I and R read as written elsewhere"},
    {"Rocket 0 9999", "0", "a zero standing alone between words is read as the letter O or o"},
    {"Money left 89650", "89650", "an 8 of 2-pixel strokes in five columns is read as #, $ or &"},
    {"Dravlens 2 on a team", "2", kRunTogether},
    {"Dravlens 2 on a team", "on", kRunTogether},
    {"Dravlens 2 on a team", "a", kRunTogether},
};

bool Excepted(const Line& line, const std::string& word) {
  for (const Exception& e : kExceptions) {
    if (word == e.word && (!e.line || std::string(e.line) == line.text)) return true;
  }
  return false;
}

// A script built line by line.
struct Script {
  std::ostringstream text;
  Script& At(long frame, const std::string& command) {
    text << frame << " " << command << "\n";
    return *this;
  }
};

class WordsRead : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TesseractPresent()) GTEST_SKIP() << "tesseract is not installed (Debian: tesseract-ocr, tesseract-ocr-eng)";
  }
  // Runs the game headless in its own home with the script; extra options
  // after it.
  void Play(const std::string& name, const Script& script, std::vector<std::string> extra = {}) {
    home.Write(name, script.text.str());
    std::vector<std::string> args = {DRAVLENS_GAME, "--headless", "--home", home.path, "--seed", "3",
                                     "--script", home.File(name)};
    args.insert(args.end(), extra.begin(), extra.end());
    ProcessResult run = RunProcess(args, "cd " + ShellQuote(home.path) + " && timeout -s KILL 120");
    ASSERT_EQ(run.exitCode, 0) << name << "\n" << run.output;
  }
  // Each line's words read back at the two magnifications: a word counts as
  // read when the reader takes it as written at one of them (they show the
  // same pixels, so a slip at the other is the reader's, not the glyphs').
  // A failure names the line and what each magnification read.
  void ExpectRead(const std::vector<Line>& lines) {
    std::map<std::string, RgbImage> shots;
    for (const Line& line : lines) {
      if (shots.count(line.shot)) continue;
      ASSERT_TRUE(ReadPng(home.File(line.shot), &shots[line.shot])) << "no shot " << line.shot;
    }
    int n = 0;
    for (const Line& line : lines) {
      std::vector<std::vector<std::string>> readings;
      std::string said;
      for (int factor : kMagnifications) {
        const std::string picture = PictureFolder() + "line" + std::to_string(n++) + ".png";
        ASSERT_TRUE(WriteReadablePng(shots[line.shot], BoxOf(line), factor, 24, *line.ink, picture));
        const std::string read = ReadText(picture, 7);
        readings.push_back(WordsOf(read));
        said += " " + std::to_string(factor) + "x: \"" + read.substr(0, read.find('\n')) + "\"";
      }
      for (const std::string& word : WordsOf(line.text)) {
        if (Excepted(line, word)) continue;
        bool found = false;
        for (const std::vector<std::string>& words : readings) {
          for (const std::string& got : words) found = found || got == word;
        }
        EXPECT_TRUE(found) << line.shot << " \"" << line.text << "\": \"" << word << "\" not read;" << said;
      }
    }
  }
  // The pictures read go into the home folder, or where DRAVLENS_WORDS_READ
  // names, to be looked at.
  std::string PictureFolder() const {
    const char* folder = std::getenv("DRAVLENS_WORDS_READ");
    return folder && *folder ? std::string(folder) + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() + "-" : home.path;
  }
  TempFolder home;
};

// The settings file's eleven values: the computer at `aiLevel`, sound
// `soundMode`, `opponent` (1 the computer), teams of `teamSizeIndex` + 1,
// `windOn`, money `moneyIndex`.
std::string SettingsLine(int aiLevel, int soundMode, int opponent, int teamSizeIndex, int windOn, int moneyIndex) {
  std::ostringstream line;
  line << "settings " << aiLevel << " " << soundMode << " 30 70 0 2 1 " << opponent << " " << teamSizeIndex << " "
       << windOn << " " << moneyIndex;
  return line.str();
}

TEST_F(WordsRead, TheMainMenuAndTheSettingsReadAsWritten) {
  // A save, so that RESUME GAME stands on the menu too.
  std::string save(kSaveGameBytes, '\0');
  const int32_t soldierCount = 2;
  std::memcpy(&save[kSaveSoldierCountAt], &soldierCount, sizeof soldierCount);
  home.Write("savegame.dat", save);
  struct Run {
    std::string settings;
    const char* shot;
  };
  const Run runs[] = {
      {SettingsLine(1, 2, 1, 1, 1, 2), "settings1.png"},
      {SettingsLine(0, 0, 1, 0, 0, 4), "settings2.png"},
      {SettingsLine(2, 1, 0, 4, 1, 3), "settings3.png"},
  };
  for (const Run& run : runs) {
    Script script;
    script.text << run.settings << "\n";
    const long menu = kFirstMenuFrameWithSave;
    script.At(menu + 1, "shot menu.png").At(menu + 2, "tap START").At(menu + 3, "expect Settings");
    script.At(menu + 8, std::string("shot ") + run.shot).At(menu + 10, "tap B").At(menu + 12, "expect MapSelect");
    script.At(menu + 16, "shot mapselect.png").At(menu + 17, "quit");
    ASSERT_NO_FATAL_FAILURE(Play("menus.txt", script));
  }
  const std::vector<Line> lines = {
      {"menu.png", 115, "NEW GAME", &kTitleInk, 13},
      {"menu.png", 136, "RESUME GAME", &kTitleInk, 13},
      {"menu.png", 156, "ABOUT", &kTitleInk, 13},
      {"menu.png", 176, "EXIT", &kTitleInk, 13},
      {"menu.png", 205, "V1.0", &kWhiteInk},
      {"settings1.png", 6, "GAME SETTINGS", &kTitleInk, 13},
      {"settings1.png", 31, "Play against Computer", &kWhiteInk},
      {"settings1.png", 52, "Computer AI Normal", &kWhiteInk},
      {"settings1.png", 72, "Dravlens 2 on a team", &kWhiteInk},
      {"settings1.png", 93, "Money 5000", &kWhiteInk},
      {"settings1.png", 113, "Wind Yes", &kWhiteInk},
      {"settings1.png", 133, "Sound FX Music", &kWhiteInk},
      {"settings1.png", 197, "Back Done", &kWhiteInk},
      {"settings2.png", 52, "Computer AI Easy", &kWhiteInk},
      {"settings2.png", 72, "Dravlens 1 on a team", &kWhiteInk},
      {"settings2.png", 93, "Money 100000", &kWhiteInk},
      {"settings2.png", 113, "Wind No", &kWhiteInk},
      {"settings2.png", 133, "Sound FX Off", &kWhiteInk},
      {"settings3.png", 31, "Play against Human", &kWhiteInk},
      {"settings3.png", 72, "Dravlens 5 on a team", &kWhiteInk},
      {"settings3.png", 93, "Money 15000", &kWhiteInk},
      {"settings3.png", 133, "Sound FX SFX", &kWhiteInk},
      {"mapselect.png", 6, "MAP SELECTION", &kTitleInk, 13},
      {"mapselect.png", 197, "Back Done", &kWhiteInk},
  };
  ExpectRead(lines);
  // The computer's hardest level, which the human opponent hides.
  Script hard;
  hard.text << SettingsLine(2, 2, 1, 1, 1, 2) << "\n";
  hard.At(kFirstMenuFrameWithSave + 2, "tap START").At(kFirstMenuFrameWithSave + 8, "shot hard.png");
  hard.At(kFirstMenuFrameWithSave + 9, "quit");
  ASSERT_NO_FATAL_FAILURE(Play("hard.txt", hard));
  ExpectRead({{"hard.png", 52, "Computer AI Hard", &kWhiteInk}});
}

TEST_F(WordsRead, TheAboutScreenReadsAsWritten) {
  Script script;
  script.At(kFirstMenuFrame + 2, "tap DOWN").At(kFirstMenuFrame + 8, "tap START");
  script.At(kFirstMenuFrame + 9, "expect About").At(kFirstMenuFrame + 12, "shot about.png");
  script.At(kFirstMenuFrame + 13, "quit");
  ASSERT_NO_FATAL_FAILURE(Play("about.txt", script));
  ExpectRead({
      {"about.png", 40, "Presents", &kWhiteInk},
      {"about.png", 53, "Dravlens V1.0", &kWhiteInk},
      {"about.png", 65, "Made by the Dravlens project", &kWhiteInk},
      {"about.png", 123, "Open source", &kYellowInk},
      {"about.png", 136, "How to play and more:", &kWhiteInk},
      {"about.png", 149, "see the README and", &kWhiteInk},
      {"about.png", 163, "dravlens --help", &kGreenInk},
      {"about.png", 176, "MIT licence (c) 2026", &kWhiteInk},
      {"about.png", 197, "Done", &kWhiteInk},
  });
}

// The shop's three pages, what was bought, the weapon tab, the weapon list
// and the pause menu with each of its sound labels.
TEST_F(WordsRead, TheShopTheWeaponListThePanelAndThePauseMenuReadAsWritten) {
  Script script;
  script.text << SettingsLine(1, 2, 0, 0, 0, 4) << "\n";
  long t = 2;
  auto tap = [&](const char* key, int times = 1) {
    for (int i = 0; i < times; ++i, t += 4) script.At(t, std::string("tap ") + key);
  };
  script.At(t, "shot shop1.png");
  tap("DOWN", 6);
  script.At(t, "shot shop2.png");
  tap("DOWN", 10);  // Nuke, the last row; the last page starts at Lazer
  tap("RIGHT");
  tap("UP");
  tap("RIGHT", 12);  // a dozen IR Lockers
  tap("UP", 3);
  tap("RIGHT");  // a Lazer
  t += 2;
  script.At(t, "shot shop3.png");
  tap("B", 2);  // Red's Done, Blue's Done
  t += 2;
  script.At(t, "expect Battle");
  tap("A");  // the weapon tab
  t += 2;
  script.At(t, "shot weapon_tab.png");
  tap("START");  // the weapon list
  t += 2;
  script.At(t, "shot weapon_list.png");
  tap("DOWN", 2);
  tap("START");  // the IR Locker chosen, the list closed on the fire tab
  tap("A");      // the weapon tab again
  t += 2;
  script.At(t, "shot locker_tab.png");
  tap("C");
  t += 2;
  script.At(t, "shot pause_music.png");
  tap("DOWN");
  tap("START");
  t += 2;
  script.At(t, "shot pause_off.png");
  tap("START");
  t += 2;
  script.At(t, "shot pause_on.png").At(t + 1, "quit");
  ASSERT_NO_FATAL_FAILURE(Play("battle.txt", script, {"--battle", "1"}));

  // Shop rows stand at (30 i + 104) * 0.68, the list's at (30 k + 77) * 0.68,
  // the weapon tab's name 19 rows into the panel under the 176-row view.
  const int row[6] = {70, 91, 111, 131, 152, 172};
  const int listRow[4] = {52, 72, 93, 113};
  const int panelRow = 176 + 19;
  const int kTabWidth = 132;
  const std::vector<Line> lines = {
      {"shop1.png", 6, "ARM YOUR TEAM", &kTitleInk, 10},
      {"shop1.png", 28, "Money left 100000", &kWhiteInk},
      {"shop1.png", 48, "Weapon Cost Units", &kWhiteInk},
      {"shop1.png", row[0], "Clear Now", &kYellowInk},
      {"shop1.png", row[1], "Auto Buy Now", &kYellowInk},
      {"shop1.png", row[2], "Rocket 0 9999", &kWhiteInk},
      {"shop1.png", row[3], "Shot gun 25 0", &kWhiteInk},
      {"shop1.png", row[4], "Grenade 50 0", &kWhiteInk},
      {"shop1.png", row[5], "Bouncer 75 0", &kWhiteInk},
      {"shop1.png", 197, "Back Done", &kWhiteInk},
      {"shop2.png", row[0], "Cluster X3 75 0", &kWhiteInk},
      {"shop2.png", row[1], "Cluster X12 100 0", &kWhiteInk},
      {"shop2.png", row[2], "Suicide 100 0", &kWhiteInk},
      {"shop2.png", row[3], "Ground BX3 125 0", &kWhiteInk},
      {"shop2.png", row[4], "Ground BX12 175 0", &kWhiteInk},
      {"shop2.png", row[5], "Zapper 150 0", &kWhiteInk},
      {"shop3.png", 28, "Money left 89650", &kWhiteInk},
      {"shop3.png", row[0], "Lazer 150 1", &kWhiteInk},
      {"shop3.png", row[1], "Teleport 200 0", &kWhiteInk},
      {"shop3.png", row[2], "Heat Seeker 300 0", &kWhiteInk},
      {"shop3.png", row[3], "IR Locker 350 12", &kWhiteInk},
      {"shop3.png", row[4], "Nuke 6000 1", &kWhiteInk},
      {"weapon_tab.png", panelRow, "Rocket 9999", &kWhiteInk, 0, kTabWidth},
      {"weapon_list.png", 6, "WEAPON SELECTION", &kTitleInk, 10},
      {"weapon_list.png", 32, "Weapon Units", &kWhiteInk},
      {"weapon_list.png", listRow[0], "Rocket 9999", &kWhiteInk},
      {"weapon_list.png", listRow[1], "Lazer 1", &kWhiteInk},
      {"weapon_list.png", listRow[2], "IR Locker 12", &kWhiteInk},
      {"weapon_list.png", listRow[3], "Nuke 1", &kWhiteInk},
      {"weapon_list.png", 197, "Done", &kWhiteInk},
      {"locker_tab.png", panelRow, "IR Locker 12", &kWhiteInk, 0, kTabWidth},
      {"pause_music.png", 34, "GAME PAUSED", &kTitleInk, 13},
      {"pause_music.png", 95, "RESUME", &kTitleInk, 13},
      {"pause_music.png", 115, "MUSIC SFX", &kTitleInk, 13},
      {"pause_music.png", 136, "SAVE GAME", &kTitleInk, 13},
      {"pause_music.png", 156, "ABORT", &kTitleInk, 13},
      {"pause_off.png", 115, "SOUND OFF", &kTitleInk, 13},
      {"pause_on.png", 115, "SOUND ON", &kTitleInk, 13},
  };
  ExpectRead(lines);
}

// The fire tab's LOCKED, over the view while an IR Locker is aimed at a
// soldier: the aim is turned until a frame locks on, and that frame's
// picture is read.
TEST_F(WordsRead, TheLockOnReadsAsWritten) {
  Script script;
  script.text << SettingsLine(1, 2, 0, 0, 0, 2) << "\n";
  long t = 2;
  auto tap = [&](const char* key, int times = 1) {
    for (int i = 0; i < times; ++i, t += 4) script.At(t, std::string("tap ") + key);
  };
  tap("DOWN", 15);  // the IR Locker's row
  tap("RIGHT");
  tap("B", 2);
  tap("A");
  tap("START");
  tap("DOWN");
  tap("START");  // the IR Locker chosen, back on the fire tab
  t += 2;
  script.At(t, "down LEFT");
  constexpr int kFrames = 120;  // a whole turn of the aim and more
  for (int i = 1; i <= kFrames; ++i) {
    script.At(t + i, "state turn" + std::to_string(i) + ".json").At(t + i, "shot turn" + std::to_string(i) + ".png");
  }
  script.At(t + kFrames + 1, "quit");
  ASSERT_NO_FATAL_FAILURE(Play("lock.txt", script, {"--battle", "1"}));
  int locked = 0;
  for (int i = 1; i <= kFrames && locked == 0; ++i) {
    JsonValue state;
    std::string error;
    ASSERT_TRUE(ParseJson(home.Read("turn" + std::to_string(i) + ".json"), &state, &error)) << error;
    ASSERT_EQ(state["currentWeapon"].integer, 13) << "the IR Locker is not the weapon";
    if (state["lockedSoldier"].integer != -1) locked = i;
  }
  ASSERT_NE(locked, 0) << "no frame of the turn locked on";
  const std::string shot = "turn" + std::to_string(locked) + ".png";
  ExpectRead({{shot.c_str(), 20, "LOCKED", &kYellowInk}});
}

}  // namespace
