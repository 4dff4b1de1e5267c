// The map selection in the real game, headless: reached through the menu and
// the settings, paged across both map libraries, left by "Back" and "Done".
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "json_read.h"
#include "png_read.h"
#include "run_process.h"
#include "temp_folder.h"
#include "terrain/map_record.h"

namespace {

// The splash's 260 frames, then the intro's three slides (no save file).
constexpr long kFirstMenuFrame = 260 + 23 + 20 + 19;
constexpr int kCellCount = 9;

// The game's cells: visible preview (inside the frame) and the frame outline.
constexpr int kPreviewX[3][2] = {{8, 53}, {63, 108}, {118, 164}};
constexpr int kPreviewY[3][2] = {{35, 76}, {87, 128}, {139, 180}};
constexpr int kFrameX[3][2] = {{6, 55}, {61, 110}, {116, 166}};
constexpr int kFrameY[3][2] = {{33, 78}, {85, 130}, {137, 182}};

// Black, or under the lower arrow, which is drawn over the last cell's frame.
bool Black(RgbImage& image, int x, int y) {
  if (x >= 161 && y >= 182) return true;
  const unsigned char* p = image.At(x, y);
  return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

// Whether the cell's outline is not black.
bool FrameLit(RgbImage& image, int cell) {
  const int* xs = kFrameX[cell % 3];
  const int* ys = kFrameY[cell / 3];
  bool lit = false;
  for (int x = xs[0]; x <= xs[1]; ++x) lit = lit || !Black(image, x, ys[0]) || !Black(image, x, ys[1]);
  for (int y = ys[0]; y <= ys[1]; ++y) lit = lit || !Black(image, xs[0], y) || !Black(image, xs[1], y);
  return lit;
}

// The cell whose outline is not black (the flickering selection), or -1 when
// there is none or more than one.
int SelectedCell(RgbImage& image) {
  int found = -1;
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (!FrameLit(image, cell)) continue;
    if (found != -1) return -1;
    found = cell;
  }
  return found;
}

std::vector<unsigned char> Region(RgbImage& image, int x0, int y0, int x1, int y1) {
  std::vector<unsigned char> pixels;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) pixels.insert(pixels.end(), image.At(x, y), image.At(x, y) + 3);
  }
  return pixels;
}

std::vector<unsigned char> Preview(RgbImage& image, int cell) {
  return Region(image, kPreviewX[cell % 3][0], kPreviewY[cell / 3][0], kPreviewX[cell % 3][1],
                kPreviewY[cell / 3][1]);
}
std::vector<unsigned char> UpArrowPlace(RgbImage& image) { return Region(image, 161, 18, 175, 32); }
std::vector<unsigned char> DownArrowPlace(RgbImage& image) { return Region(image, 161, 182, 175, 196); }

// A script written as a player plays: each step a few frames after the last.
struct Script {
  std::ostringstream text;
  long frame = 0;
  void At(long at, const std::string& command) {
    frame = at;
    text << at << " " << command << "\n";
  }
  // Pressed now, let go two frames later; the next step comes after that.
  void Tap(const char* key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      text << frame << " tap " << key << "\n";
      frame += 4;
    }
  }
  void Line(const std::string& command) { text << frame << " " << command << "\n"; }
};

