/*
 * Fills the height map with land or sea, runs BuildMinimap on a panel holding a sentinel colour,
 * and compares single panel pixels with the source cells they must come from. The fixture makes
 * each colour and water texel tell its own index, so a pixel's value names the place it was
 * sampled from.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "terrain/landscape_images.h"
#include "terrain/minimap.h"
#include "terrain/terrain_maps.h"
#include "terrain_test_support.h"
#include "view/panel_cache.h"

namespace {

class TerrainMinimap : public GameBuffersTest {
 protected:
  void SetUp() override {
    GameBuffersTest::SetUp();
    for (int i = 0; i < kPanelWidth * kPanelHeight; ++i) PanelCache[i] = 0xABCD;
    for (int i = 0; i < kMapCells; ++i) ColourMap[i] = static_cast<uint16_t>(i * 7);
    for (int i = 0; i < kTilePixels; ++i) WaterTexture[i] = static_cast<uint16_t>(i);
  }
  uint16_t Pixel(int u, int r) const { return PanelCache[kMinimapColumn + u + kPanelWidth * r]; }
};

TEST_F(TerrainMinimap, LandSamplesEveryElevenAndAHalfCells) {
  std::memset(HeightMap, 1, kMapCells);
  BuildMinimap(PanelCache);
  struct Case {
    int u, r, mx, my;
  };
  // The expected cells fit a step of 128/11, about 11.64 cells, cut to whole: 1 gives 11, 11 gives
  // 128 and 43 gives 500.
  for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 1, 11, 11}, Case{11, 22, 128, 256}, Case{43, 0, 500, 0},
                        Case{0, 43, 0, 500}, Case{43, 43, 500, 500}}) {
    EXPECT_EQ(Pixel(c.u, c.r), static_cast<uint16_t>((c.mx + kMapSize * c.my) * 7)) << c.u << ", " << c.r;
  }
}

TEST_F(TerrainMinimap, SeaShowsTheWaterTextureEveryEighthTexel) {
  std::memset(HeightMap, 0, kMapCells);
  HeightMap[11 + kMapSize * 11] = 5;  // one island at minimap (1, 1)
  BuildMinimap(PanelCache);
  EXPECT_EQ(Pixel(0, 0), 0);
  // Texels are 8 apart in rows of 128, so the texture repeats after 16 pixels: 17 wraps to 1 and
  // 35 to 3, which gives texel 3080.
  EXPECT_EQ(Pixel(17, 35), 8 * 1 + 128 * 8 * 3);
  EXPECT_EQ(Pixel(15, 15), 8 * 15 + 128 * 8 * 15);
  EXPECT_EQ(Pixel(1, 1), static_cast<uint16_t>((11 + kMapSize * 11) * 7));
}

TEST_F(TerrainMinimap, OnlyTheMinimapColumnsChange) {
  std::memset(HeightMap, 1, kMapCells);
  BuildMinimap(PanelCache);
  for (int r = 0; r < kPanelHeight; ++r) {
    for (int x = 0; x < kMinimapColumn; ++x) ASSERT_EQ(PanelCache[x + kPanelWidth * r], 0xABCD) << x << ", " << r;
  }
}

}  // namespace
