// dravlens-map run as a separate program on a small library of its own,
// checked against the game's synthesis run here in the test.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "battle/soldier_placement.h"
#include "core/random.h"
#include "core/settings.h"
#include "map_tool_fixture.h"
#include "png_read.h"
#include "resources/archive.h"
#include "run_process.h"
#include "shell/buffers.h"
#include "temp_folder.h"
#include "terrain/angle_tables.h"
#include "terrain/build_landscape.h"
#include "terrain/heights.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"
#include "terrain/minimap.h"
#include "terrain/random_map.h"
#include "terrain/terrain_maps.h"
#include "view/panel_cache.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Two maps: a round island (sand and grass) and a ridge (rock), sky 2 and 4.
MapRecord TestMap(int which) {
  // The zero start matters: whatever the loops below leave unset stays 0, so two calls with the
  // same argument give equal records, and the tests can rebuild what the tool was given.
  MapRecord record = {};
  for (int y = 0; y < kRecordSize; ++y) {
    for (int x = 0; x < kRecordSize; ++x) {
      const int i = x + kRecordSize * y;
      // The island is a squared distance from (30, 34) and reaches about 26 cells out. The ridge
      // depends on x alone, so it runs the full height of the map, 13 cells to either side of
      // column 32.
      const int d = which == 0 ? (x - 30) * (x - 30) + (y - 34) * (y - 34) : 4 * (x - 32) * (x - 32);
      // The cut at 700 keeps the height positive before the cast: d = 699 gives 180 - 174 = 6, and
      // the centre gives 180.
      record.heights[i] = static_cast<uint8_t>(d < 700 ? 180 - d / 4 : 0);
      record.materials[i] = static_cast<uint8_t>(which == 0 ? (x + y) % 2 : 1);
      // The island's preview changes only with x and the ridge's only with y, so between them the
      // sheet test notices a shift in either direction.
      record.preview[i] = static_cast<uint16_t>(which == 0 ? 0x07E0 + x : 0xF800 + y);
    }
  }
  for (int k = 0; k < kKeyHeightCount; ++k) {
    // PlainTile knows numbers 1 to 10. The two runs, from 1 and from 6, stay apart and within that
    // table as long as k goes no higher than 4.
    record.tileIds[kMaterialCount * k + 0] = static_cast<uint16_t>(1 + k);
    record.tileIds[kMaterialCount * k + 1] = static_cast<uint16_t>(6 + k);
  }
  record.skyId = static_cast<uint16_t>(which == 0 ? 2 : 4);
  record.waterTileId = 11;
  return record;
}

// One colour a picture: the tiles' ramps, skies 2 and 4, the water.
std::vector<uint16_t> PlainTile(int number) {
  // Numbers count from 1, so only 1 to 10 may be passed; the lookup has no range check.
  const uint16_t ramps[10] = {0xEF55, 0xC64F, 0x9CC8, 0x7BEF, 0xFFFF, 0x4C62, 0x3BA4, 0x6B4D, 0x8C71, 0xF7BE};
  return {ramps[number - 1]};
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, which the caller's size check then catches.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MapToolTest : public MapToolFixture {
 protected:
  // The order of the maps is their number in the tool: the tests compare map n with TestMap(n).
  void SetUp() override { MakeData({TestMap(0), TestMap(1)}, {{0x5D1F}, {0x2945}, {0x1A7F}, PlainTile}); }
};

// The game's buffers and the test's archive, for building maps here too.
struct InProcessGame {
  // The folder is joined straight to the file names, so it must end in a slash. The buffers filled
  // here are globals of the test process; the tool, a process of its own, never sees them.
  explicit InProcessGame(const std::string& graph) {
    ReserveBuffers();
    BuildAngleTables();
    OpenArchive((graph + "dravlen3.idx").c_str(), (graph + "dravlen3.dat").c_str(), 3);
  }
  // Runs at the end of the test's scope, also when an ASSERT returns early, so anything read from
  // the buffers must be compared while the object lives.
  ~InProcessGame() {
    ReleaseTileImages();
    ReleaseBuffers();
    ResetArchives();
  }
};

// Spreads a 5- or 6-bit value over 0 to 255 by repeating its top bits at the bottom. With 5 bits,
// 31 gives 248 | 7 = 255 and 16 gives 128 | 4 = 132. Fewer than 4 bits would make the right shift
// negative.
uint8_t Widen(int value, int bits) { return static_cast<uint8_t>(value << (8 - bits) | value >> (2 * bits - 8)); }