// A library of `count` flat islands, each with a preview of its own colour.
std::string MapLibrary(int first, int count) {
  std::string bytes;
  for (int map = first; map < first + count; ++map) {
    MapRecord record = {};
    for (int i = 0; i < kRecordCells; ++i) {
      int x = i % 64, y = i / 64;
      bool land = x > 4 && x < 59 && y > 4 && y < 59;
      record.heights[i] = land ? 40 : 0;
      record.preview[i] = static_cast<uint16_t>(0x0841 * (map % 31 + 1) + (land ? 0x8000 : 0));
    }
    record.skyId = 1;
    uint8_t stored[kMapRecordBytes];
    EncodeMapRecord(record, stored);
    bytes.append(reinterpret_cast<const char*>(stored), kMapRecordBytes);
  }
  return bytes;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MapSelectRun : public ::testing::Test {
 protected:
  // The game's own pictures and fonts, and 26 maps of the test's own in two
  // libraries (14 and 12), so the pages are known whatever maps the game has:
  // with the random cell after them, three full pages.
  // Shots are kept in the build folder to be looked at.
  void SetUp() override {
    shots = std::string(DRAVLENS_BUILD_DIR) + "/e2e-shots/map_select/";
    std::filesystem::create_directories(shots);
    std::filesystem::create_directories(home.File("data/Graph"));
    for (const char* file : {"dravlen1.idx", "dravlen1.dat", "dravlen2.idx", "dravlen2.dat"}) {
      std::filesystem::create_symlink(std::string(DRAVLENS_BUILD_DIR) + "/Graph/" + file,
                                      home.File(std::string("data/Graph/") + file));
    }
    home.Write("maplib1.dat", MapLibrary(0, 14));
    home.Write("maplib2.dat", MapLibrary(14, 12));
    ProcessResult pack = RunProcess({DRAVLENS_PACK, "create", home.File("data/Graph/dravlen3.idx"),
                                     home.File("maplib1.dat"), home.File("maplib2.dat")});
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
  }
  ProcessResult Play(const Script& script) {
    home.Write("play.txt", script.text.str());
    return RunProcess({DRAVLENS_GAME, "--headless", "--home", home.path, "--data", home.File("data"), "--seed",
                       "5", "--script", home.File("play.txt"), "--out", shots});
  }
  // Shots go to `shots`, the run's output folder.
  void Shot(Script* script, const std::string& name) { script->Line("shot " + name + ".png"); }
  RgbImage Picture(const std::string& name) {
    RgbImage image;
    if (!ReadPng(shots + name + ".png", &image)) {
      ADD_FAILURE() << "no shot " << name;
      image.width = 176;
      image.height = 220;
      image.rgb.assign(176 * 220 * 3, 0);
    }
    return image;
  }
  // From the splash through "NEW GAME" and the settings' "Done".
  void ReachMapSelection(Script* script) {
    script->At(kFirstMenuFrame - 1, "expect MenuIntro");
    script->At(kFirstMenuFrame, "expect MainMenu");
    script->At(kFirstMenuFrame + 4, "tap START");
    script->At(kFirstMenuFrame + 7, "expect Settings");
    script->At(kFirstMenuFrame + 10, "tap B");
    script->At(kFirstMenuFrame + 12, "expect MapSelect");
    script->frame = kFirstMenuFrame + 14;
  }
  TempFolder home;
  std::string shots;
};

TEST_F(MapSelectRun, PagesAcrossBothLibrariesAndDoneOpensTheShop) {
  Script s;
  ReachMapSelection(&s);
  Shot(&s, "page0");
  s.Tap("LEFT");  // map 0: nothing to the left or above
  s.Tap("UP");
  Shot(&s, "page0-edges");
  s.Tap("DOWN", 3);  // 0, 3, 6, 9: the second page, maps 9 ... 13 and 14 ... 17 of the two libraries
  Shot(&s, "page9");
  s.Tap("RIGHT", 8);  // 17, the page's last
  s.Tap("RIGHT");     // 18: the third page
  Shot(&s, "page18");
  s.Tap("DOWN", 3);  // 21, 24, then nothing below 24
  s.Tap("RIGHT", 3);  // 25, 26 (the random cell), then nothing after it
  Shot(&s, "page18-edges");
  s.Tap("UP", 3);  // 23, 20, 17: back on the second page
  Shot(&s, "page9-back");
  s.Tap("A");  // back to the settings, and in again on the same map
  s.Line("expect Settings");
  s.Tap("B");
  s.Line("expect MapSelect");
  Shot(&s, "page9-again");
  s.Tap("LEFT");  // 16
  s.Line("tap B");
  s.At(s.frame + 1, "expect MapSelect");  // Done runs in the frame after the key
  s.At(s.frame + 1, "expect Shop");
  s.Line("shot generating.png");  // what the Done frame drew
  s.At(s.frame + 2, "quit");
  ProcessResult run = Play(s);
  ASSERT_EQ(run.exitCode, 0) << run.output;

  RgbImage page0 = Picture("page0"), edges0 = Picture("page0-edges"), page9 = Picture("page9"),
           page18 = Picture("page18"), edges18 = Picture("page18-edges"), back9 = Picture("page9-back"),
           again9 = Picture("page9-again");
  EXPECT_EQ(SelectedCell(page0), 0);
  EXPECT_EQ(SelectedCell(edges0), 0);
  EXPECT_EQ(SelectedCell(page9), 0);
  EXPECT_EQ(SelectedCell(page18), 0);
  EXPECT_EQ(SelectedCell(edges18), 8);
  EXPECT_EQ(SelectedCell(back9), 8);
  EXPECT_EQ(SelectedCell(again9), 8);

  // Each map shows its own preview: no cell of the middle page, which reads
  // from both libraries, repeats one of the other pages.
  for (int cell = 0; cell < kCellCount; ++cell) {
    EXPECT_EQ(Preview(edges0, cell), Preview(page0, cell)) << cell;
    EXPECT_EQ(Preview(back9, cell), Preview(page9, cell)) << cell;
    EXPECT_EQ(Preview(again9, cell), Preview(page9, cell)) << cell;
    for (int other = 0; other < kCellCount; ++other) {
      EXPECT_NE(Preview(page9, cell), Preview(page0, other)) << cell << " " << other;
      EXPECT_NE(Preview(page9, cell), Preview(page18, other)) << cell << " " << other;
      EXPECT_NE(Preview(page18, cell), Preview(page0, other)) << cell << " " << other;
    }
  }

  // The arrows: more maps below the first page, on both sides of the middle
  // one, only above the last.
  EXPECT_NE(UpArrowPlace(page9), UpArrowPlace(page0));
  EXPECT_EQ(UpArrowPlace(page18), UpArrowPlace(page9));
  EXPECT_EQ(DownArrowPlace(page9), DownArrowPlace(page0));
  EXPECT_NE(DownArrowPlace(page18), DownArrowPlace(page0));

  // "GENERATING" and "GRAPHICS.." stand over the page while the landscape is made.
  RgbImage generating = Picture("generating");
  EXPECT_NE(Region(generating, 8, 90, 168, 135), Region(again9, 8, 90, 168, 135));
  EXPECT_EQ(Region(generating, 0, 0, 175, 30), Region(again9, 0, 0, 175, 30));
}

// The game's own maps fill the fourth page: where a library of 27 maps shows
// the random cell and eight empty cells, each cell holds a map of its own.
TEST_F(MapSelectRun, TheGamesOwnMapsFillTheFourthPage) {
  Script s;
  ReachMapSelection(&s);
  s.Tap("RIGHT", 27);  // map 27, the fourth page's first
  Shot(&s, "page27");
  s.Tap("RIGHT", 8);
  Shot(&s, "page27-last");
  s.At(s.frame + 1, "quit");
  // First with 27 maps of the test's own: the empty cells, to tell the full page from.
  home.Write("maplib3.dat", MapLibrary(26, 1));
  ProcessResult pack = RunProcess({DRAVLENS_PACK, "create", home.File("data/Graph/dravlen3.idx"),
                                   home.File("maplib1.dat"), home.File("maplib2.dat"), home.File("maplib3.dat")});
  ASSERT_EQ(pack.exitCode, 0) << pack.output;
  ProcessResult run = Play(s);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  RgbImage empty = Picture("page27");

  for (const char* file : {"dravlen3.idx", "dravlen3.dat"}) {
    std::filesystem::remove(home.File(std::string("data/Graph/") + file));
    std::filesystem::create_symlink(std::string(DRAVLENS_BUILD_DIR) + "/Graph/" + file,
                                    home.File(std::string("data/Graph/") + file));
  }
  run = Play(s);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  RgbImage page = Picture("page27"), last = Picture("page27-last");
  EXPECT_EQ(SelectedCell(page), 0);
  EXPECT_EQ(SelectedCell(last), 8);
  for (int cell = 1; cell < kCellCount; ++cell) EXPECT_NE(Preview(page, cell), Preview(empty, cell)) << cell;
}

// The cell after the last map holds a random map: its preview drawn like the
// others' and made anew on each visit, "Done" on it plays it, and a battle on
// it saved from the pause menu resumes from the main menu as it was.
TEST_F(MapSelectRun, TheRandomCellIsPlayedSavedAndResumed) {
  // The random map is coloured with the game's own tiles and skies: they go
  // into the test's archive beside its maps.
  const std::string real = std::string(DRAVLENS_BUILD_DIR) + "/Graph/dravlen3.idx";
  ProcessResult list = RunProcess({DRAVLENS_PACK, "list", real});
  ASSERT_EQ(list.exitCode, 0) << list.output;
  std::vector<std::string> files = {home.File("maplib1.dat"), home.File("maplib2.dat")};
  std::istringstream lines(list.output);
  for (std::string name, rest; lines >> name && std::getline(lines, rest);) {
    if (name.rfind("maplib", 0) == 0) continue;
    ProcessResult extract = RunProcess({DRAVLENS_PACK, "extract", real, name, home.File(name)});
    ASSERT_EQ(extract.exitCode, 0) << extract.output;
    files.push_back(home.File(name));
  }
  std::vector<std::string> create = {DRAVLENS_PACK, "create", home.File("data/Graph/dravlen3.idx")};
  create.insert(create.end(), files.begin(), files.end());
  ProcessResult pack = RunProcess(create);
  ASSERT_EQ(pack.exitCode, 0) << pack.output;

  Script s;
  ReachMapSelection(&s);
  s.Tap("RIGHT", 2);  // 1, 2
  s.Tap("DOWN", 8);   // 5, 8, ... 26: the random cell, the third page's last
  Shot(&s, "random");
  s.Tap("A");  // out to the settings and in again: a new random map
  s.Line("expect Settings");
  s.Tap("B");
  s.Line("expect MapSelect");
  s.frame += 2;
  Shot(&s, "random-again");
  s.Line("tap B");
  s.At(s.frame + 2, "expect Shop");
  s.At(s.frame + 2, "tap B");  // Red's Done, then Blue's
  s.At(s.frame + 4, "tap B");
  s.At(s.frame + 4, "expect Battle");
  s.At(s.frame + 2, "terrain built.bin");
  Shot(&s, "random-battle");  // to be looked at
  s.Line("state built.json");
  s.At(s.frame + 1, "tap C");  // pause, then "Save"
  s.At(s.frame + 4, "tap DOWN");
  s.At(s.frame + 4, "tap DOWN");
  s.At(s.frame + 4, "tap START");
  s.At(s.frame + 6, "state saved.json");
  s.Line("terrain saved.bin");
  s.At(s.frame + 1, "tap C");  // pause, then "Quit" to the menu
  s.At(s.frame + 4, "tap DOWN");
  s.At(s.frame + 4, "tap START");
  s.At(s.frame + 240, "expect MainMenu");
  s.At(s.frame + 1, "tap DOWN");  // "Resume"
  s.At(s.frame + 4, "tap START");
  s.At(s.frame + 5, "expect Battle");
  s.Line("state resumed.json");
  s.Line("terrain resumed.bin");
  s.At(s.frame + 2, "quit");
  ProcessResult run = Play(s);
  ASSERT_EQ(run.exitCode, 0) << run.output;

  RgbImage random = Picture("random"), again = Picture("random-again");
  EXPECT_EQ(SelectedCell(random), 8);
  EXPECT_EQ(SelectedCell(again), 8);
  // A landscape's preview: many colours, unlike the test's one-colour maps,
  // and another one on the second visit.
  const std::vector<unsigned char> preview = Preview(random, 8);
  std::set<std::vector<unsigned char>> colours;
  for (size_t i = 0; i + 2 < preview.size(); i += 3) colours.insert({preview[i], preview[i + 1], preview[i + 2]});
  EXPECT_GT(colours.size(), 20u);
  EXPECT_NE(Preview(again, 8), preview);

  const std::string built = ReadFileBytes(shots + "built.bin"), saved = ReadFileBytes(shots + "saved.bin"),
                    resumed = ReadFileBytes(shots + "resumed.bin");
  ASSERT_EQ(built.size(), 819200u);
  EXPECT_TRUE(saved == built);
  EXPECT_TRUE(resumed == saved);
  JsonValue before, after;
  std::string error;
  ASSERT_TRUE(ParseJson(ReadFileBytes(shots + "saved.json"), &before, &error)) << error;
  ASSERT_TRUE(ParseJson(ReadFileBytes(shots + "resumed.json"), &after, &error)) << error;
  EXPECT_EQ(after["screen"].text, "Battle");
  EXPECT_EQ(after["currentTeam"].integer, before["currentTeam"].integer);
  EXPECT_EQ(after["currentSoldier"].integer, before["currentSoldier"].integer);
  EXPECT_EQ(after["soldierCount"].integer, before["soldierCount"].integer);
  for (int slot = 0; slot < before["soldierCount"].integer; ++slot) {
    for (const char* field : {"x", "y", "z", "health", "facing", "alive"}) {
      EXPECT_EQ(after["soldiers"][slot][field].integer, before["soldiers"][slot][field].integer) << slot << field;
    }
  }
}

// A player's pack in the user folder: its maps (entry maplib6.dat) come after
// the game's 26, the last cell of the third page and the first of the fourth,
// each with its own preview, and the random cell after them.
TEST_F(MapSelectRun, APlayersPackInTheUserFolderAddsItsMapsAfterTheGames) {
  std::filesystem::create_directories(home.File("Graph"));
  home.Write("maplib6.dat", MapLibrary(0, 2));
  ProcessResult pack = RunProcess({DRAVLENS_PACK, "create", home.File("Graph/dravlen.idx"), home.File("maplib6.dat")});
  ASSERT_EQ(pack.exitCode, 0) << pack.output;
  Script s;
  ReachMapSelection(&s);
  s.Tap("DOWN", 8);   // 24
  s.Tap("RIGHT", 2);  // 26: the player's first map
  Shot(&s, "own26");
  s.Tap("RIGHT");  // 27: the player's second map, on a page of its own
  s.frame += 4;     // the random cell's map is made as its page is first drawn
  Shot(&s, "own27");
  s.At(s.frame + 2, "quit");
  ProcessResult run = Play(s);
  ASSERT_EQ(run.exitCode, 0) << run.output;

  RgbImage first = Picture("own26"), second = Picture("own27");
  EXPECT_EQ(SelectedCell(first), 8);
  // Cell 0 flickers; the random cell beside it has its black frame.
  EXPECT_TRUE(FrameLit(second, 0) && !FrameLit(second, 1));
  // The records' red land: in the third page's last cell and the fourth page's
  // first; the random cell follows, and the rest of the page is empty.
  auto land = [](RgbImage& image, int cell) {
    const unsigned char* centre = image.At((kPreviewX[cell % 3][0] + kPreviewX[cell % 3][1]) / 2,
                                           (kPreviewY[cell / 3][0] + kPreviewY[cell / 3][1]) / 2);
    return centre[0] > 100 && centre[1] < 40 && centre[2] < 40;
  };
  EXPECT_TRUE(land(first, 8));
  EXPECT_TRUE(land(second, 0));
  EXPECT_FALSE(land(second, 2));
  EXPECT_NE(Preview(first, 8), Preview(second, 0));
}

}  // namespace
