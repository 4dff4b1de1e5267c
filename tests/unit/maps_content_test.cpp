#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "art/maps/design.h"
#include "art/modules.h"
#include "battle/build_terrain.h"
#include "core/random.h"
#include "core/settings.h"
#include "registry.h"
#include "resources/archive.h"
#include "shell/buffers.h"
#include "temp_folder.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"
#include "terrain/rgb565.h"
#include "terrain/terrain_maps.h"
#include "view/panel_cache.h"

namespace {

// The landscape textures and the map libraries as the generator makes them,
// written into "dravlen3" and opened in slot 3 as the game opens it.
class MapsContent : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ContentRegistry registry;
    RegisterLandscapeTextures(&registry);
    RegisterMaps(&registry);
    std::vector<GeneratedEntry> made;
    std::string error;
    ASSERT_EQ(GenerateContent(registry, &made, &error), 1) << error;
    ASSERT_EQ(HeightMap, nullptr) << "the generator gives back the buffers it borrows";
    for (const GeneratedEntry& entry : made) {
      for (int k = 0; k < kLibraries; ++k) {
        if (entry.name == "maplib" + std::to_string(k + 1) + ".dat") libraries_[k] = entry.bytes;
      }
      if (entry.isPicture) pictures_.insert(entry.name);
    }
    folder_ = new TempFolder;
    ASSERT_EQ(WriteArchives(made, folder_->path, &error), 1) << error;
    for (const std::vector<uint8_t>& library : libraries_) {
      for (size_t at = 0; at + kMapRecordBytes <= library.size(); at += kMapRecordBytes) {
        records_.emplace_back();
        DecodeMapRecord(library.data() + at, &records_.back());
      }
    }
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    ReserveBuffers();
    ResetArchives();
    OpenArchive(folder_->File("dravlen3.idx").c_str(), folder_->File("dravlen3.dat").c_str(), 3);
  }
  void TearDown() override {
    ReleaseTileImages();
    ReleaseBuffers();
    ResetArchives();
  }

  static bool Made(const std::string& name) { return pictures_.count(name) == 1; }

  static constexpr int kLibraries = 3;
  static std::vector<uint8_t> libraries_[kLibraries];
  static std::vector<MapRecord> records_;
  static std::set<std::string> pictures_;
  static TempFolder* folder_;
};
std::vector<uint8_t> MapsContent::libraries_[MapsContent::kLibraries];
std::vector<MapRecord> MapsContent::records_;
std::set<std::string> MapsContent::pictures_;
TempFolder* MapsContent::folder_ = nullptr;

std::string TileName(int n) { return "tile" + std::to_string(n) + ".tga"; }

// The map selection shows nine maps a page: the built-in maps fill their
// last page, and leave entries 4 ... 10 to players' own maps.
TEST_F(MapsContent, ThreeLibrariesFillEveryPageWithWholeRecords) {
  for (const std::vector<uint8_t>& library : libraries_) {
    EXPECT_GT(library.size(), 0u);
    EXPECT_EQ(library.size() % kMapRecordBytes, 0u);
  }
  EXPECT_EQ(CountLibraryMaps(), static_cast<int32_t>(records_.size()));
  EXPECT_EQ(records_.size(), 36u);  // four full pages
  EXPECT_EQ(MapLibraryIndex[3], MapLibraryIndex[10]);  // nothing past the third entry
}

// Maps are chosen by number in saves, recordings and network games: the
// first 28 stay as they were first made, byte for byte, in the first two entries.
TEST_F(MapsContent, TheFirstTwentyEightMapsKeepTheirBytes) {
  ASSERT_EQ(libraries_[0].size(), 14u * kMapRecordBytes);
  ASSERT_EQ(libraries_[1].size(), 14u * kMapRecordBytes);
  uint64_t hash = 0xCBF29CE484222325u;  // FNV-1a over both entries
  for (int k = 0; k < 2; ++k) {
    for (uint8_t b : libraries_[k]) hash = (hash ^ b) * 0x100000001B3u;
  }
  EXPECT_EQ(hash, 0x90A7AF76E7B59A39u);
}