// The colour holds 5 bits of red, 6 of green and 5 of blue from the top down. 0xC64F splits into
// 24, 50 and 15, so the pixel must be 198, 203, 123.
void ExpectPixel(RgbImage& image, int x, int y, uint16_t colour) {
  const unsigned char* p = image.At(x, y);
  EXPECT_EQ(p[0], Widen(colour >> 11, 5)) << x << ", " << y;
  EXPECT_EQ(p[1], Widen(colour >> 5 & 63, 6)) << x << ", " << y;
  EXPECT_EQ(p[2], Widen(colour & 31, 5)) << x << ", " << y;
}

TEST_F(MapToolTest, ListsEveryMapWithItsPlaceableArea) {
  ProcessResult listed = Map({"list"});
  ASSERT_EQ(listed.exitCode, 0) << listed.output;
  InProcessGame game(data.File("Graph/"));
  std::istringstream lines(listed.output);
  std::string line;
  for (int n = 0; n < 2; ++n) {
    ASSERT_TRUE(std::getline(lines, line)) << listed.output;
    // The count below depends on the heights, so they are built anew for each map before it is
    // taken.
    BuildHeights(TestMap(n));
    const std::string start = std::to_string(n) + " maplib1.dat record " + std::to_string(n) + " sky " +
                              (n == 0 ? "2" : "4") + " placeable " + std::to_string(CountPlaceableCells()) + " cells";
    // Searching backwards from position 0 can only match there, so this asks whether the line
    // begins with the text; what follows is left open.
    EXPECT_EQ(line.rfind(start, 0), 0u) << line;
  }
  EXPECT_FALSE(std::getline(lines, line)) << line;
}

TEST_F(MapToolTest, BuildWritesTheLandscapeAsTheGameMakesIt) {
  const std::string dir = out.File("map1");
  ProcessResult built = Map({"build", "1", dir});
  ASSERT_EQ(built.exitCode, 0) << built.output;
  EXPECT_NE(built.output.find("10 soldiers placed under the strict rule"), std::string::npos) << built.output;

  InProcessGame game(data.File("Graph/"));
  BuildLandscape(TestMap(1), PanelCache);
  // The expected file is the heights, one byte a cell, then the landscape's colours and the water
  // texture as 16-bit values.
  Bytes expected(HeightMap, HeightMap + kMapCells);
  for (const uint16_t* block : {ColourMap, WaterTexture}) {
    const int count = block == ColourMap ? kMapCells : kTilePixels;
    for (int i = 0; i < count; ++i) {
      // Low byte first, written out by hand so the expected bytes don't depend on the machine's
      // own byte order.
      expected.push_back(static_cast<uint8_t>(block[i]));
      expected.push_back(static_cast<uint8_t>(block[i] >> 8));
    }
  }
  ASSERT_EQ(expected.size(), 819200u);
  const std::string terrain = out.Read("map1/terrain.bin");
  // Must stop the test on a mismatch, since memcmp below reads expected.size() bytes from both.
  ASSERT_EQ(terrain.size(), expected.size());
  EXPECT_EQ(std::memcmp(terrain.data(), expected.data(), expected.size()), 0);

  RgbImage heights, colours, minimap;
  ASSERT_TRUE(ReadPng(dir + "/heights.png", &heights));
  ASSERT_TRUE(ReadPng(dir + "/colours.png", &colours));
  ASSERT_TRUE(ReadPng(dir + "/minimap.png", &minimap));
  ASSERT_EQ(heights.width, 512);
  ASSERT_EQ(heights.height, 512);
  ASSERT_EQ(colours.width, 512);
  ASSERT_EQ(minimap.width, 4 * kMinimapSize);
  ASSERT_EQ(minimap.height, 4 * kMinimapSize);
  for (int y = 0; y < kMapSize; y += 37) {
    for (int x = 0; x < kMapSize; x += 29) {
      const int h = HeightMap[x + kMapSize * y];
      // The picture carries only the top six bits of a height: 180 becomes 45 and widens to 182,
      // as do 181 to 183.
      EXPECT_EQ(heights.At(x, y)[1], Widen(h >> 2, 6)) << x << ", " << y;
      ExpectPixel(colours, x, y, ColourMap[x + kMapSize * y]);
    }
  }
  for (int r = 0; r < kMinimapSize; r += 7) {
    for (int u = 0; u < kMinimapSize; u += 5) {
      // Each minimap cell is a 4 by 4 block in the picture. The point 3 across and 1 down is
      // inside the block but off its corner, so a wrong scale or swapped axes shows.
      ExpectPixel(minimap, 4 * u + 3, 4 * r + 1, PanelCache[kMinimapColumn + u + kPanelWidth * r]);
    }
  }
}

