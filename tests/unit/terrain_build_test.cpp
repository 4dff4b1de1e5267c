/*
 * Builds landscapes from small archives written for each test and checks the maps, sky, water,
 * minimap and soldiers that BuildTerrain leaves in the shared buffers. CountLibraryMaps has to run
 * after the archive is opened and before a map is built, since it fills the index of maps. Tile
 * images are held just for the duration of a build. The main test repeats the steps by hand and
 * compares the results byte for byte; the others feed in a missing map, unusable numbers and
 * missing tiles.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/battle_state.h"
#include "battle/build_terrain.h"
#include "core/random.h"
#include "core/settings.h"
#include "terrain/colours.h"
#include "terrain/heights.h"
#include "terrain/landscape_images.h"
#include "terrain/minimap.h"
#include "terrain/terrain_maps.h"
#include "terrain_test_support.h"
#include "view/panel_cache.h"

namespace {

constexpr uint16_t kSkyColour = 0x0B5F;
constexpr uint16_t kWaterColour = 0x1234;

// A gentle hill of two materials with tiles 1 ... 10, sky 3 and water tile 20.
MapRecord HillRecord() {
  // Heights fall with the squared distance d from (32, 32): 200 at the centre, 200 - 899 / 5 = 21
  // at the rim, then 0 outside a radius of 30. The result therefore fits a byte throughout.
  MapRecord record = {};
  for (int y = 0; y < kRecordSize; ++y) {
    for (int x = 0; x < kRecordSize; ++x) {
      const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
      record.heights[x + kRecordSize * y] = static_cast<uint8_t>(d < 900 ? 200 - d / 5 : 0);
      record.materials[x + kRecordSize * y] = static_cast<uint8_t>(x < 32 ? 0 : 1);
      record.preview[x + kRecordSize * y] = static_cast<uint16_t>(x * 64 + y);
    }
  }
  // tileIds holds one row per key height and one column per material, so material 0 climbs through
  // tiles 1 to 5 and material 1 through 6 to 10.
  for (int k = 0; k < kKeyHeightCount; ++k) {
    record.tileIds[kMaterialCount * k + 0] = static_cast<uint16_t>(1 + k);
    record.tileIds[kMaterialCount * k + 1] = static_cast<uint16_t>(6 + k);
  }
  record.skyId = 3;
  record.waterTileId = 20;
  return record;
}

std::vector<ArchiveEntryData> HillArchive(const std::vector<MapRecord>& maps) {
  std::vector<ArchiveEntryData> entries = {{"maplib1.dat", Concatenated(maps)},
                                           {"sky3.tga", PlainTga(kSkyWidth, kSkyHeight, kSkyColour)},
                                           {"tile20.tga", PlainTga(kTileSize, kTileSize, kWaterColour)}};
  // Colour i belongs to tile i + 1, so tile 7 is 0x03E0.
  const uint16_t ramp[10] = {0xC618, 0x8410, 0x4208, 0x2104, 0xFFFF, 0x07E0, 0x03E0, 0x01E0, 0x00E0, 0xF81F};
  for (int i = 0; i < 10; ++i) {
    entries.push_back({"tile" + std::to_string(i + 1) + ".tga", PlainTga(kTileSize, kTileSize, ramp[i])});
  }
  return entries;
}

// The shared buffers are set up first, then the settings a build reads. teamSizeIndex 2 means
// three soldiers a team, and the fixed seed makes each run draw the same random numbers.
class BuildTerrainTest : public GameBuffersTest {
 protected:
  void SetUp() override {
    GameBuffersTest::SetUp();
    SetDefaultSettings();
    GameSettings.teamSizeIndex = 2;
    SeedRandom(3);
  }
  TempFolder folder;
};

bool AllTileSlotsEmpty() {
  for (uint16_t* tile : TileImages) {
    if (tile) return false;
  }
  return true;
}

TEST_F(BuildTerrainTest, MakesTheWholeLandscapeAndPlacesTheTeams) {
  const MapRecord hill = HillRecord();
  // The hill is the second map, so a build that ignored the map number would pick the marked
  // record and its different sky.
  OpenTestArchive(folder, HillArchive({MarkedRecord(1), hill}));
  ASSERT_EQ(CountLibraryMaps(), 2);
  ASSERT_EQ(BuildTerrain(1, PanelCache), 1);

  EXPECT_TRUE(AllTileSlotsEmpty());
  EXPECT_EQ(loadedSkyId, 3);
  EXPECT_EQ(SkyImage[0], kSkyColour);
  EXPECT_EQ(SkyImage[kSkyWidth * kSkyHeight - 1], kSkyColour);
  EXPECT_EQ(WaterTexture[777], kWaterColour);
  EXPECT_EQ(BattleState.soldierCount, 6);
  for (int s = 0; s < 6; ++s) {
    const Soldier& soldier = BattleState.soldiers[s];
    EXPECT_GT(soldier.z, 20) << s;
    // A soldier stands exactly on the ground of the cell it was placed in.
    EXPECT_EQ(soldier.z, HeightMap[CellIndex(soldier.x, soldier.y)]) << s;
    EXPECT_EQ(soldier.alive, 1) << s;
  }

  // The same steps by hand give the same maps and minimap.
  std::vector<uint8_t> heights(HeightMap, HeightMap + kMapCells);
  // Copies are needed because the steps below overwrite the same global maps.
  std::vector<uint16_t> colours(ColourMap, ColourMap + kMapCells);
  std::vector<uint16_t> panel(PanelCache, PanelCache + kPanelWidth * kPanelHeight);
  // BuildTerrain has released its tiles, so they are loaded again; BuildColours reads them, and
  // reads HeightMap too, which is why BuildHeights comes before it.
  for (int i = 0; i < 10; ++i) LoadTileImage(i + 1);
  BuildHeights(hill);
  BuildColours(hill);
  ReleaseTileImages();
  BuildMinimap(PanelCache);
  EXPECT_EQ(std::memcmp(heights.data(), HeightMap, kMapCells), 0);
  EXPECT_EQ(std::memcmp(colours.data(), ColourMap, kMapCells * sizeof(uint16_t)), 0);
  EXPECT_EQ(std::memcmp(panel.data(), PanelCache, panel.size() * sizeof(uint16_t)), 0);
  // The middle of the map must not be black, or two empty maps would have passed the comparisons
  // above.
  EXPECT_NE(ColourMap[256 + kMapSize * 256], 0);
}

TEST_F(BuildTerrainTest, AMapThatCannotBeReadBuildsNothing) {
  OpenTestArchive(folder, HillArchive({HillRecord()}));
  ASSERT_EQ(CountLibraryMaps(), 1);
  // Each result gets a recognisable value, so a build that wrote anything before finding the map
  // unreadable would be caught.
  std::memset(HeightMap, 7, kMapCells);
  for (int i = 0; i < kMapCells; ++i) ColourMap[i] = 0x5555;
  SkyImage[0] = 0x0F0F;
  loadedSkyId = 9;
  BattleState.soldierCount = 4;
  BattleState.soldiers[0].x = 4321;
  BattleState.lastSoldier[0] = 2;

  // The library holds one map, number 0, so number 1 is the first that cannot be read.
  EXPECT_EQ(BuildTerrain(1, PanelCache), 0);
  EXPECT_EQ(HeightMap[12345], 7);
  EXPECT_EQ(ColourMap[54321], 0x5555);
  EXPECT_EQ(SkyImage[0], 0x0F0F);
  EXPECT_EQ(loadedSkyId, 9);
  EXPECT_EQ(BattleState.soldierCount, 4);
  EXPECT_EQ(BattleState.soldiers[0].x, 4321);
  EXPECT_EQ(BattleState.lastSoldier[0], 2);
  EXPECT_TRUE(AllTileSlotsEmpty());
}

TEST_F(BuildTerrainTest, HostileNumbersAreIgnoredSafely) {
  MapRecord record = HillRecord();
  std::memset(record.materials, 0xFF, sizeof record.materials);
  for (uint16_t& id : record.tileIds) id = 0xFFFF;
  // Material 0 gets 99 and material 1 gets 0 at the lowest key height; the remaining entries stay
  // 0xFFFF. None of these numbers has a tile.
  record.tileIds[0] = 99;
  record.tileIds[1] = 0;
  record.skyId = 0xFFFF;
  record.waterTileId = 99;
  OpenTestArchive(folder, HillArchive({record}));
  ASSERT_EQ(CountLibraryMaps(), 1);
  for (int i = 0; i < kTilePixels; ++i) WaterTexture[i] = 0x0101;
  // The build still succeeds: bad picture numbers cost the pictures, while the heights are intact
  // and the teams can be placed.
  ASSERT_EQ(BuildTerrain(0, PanelCache), 1);
  EXPECT_TRUE(AllTileSlotsEmpty());
  // The number asked for is remembered even though no such sky exists.
  EXPECT_EQ(loadedSkyId, 0xFFFF);
  EXPECT_EQ(WaterTexture[100], 0x0101);  // no water tile: the texture stays
  // 97 does not divide the row length of 512, so the samples drift across the columns.
  for (int i = 0; i < kMapCells; i += 97) ASSERT_EQ(ColourMap[i], 0) << i;  // no material has its tiles
  EXPECT_EQ(BattleState.soldierCount, 6);
}

TEST_F(BuildTerrainTest, ATileTheArchivesLackIsBlack) {
  OpenTestArchive(folder, HillArchive({HillRecord()}));
  LoadTileImage(7);
  // The archive has no tile 42. The number is acceptable, so the slot is still filled, with a
  // black image.
  LoadTileImage(42);
  ASSERT_NE(TileImages[7], nullptr);
  ASSERT_NE(TileImages[42], nullptr);
  EXPECT_EQ(TileImages[7][5000], 0x03E0);
  for (int i = 0; i < kTilePixels; ++i) ASSERT_EQ(TileImages[42][i], 0) << i;
  // Numbers outside the range are different: they fill no slot at all.
  LoadTileImage(0);
  LoadTileImage(99);
  LoadTileImage(-1);
  EXPECT_EQ(TileImages[0], nullptr);
  ReleaseTileImages();
  EXPECT_TRUE(AllTileSlotsEmpty());
}

TEST_F(BuildTerrainTest, WaterIsTheTileSoftenedThreeTimes) {
  std::vector<uint16_t> expected(kTilePixels);
  // Multiplying by a large odd number makes neighbouring texels differ widely, so a missing or
  // extra smoothing pass changes the result.
  for (int i = 0; i < kTilePixels; ++i) expected[i] = static_cast<uint16_t>(i * 40503u);
  TileImages[20] = static_cast<uint16_t*>(std::malloc(kTilePixels * sizeof(uint16_t)));
  std::memcpy(TileImages[20], expected.data(), kTilePixels * sizeof(uint16_t));
  for (int pass = 0; pass < 3; ++pass) SmoothTexture(expected.data());
  BuildWaterTexture(20);
  EXPECT_EQ(std::memcmp(WaterTexture, expected.data(), kTilePixels * sizeof(uint16_t)), 0);
  // Texel 1 was 1 * 40503; smoothing in the tile's own memory would have altered it.
  EXPECT_EQ(TileImages[20][1], 40503u & 0xFFFF);  // the tile itself is left alone
}

}  // namespace