TEST_F(MapsContent, EveryRecordNamesTilesAndSkiesThatAreMade) {
  for (size_t n = 0; n < records_.size(); ++n) {
    SCOPED_TRACE("map " + std::to_string(n));
    const MapRecord& map = records_[n];
    EXPECT_TRUE(Made("sky" + std::to_string(map.skyId) + ".tga"));
    EXPECT_TRUE(Made(TileName(map.waterTileId)));
    // A sorted set, so its last element is the highest material used. That number is a column in
    // tileIds and has to stay below kMaterialCount.
    std::set<int> used(map.materials, map.materials + kRecordCells);
    EXPECT_LE(*used.rbegin(), kMaterialCount - 1);
    used.insert(0);  // the map's edges blend toward material 0
    for (int m : used) {
      // tileIds holds one row of kMaterialCount tiles for each key height, so material m at key
      // height k is found at kMaterialCount * k + m.
      for (int k = 0; k < kKeyHeightCount; ++k) EXPECT_TRUE(Made(TileName(map.tileIds[kMaterialCount * k + m])));
    }
    int land = 0;
    for (uint8_t h : map.heights) land += h > 0;
    EXPECT_GT(land, kRecordCells / 8);
    // 0x001F is the colour that keyed drawing leaves out. ASSERT stops at the first such pixel
    // instead of reporting a whole preview.
    for (uint16_t c : map.preview) ASSERT_NE(c, 0x001F) << "the map selection would skip it";
  }
}

TEST_F(MapsContent, EveryMapPlacesTenSoldiersWellWithinTheStrictBound) {
  for (size_t n = 0; n < records_.size(); ++n) {
    MapCheck check;
    std::string why;
    EXPECT_EQ(CheckPlacement(records_[n], static_cast<int32_t>(n), &check, &why), 1) << "map " << n << ": " << why;
    EXPECT_EQ(check.strict, 1);
    EXPECT_LE(check.worstDraws, kMostDrawsAllowed);
  }
}

// The thumbnail is the landscape BuildTerrain makes from the archive's own
// tiles, each pixel the mean of its 8 x 8 cells, the sea as its texture.
TEST_F(MapsContent, PreviewIsTheBuiltLandscapeSeenFromAbove) {
  // A team has one soldier more than this index, so two teams make ten, the number the placement
  // check is about.
  GameSettings.teamSizeIndex = 4;
  ASSERT_EQ(CountLibraryMaps(), static_cast<int32_t>(records_.size()));
  for (size_t n = 0; n < records_.size(); ++n) {
    // Seeding with the map number makes each build repeatable, whichever maps were built before
    // it.
    SeedRandom(static_cast<uint32_t>(n));
    ASSERT_EQ(BuildTerrain(static_cast<int32_t>(n), PanelCache), 1);
    int wrong = 0;
    for (int py = 0; py < kRecordSize; ++py) {
      for (int px = 0; px < kRecordSize; ++px) {
        int sum[3] = {0, 0, 0};
        for (int y = 8 * py; y < 8 * py + 8; ++y) {
          for (int x = 8 * px; x < 8 * px + 8; ++x) {
            const int i = x + kMapSize * y;
            // Height 0 is sea, which takes its colour from the water texture instead of the colour
            // map. The texture repeats every 128 cells: x = 130 reads column 2.
            const uint16_t c = HeightMap[i] ? ColourMap[i] : WaterTexture[(x & 127) + kTileSize * (y & 127)];
            sum[0] += RedOf(c);
            sum[1] += GreenOf(c);
            sum[2] += BlueOf(c);
          }
        }
        // The sums cover 64 cells and the division truncates, so the generator has to round in the
        // same way for an exact match. A mean that lands on the key colour is moved to 0x001E, one
        // step less blue, so that the selection screen still draws it.
        uint16_t expected = PackRgb(sum[0] / 64, sum[1] / 64, sum[2] / 64);
        if (expected == 0x001F) expected = 0x001E;
        // Wrong pixels are counted, so a bad map gives one failure with a number and not one for
        // each pixel.
        wrong += records_[n].preview[px + kRecordSize * py] != expected;
      }
    }
    EXPECT_EQ(wrong, 0) << "map " << n;
  }
}

