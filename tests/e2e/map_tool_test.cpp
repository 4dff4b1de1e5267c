// dravlens-map run as a separate program on a small library of its own,
// checked against the game's synthesis run here in the test.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "png_read.h"
#include "resources/archive.h"
#include "run_process.h"
#include "shell/buffers.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "temp_folder.h"
#include "terrain/angle_tables.h"
#include "terrain/build_terrain.h"
#include "terrain/heights.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"
#include "terrain/minimap.h"
#include "terrain/soldier_placement.h"
#include "terrain/terrain_maps.h"
#include "view/panel_cache.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A one-colour picture in the archives' TGA form; `colour` survives the
// game's conversion exactly.
Bytes PlainTga(int w, int h, uint16_t colour) {
  Bytes file(18 + 768 + static_cast<size_t>(w) * h, 0);
  file[1] = 1;
  file[2] = 1;
  file[6] = 1;
  file[7] = 24;
  file[12] = static_cast<uint8_t>(w);
  file[13] = static_cast<uint8_t>(w >> 8);
  file[14] = static_cast<uint8_t>(h);
  file[15] = static_cast<uint8_t>(h >> 8);
  file[16] = 8;
  file[18] = static_cast<uint8_t>((colour & 31) << 3);
  file[19] = static_cast<uint8_t>((colour >> 5 & 63) << 2);
  file[20] = static_cast<uint8_t>((colour >> 11) << 3);
  return file;
}

// Two maps: a round island (sand and grass) and a ridge (rock), sky 2 and 4.
MapRecord TestMap(int which) {
  MapRecord record = {};
  for (int y = 0; y < kRecordSize; ++y) {
    for (int x = 0; x < kRecordSize; ++x) {
      const int i = x + kRecordSize * y;
      const int d = which == 0 ? (x - 30) * (x - 30) + (y - 34) * (y - 34) : 4 * (x - 32) * (x - 32);
      record.heights[i] = static_cast<uint8_t>(d < 700 ? 180 - d / 4 : 0);
      record.materials[i] = static_cast<uint8_t>(which == 0 ? (x + y) % 2 : 1);
      record.preview[i] = static_cast<uint16_t>(which == 0 ? 0x07E0 + x : 0xF800 + y);
    }
  }
  for (int k = 0; k < kKeyHeightCount; ++k) {
    record.tileIds[kMaterialCount * k + 0] = static_cast<uint16_t>(1 + k);
    record.tileIds[kMaterialCount * k + 1] = static_cast<uint16_t>(6 + k);
  }
  record.skyId = static_cast<uint16_t>(which == 0 ? 2 : 4);
  record.waterTileId = 11;
  return record;
}

class MapToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(data.File("Graph"));
    Bytes library;
    for (int which = 0; which < 2; ++which) {
      Bytes stored(kMapRecordBytes);
      EncodeMapRecord(TestMap(which), stored.data());
      library.insert(library.end(), stored.begin(), stored.end());
    }
    std::vector<std::string> files = {"maplib1.dat", "sky2.tga", "sky4.tga", "tile11.tga"};
    Write("maplib1.dat", library);
    Write("sky2.tga", PlainTga(kSkyWidth, kSkyHeight, 0x5D1F));
    Write("sky4.tga", PlainTga(kSkyWidth, kSkyHeight, 0x2945));
    Write("tile11.tga", PlainTga(kTileSize, kTileSize, 0x1A7F));
    const uint16_t ramps[10] = {0xEF55, 0xC64F, 0x9CC8, 0x7BEF, 0xFFFF, 0x4C62, 0x3BA4, 0x6B4D, 0x8C71, 0xF7BE};
    for (int i = 0; i < 10; ++i) {
      std::string name = "tile" + std::to_string(i + 1) + ".tga";
      Write(name, PlainTga(kTileSize, kTileSize, ramps[i]));
      files.push_back(name);
    }
    std::vector<std::string> pack = {DRAVLENS_PACK, "create", data.File("Graph/dravlen3.idx")};
    for (const std::string& f : files) pack.push_back(sources.File(f));
    ProcessResult made = RunProcess(pack);
    ASSERT_EQ(made.exitCode, 0) << made.output;
  }

  void Write(const std::string& name, const Bytes& bytes) const {
    sources.Write(name, std::string(bytes.begin(), bytes.end()));
  }

  ProcessResult Map(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {DRAVLENS_MAP, "--data", data.path};
    all.insert(all.end(), args.begin(), args.end());
    return RunProcess(all);
  }

  TempFolder data, sources, out;
};

