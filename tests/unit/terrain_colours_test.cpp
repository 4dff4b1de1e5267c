/*
 * Checks the stages that colour the map: BlendColours mixes tile colours by height and material,
 * CastShadows darkens blocks behind higher ground, and SmoothColours and SmoothTexture soften in
 * place. Each test writes its scene straight into the record, tile slots, HeightMap or ColourMap,
 * runs one stage and compares exact RGB565 values, so rounding counts. The last test checks that
 * BuildColours chains the map stages in order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "terrain/colours.h"
#include "terrain/landscape_images.h"
#include "terrain/rgb565.h"
#include "terrain/terrain_maps.h"
#include "terrain_test_support.h"

namespace {

class TerrainColours : public GameBuffersTest {
 protected:
  // Material m's ramp: tiles first, first + 1, ... at the five key heights.
  void SetRamp(int m, int first, const std::vector<uint16_t>& colours) {
    // colours needs an entry for each key height. Both the record's tile number and the tile image
    // are set, because blending needs the two together.
    for (int k = 0; k < kKeyHeightCount; ++k) {
      record.tileIds[kMaterialCount * k + m] = static_cast<uint16_t>(first + k);
      FillTileSlot(first + k, colours[k]);
    }
  }
  void AllMaterials(uint8_t m) { std::memset(record.materials, m, sizeof record.materials); }
  MapRecord record = {};
};

uint16_t& C(int x, int y) { return ColourMap[x + kMapSize * y]; }
uint8_t& H(int x, int y) { return HeightMap[x + kMapSize * y]; }

TEST_F(TerrainColours, HeightsBlendTheTwoTilesAroundThem) {
  // Material 0 at one coarse cell, black elsewhere: at fx = fy = 0 the cell
  // shows material 0's mix unchanged.
  SetRamp(0, 1, {0xF800, 0x07FF, 0x0000, 0x001F, 0xFFFF});
  SetRamp(1, 10, {0, 0, 0, 0, 0});
  AllMaterials(1);
  // A coarse cell spans eight map cells, so coarse (5, 5) starts at map cell (40, 40), where the
  // colour is read.
  record.materials[5 + 64 * 5] = 0;
  struct Case {
    int height;
    uint16_t colour;
  };
  // Key heights lie 64 apart. At 255 the two shares of blue are 31 * 1 / 64 and 31 * 63 / 64:
  // added before rounding down they make 31, while rounding each first would give 30.
  const Case cases[] = {
      {0, 0xF800},                  // key 0 alone
      {32, PackRgb(15, 31, 15)},    // halves of both
      {63, PackRgb(0, 62, 30)},     // 1/64 of key 0, 63/64 of key 1
      {64, 0x07FF},                 // key 1 alone
      {255, PackRgb(30, 62, 31)},   // 1/64 of key 3, 63/64 of key 4
  };
  for (const Case& c : cases) {
    std::memset(HeightMap, c.height, kMapCells);
    BlendColours(record);
    EXPECT_EQ(C(40, 40), c.colour) << "height " << c.height;
  }
}

// The weights along an axis add up to nine eighths, so bright colours can exceed their channel. A
// red of 38 cut to five bits would turn into 6, a dark spot in a bright area.
TEST_F(TerrainColours, NineEighthWeightsAreClippedNotWrapped) {
  SetRamp(0, 1, std::vector<uint16_t>(5, PackRgb(31, 16, 0)));
  AllMaterials(0);
  std::memset(HeightMap, 100, kMapCells);
  BlendColours(record);
  // fx = fy = 3: red 21 + 17 = 38 is held at 31; green 11 + 9 = 20.
  EXPECT_EQ(C(43, 43), PackRgb(31, 20, 0));
}

TEST_F(TerrainColours, BeyondTheLastCoarseColumnLiesMaterialZero) {
  SetRamp(0, 1, {0, 0, 0, 0, 0});
  SetRamp(1, 10, std::vector<uint16_t>(5, PackRgb(0, 32, 0)));
  AllMaterials(1);
  std::memset(HeightMap, 100, kMapCells);
  BlendColours(record);
  // 503 is 8 * 62 + 7, still between coarse columns 62 and 63, both green. 511 is 8 * 63 + 7:
  // column 63 keeps just an eighth there, and the rest comes from black material 0 beyond the
  // record.
  EXPECT_EQ(C(503, 40), PackRgb(0, 40, 0));
  EXPECT_EQ(C(511, 40), PackRgb(0, 4, 0));
}

TEST_F(TerrainColours, MaterialsAboveFourCountAsMaterialZero) {
  SetRamp(0, 1, std::vector<uint16_t>(5, PackRgb(8, 8, 8)));
  AllMaterials(200);
  std::memset(HeightMap, 100, kMapCells);
  BlendColours(record);
  // Nine eighths along both axes turn 8 into 8 * 81 / 64 = 10.1, rounded down to 10.
  EXPECT_EQ(C(40, 40), PackRgb(10, 10, 10));
}

TEST_F(TerrainColours, AMaterialMissingATileShowsBlack) {
  struct Case {
    const char* what;
    uint16_t tile;
  };
  for (const Case& c : {Case{"no tile", 0}, Case{"tile 99", 99}, Case{"tile 65535", 65535}}) {
    SetRamp(0, 1, std::vector<uint16_t>(5, PackRgb(8, 8, 8)));
    // Replaces material 0's tile at key 2. Height 100 takes 28/64 from key 1 and 36/64 from key 2,
    // so if just the missing tile were black, some of key 1 would show; the expected 0 means the
    // whole material drops out.
    record.tileIds[kMaterialCount * 2] = c.tile;
    AllMaterials(0);
    std::memset(HeightMap, 100, kMapCells);
    BlendColours(record);
    EXPECT_EQ(C(40, 40), 0) << c.what;
  }
}

TEST_F(TerrainColours, ShadowProbesWrapAroundTheMap) {
  // From (510, 510) the probe reads (1, 0), (4, 2), ...: a blocker there
  // shades that block alone.
  struct Case {
    int x, y, height;
  };
  // The probe moves by (3, 2) and its ray climbs 8 a step, so 9 and 17 are the lowest heights that
  // rise above it at steps one and two.
  for (const Case& c : {Case{1, 0, 9}, Case{4, 2, 17}}) {
    std::memset(HeightMap, 0, kMapCells);
    H(c.x, c.y) = static_cast<uint8_t>(c.height);
    for (int i = 0; i < kMapCells; ++i) ColourMap[i] = 0xFFFF;
    CastShadows();
    for (int y = 0; y < kMapSize; ++y) {
      for (int x = 0; x < kMapSize; ++x) {
        // Shadows fall on blocks of two by two cells. Halving each channel of white gives 0x7BEF.
        const uint16_t expected = x >= 510 && y >= 510 ? 0x7BEF : 0xFFFF;
        ASSERT_EQ(C(x, y), expected) << "blocker (" << c.x << ", " << c.y << ") at " << x << ", " << y;
      }
    }
  }
}

TEST_F(TerrainColours, ShadowsEndAtTheTopOfTheSkyAndAfterTenSteps) {
  struct Case {
    const char* what;
    int blockHeight, bx, by, blockerHeight;
    bool shaded;
  };
  // The ray starts at the block's height: 246 + 8 = 254 is under 255, but 247 + 8 = 255 is not.
  // 258 must end the probe; held in a byte it would become 2 and cast a false shadow. Ten steps
  // from (100, 100) reach (130, 120).
  const Case cases[] = {
      {"ray 254 under 255", 246, 103, 102, 255, true},
      {"ray 258 above the top", 250, 103, 102, 255, false},
      {"ray 255 not below 255", 247, 103, 102, 255, false},
      {"tenth step", 0, 130, 120, 200, true},
      {"eleventh step", 0, 133, 122, 200, false},
  };
  for (const Case& c : cases) {
    std::memset(HeightMap, 0, kMapCells);
    H(100, 100) = static_cast<uint8_t>(c.blockHeight);
    H(c.bx, c.by) = static_cast<uint8_t>(c.blockerHeight);
    for (int i = 0; i < kMapCells; ++i) ColourMap[i] = PackRgb(30, 60, 30);
    CastShadows();
    const uint16_t expected = c.shaded ? PackRgb(15, 30, 15) : PackRgb(30, 60, 30);
    EXPECT_EQ(C(100, 100), expected) << c.what;
    // Just (100, 100) was given the block's height, yet its diagonal neighbour shares the result:
    // the corner cell decides for the block.
    EXPECT_EQ(C(101, 101), expected) << c.what;
  }
}

// Each value is averaged with those 1, 512 and 513 places on, counted round the end of the map.
// Entries 262143, 261632 and 261631 thus read entry 0, which has already dropped from 31 to 7, and
// get 7 / 4 = 1; the original 31 would have given them 7.
TEST_F(TerrainColours, SmoothingWrapsBelowTheLastRowIntoTheSmoothedFirst) {
  std::memset(ColourMap, 0, kMapCells * sizeof(uint16_t));
  ColourMap[0] = 0xF800;
  SmoothColours();
  // The first value becomes red 7 before the last row reads it back.
  for (int i = 0; i < kMapCells; ++i) {
    uint16_t expected = 0;
    if (i == 0) expected = PackRgb(7, 0, 0);
    if (i == 261631 || i == 261632 || i == 262143) expected = PackRgb(1, 0, 0);
    ASSERT_EQ(ColourMap[i], expected) << i;
  }
}

// The same pass on a texture 128 wide, so the readers of texel 0 lie 1, 128 and 129 places before
// the end. Dividing the whole word 0xFFFF by four would give 0x3FFF, with red bits spilling into
// green; by channel it is 7, 15, 7.
TEST_F(TerrainColours, TextureSmoothingWrapsAndKeepsChannelsApart) {
  std::vector<uint16_t> texture(kTilePixels, 0);
  texture[0] = 0xFFFF;
  SmoothTexture(texture.data());
  for (int i = 0; i < kTilePixels; ++i) {
    uint16_t expected = 0;
    if (i == 0) expected = PackRgb(7, 15, 7);
    if (i == 16255 || i == 16256 || i == 16383) expected = PackRgb(1, 3, 1);
    ASSERT_EQ(texture[i], expected) << i;
  }
}

TEST_F(TerrainColours, BuildColoursBlendsShadesThenSmoothsThreeTimes) {
  SetRamp(0, 1, {0x1111, 0x2345, 0x6789, 0xABCD, 0xFFFF});
  SetRamp(1, 10, {0xF800, 0x07E0, 0x001F, 0x0841, 0x7BEF});
  for (int j = 0; j < kRecordCells; ++j) record.materials[j] = static_cast<uint8_t>(j % 3 == 0);
  // Scattered heights give blending, shadows and smoothing something to change at many cells, so a
  // skipped or swapped stage is likely to show.
  for (int i = 0; i < kMapCells; ++i) HeightMap[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
  BlendColours(record);
  CastShadows();
  for (int pass = 0; pass < 3; ++pass) SmoothColours();
  std::vector<uint16_t> expected(ColourMap, ColourMap + kMapCells);
  // Clears the hand-made result, so a BuildColours that did nothing could not match it.
  std::memset(ColourMap, 0, kMapCells * sizeof(uint16_t));
  BuildColours(record);
  EXPECT_EQ(std::memcmp(ColourMap, expected.data(), kMapCells * sizeof(uint16_t)), 0);
}

}  // namespace