// No map is a near copy of another: a sixth of the coarse cells at least
// stand more than 20 apart in height.
TEST_F(MapsContent, NoTwoMapsShareTheirShape) {
  for (size_t a = 0; a < records_.size(); ++a) {
    // Starting at a + 1 compares each pair once and keeps a map from being compared with itself.
    for (size_t b = a + 1; b < records_.size(); ++b) {
      int differ = 0;
      // The 8-bit heights are widened to int before the subtraction, so 10 - 40 is -30 and does
      // not wrap around.
      for (int i = 0; i < kRecordCells; ++i) differ += std::abs(records_[a].heights[i] - records_[b].heights[i]) > 20;
      EXPECT_GT(differ, kRecordCells / 6) << "maps " << a << " and " << b;
    }
  }
}

// The check itself, on small made-up landscapes (no tiles needed).
class MapCheckTest : public testing::Test {
 protected:
  void SetUp() override { ReserveBuffers(); }
  void TearDown() override {
    ReleaseTileImages();
    ReleaseBuffers();
  }
  // Coarse cells x0 ... x1, y0 ... y1 at one height, the rest sea.
  static MapRecord Block(int x0, int x1, int y0, int y1, uint8_t height) {
    // A zeroed record is all sea, and the loops then raise the block. Both bounds are inclusive: 4
    // to 59 is 56 coarse cells, and 30 to 33 is 4, which makes 32 map cells at 8 to a coarse one.
    MapRecord record = {};
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) record.heights[x + kRecordSize * y] = height;
    }
    return record;
  }
};

TEST_F(MapCheckTest, PassesWideFlatLandAndRefusesLandWithoutRoom) {
  struct Case {
    MapRecord record;
    int passes;
  };
  const Case cases[] = {
      {Block(4, 59, 4, 59, 80), 1},    // one wide plain
      {Block(0, 0, 0, 0, 0), 0},       // all sea: no soldier can stand anywhere
      {Block(30, 33, 30, 33, 80), 0},  // a plateau far too small for ten
      {Block(4, 59, 4, 59, 20), 0},    // wide, but a beach all over (height 15 after synthesis)
  };
  for (const Case& c : cases) {
    MapCheck check;
    std::string why;
    EXPECT_EQ(CheckPlacement(c.record, 0, &check, &why), c.passes) << why;
    // The reason must be filled in exactly when the check fails, since callers print it.
    EXPECT_EQ(why.empty(), c.passes == 1);
    if (c.passes) {
      EXPECT_EQ(check.strict, 1);
      EXPECT_LT(check.worstDraws, 20);
    }
  }
}

TEST_F(MapCheckTest, PreviewNeedsEveryTileTheRecordNames) {
  MapRecord record = Block(4, 59, 4, 59, 80);
  SetTheme(&record, {Ramp::Temperate}, sky::kClearDay, water::kOcean);
  const std::vector<uint16_t> green(kTilePixels, 0x07E0);
  std::string why;
  // The lookup stands in for the generated textures and answers null for tile 3. The preview must
  // then fail and name that tile.
  EXPECT_EQ(MakePreview(
                &record, 0, [&](int n) { return n == 3 ? nullptr : &green; }, &why),
            0);
  EXPECT_EQ(why, "tile3.tga is not made");
  // The text of the failed call is removed so that the next message can only come from the second
  // call.
  why.clear();
  ASSERT_EQ(MakePreview(
                &record, 0, [&](int) { return &green; }, &why),
            1)
      << why;
  // All tiles have the same green, so neither blending nor averaging can change it. The centre
  // pixel lies far from the sea around the block.
  EXPECT_EQ(record.preview[32 + kRecordSize * 32], 0x07E0);  // inland: the tile's own colour
}

}  // namespace