// The game's buffers and the test's archive, for building maps here too.
struct InProcessGame {
  explicit InProcessGame(const std::string& graph) {
    ReserveBuffers();
    BuildAngleTables();
    OpenArchive((graph + "dravlen3.idx").c_str(), (graph + "dravlen3.dat").c_str(), 3);
  }
  ~InProcessGame() {
    ReleaseTileImages();
    ReleaseBuffers();
    ResetArchives();
  }
};

uint8_t Widen(int value, int bits) { return static_cast<uint8_t>(value << (8 - bits) | value >> (2 * bits - 8)); }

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
    BuildHeights(TestMap(n));
    const std::string start = std::to_string(n) + " maplib1.dat record " + std::to_string(n) + " sky " +
                              (n == 0 ? "2" : "4") + " placeable " + std::to_string(CountPlaceableCells()) + " cells";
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
  BuildLandscape(TestMap(1));
  Bytes expected(HeightMap, HeightMap + kMapCells);
  for (const uint16_t* block : {ColourMap, WaterTexture}) {
    const int count = block == ColourMap ? kMapCells : kTilePixels;
    for (int i = 0; i < count; ++i) {
      expected.push_back(static_cast<uint8_t>(block[i]));
      expected.push_back(static_cast<uint8_t>(block[i] >> 8));
    }
  }
  ASSERT_EQ(expected.size(), 819200u);
  const std::string terrain = out.Read("map1/terrain.bin");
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
      EXPECT_EQ(heights.At(x, y)[1], Widen(h >> 2, 6)) << x << ", " << y;
      ExpectPixel(colours, x, y, ColourMap[x + kMapSize * y]);
    }
  }
  for (int r = 0; r < kMinimapSize; r += 7) {
    for (int u = 0; u < kMinimapSize; u += 5) {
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
        ExpectPixel(sheet, 2 * (4 + 68 * n + x), 2 * (4 + y), record.preview[x + 64 * y]);
      }
    }
  }
}

TEST_F(MapToolTest, MissingMapsFailAndBadArgumentsExitTwo) {
  ProcessResult missing = Map({"build", "2", out.File("x")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("no map 2"), std::string::npos) << missing.output;
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"build", "1"}, {"build", "one", "x"}, {"build", "-1", "x"},
                                             {"list", "extra"}, {"sheet"}, {"draw", "x"}}) {
    ProcessResult bad = Map(args);
    EXPECT_EQ(bad.exitCode, 2) << (args.empty() ? "" : args[0]);
    EXPECT_NE(bad.output.find("usage"), std::string::npos);
  }
  ProcessResult noFolder = RunProcess({DRAVLENS_MAP, "--data"});
  EXPECT_EQ(noFolder.exitCode, 2);
}

TEST_F(MapToolTest, AnEmptyDataFolderHoldsNoMaps) {
  TempFolder empty;
  ProcessResult listed = RunProcess({DRAVLENS_MAP, "--data", empty.path, "list"});
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_EQ(listed.output, "");
  ProcessResult sheet = RunProcess({DRAVLENS_MAP, "--data", empty.path, "sheet", out.path});
  EXPECT_EQ(sheet.exitCode, 1);
  EXPECT_FALSE(out.Exists("previews.png"));
}

}  // namespace