TEST_F(MapToolTest, SheetShowsEveryPreview) {
  ProcessResult made = Map({"sheet", out.path});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  RgbImage sheet;
  ASSERT_TRUE(ReadPng(out.File("previews.png"), &sheet));
  // Two maps side by side, 4-pixel gaps, drawn twice the size.
  ASSERT_EQ(sheet.width, 2 * (4 + 2 * 68));
  ASSERT_EQ(sheet.height, 2 * (4 + 68));
  for (int n = 0; n < 2; ++n) {
    const MapRecord record = TestMap(n);
    for (int y = 0; y < 64; y += 9) {
      for (int x = 0; x < 64; x += 7) {
        // A map's left edge is at 4 + 68 * n before doubling. Pixel (7, 9) of map 1 is therefore
        // at (158, 26) and must be 0xF809.
        ExpectPixel(sheet, 2 * (4 + 68 * n + x), 2 * (4 + y), record.preview[x + 64 * y]);
      }
    }
  }
}

// The random cell's map of a seed: the record the game makes from it, the
// same for the same seed, another for another, with its pictures as build's.
TEST_F(MapToolTest, RandomWritesTheSeedsRecordAndItsPictures) {
  std::vector<std::string> records;
  for (const char* seed : {"7", "7", "8"}) {
    // The folder is numbered by run and not by seed, so the second run of seed 7 cannot overwrite
    // or reuse the first one's files.
    const std::string dir = out.File(std::string("random") + std::to_string(records.size()));
    ProcessResult made = Map({"random", seed, dir});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    EXPECT_NE(made.output.find("10 soldiers placed under the strict rule"), std::string::npos) << made.output;
    for (const char* file : {"preview.png", "heights.png", "colours.png", "minimap.png"}) {
      EXPECT_TRUE(std::filesystem::exists(dir + "/" + file)) << file;
    }
    EXPECT_EQ(std::filesystem::file_size(dir + "/terrain.bin"), 819200u);
    records.push_back(ReadAll(dir + "/map.dat"));
  }
  // Checked before decoding, which gets a bare pointer and no length.
  ASSERT_EQ(records[0].size(), kMapRecordBytes);
  EXPECT_EQ(records[0], records[1]);
  EXPECT_NE(records[0], records[2]);
  static MapRecord written, shaped;
  DecodeMapRecord(reinterpret_cast<const uint8_t*>(records[0].data()), &written);
  ShapeRandomMap(7, &shaped);
  EXPECT_EQ(std::memcmp(written.heights, shaped.heights, sizeof shaped.heights), 0);
  EXPECT_EQ(std::memcmp(written.materials, shaped.materials, sizeof shaped.materials), 0);
  EXPECT_EQ(std::memcmp(written.tileIds, shaped.tileIds, sizeof shaped.tileIds), 0);
  EXPECT_EQ(written.skyId, shaped.skyId);
  EXPECT_EQ(written.waterTileId, shaped.waterTileId);
}

TEST_F(MapToolTest, MissingMapsFailAndBadArgumentsExitTwo) {
  // The library holds maps 0 and 1, so 2 is the first number past its end. The arguments are well
  // formed, hence exit code 1 and not 2.
  ProcessResult missing = Map({"build", "2", out.File("x")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("no map 2"), std::string::npos) << missing.output;
  // The empty row runs the tool with no command. 4294967296 is 2 to the 32nd, one more than 32
  // bits hold; cut to that width it would pass as seed 0.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"build", "1"}, {"build", "one", "x"}, {"build", "-1", "x"},
                                             {"list", "extra"}, {"sheet"}, {"draw", "x"}, {"random", "1"},
                                             {"random", "x", "y"}, {"random", "-1", "y"},
                                             {"random", "4294967296", "y"}}) {
    ProcessResult bad = Map(args);
    EXPECT_EQ(bad.exitCode, 2) << (args.empty() ? "" : args[0]);
    EXPECT_NE(bad.output.find("Try 'dravlens-map --help'."), std::string::npos) << bad.output;
    EXPECT_EQ(bad.output.find("usage:"), std::string::npos) << bad.output;  // one line, not the whole usage
  }
  ProcessResult noFolder = RunProcess({DRAVLENS_MAP, "--data"});
  EXPECT_EQ(noFolder.exitCode, 2);
}

TEST_F(MapToolTest, AnEmptyDataFolderIsSaidAndFails) {
  TempFolder empty;
  // Run directly to name a folder other than the one SetUp filled. The message must give both the
  // missing file and the folder searched.
  ProcessResult listed = RunProcess({DRAVLENS_MAP, "--data", empty.path, "list"});
  EXPECT_EQ(listed.exitCode, 1);
  EXPECT_NE(listed.output.find("dravlen1.idx: missing"), std::string::npos) << listed.output;
  EXPECT_NE(listed.output.find(empty.path), std::string::npos) << listed.output;
  ProcessResult sheet = RunProcess({DRAVLENS_MAP, "--data", empty.path, "sheet", out.path});
  EXPECT_EQ(sheet.exitCode, 1);
  EXPECT_FALSE(out.Exists("previews.png"));
}

}  // namespace
