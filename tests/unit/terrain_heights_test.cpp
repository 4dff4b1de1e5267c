#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "terrain/heights.h"
#include "terrain/terrain_maps.h"
#include "terrain_test_support.h"

namespace {

using TerrainHeights = GameBuffersTest;

uint8_t& H(int x, int y) { return HeightMap[x + kMapSize * y]; }

MapRecord Uniform(uint8_t height) {
  MapRecord record = {};
  std::memset(record.heights, height, sizeof record.heights);
  return record;
}

TEST_F(TerrainHeights, CornerOf255Gives195BeforeSmoothing) {
  MapRecord record = {};
  record.heights[0] = 255;
  InterpolateHeights(record);
  EXPECT_EQ(H(0, 0), 195);
  EXPECT_EQ(H(8, 0), 0);  // the next coarse cell is sea
  EXPECT_EQ(H(0, 8), 0);
}

TEST_F(TerrainHeights, LandFallsTowardTheMapsEdge) {
  // Coarse height 64 comes out at 49 (7/8 of 7/8) inside, and the last eight
  // columns and rows blend toward the sea beyond the record.
  InterpolateHeights(Uniform(64));
  EXPECT_EQ(H(100, 100), 49);
  EXPECT_EQ(H(503, 37), 49);
  const int fall[8] = {49, 42, 35, 28, 21, 14, 7, 0};
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(H(504 + f, 100), fall[f]) << "column " << 504 + f;
    EXPECT_EQ(H(100, 504 + f), fall[f]) << "row " << 504 + f;
  }
  EXPECT_EQ(H(511, 511), 0);
}

TEST_F(TerrainHeights, SmoothingReadsNeighboursNotYetSmoothed) {
  std::memset(HeightMap, 0, kMapCells);
  H(10, 10) = 200;
  SmoothHeights();
  // Every cell that has the spike as itself or a later neighbour takes a
  // quarter of it; a pass reading smoothed values would give 12 above it.
  EXPECT_EQ(H(9, 9), 50);
  EXPECT_EQ(H(10, 9), 50);
  EXPECT_EQ(H(9, 10), 50);
  EXPECT_EQ(H(10, 10), 50);
  EXPECT_EQ(H(11, 10), 0);
  EXPECT_EQ(H(10, 11), 0);
}

TEST_F(TerrainHeights, SmoothingCountsCellsBeyondTheMapAsSea) {
  std::memset(HeightMap, 100, kMapCells);
  SmoothHeights();
  EXPECT_EQ(H(200, 200), 100);
  EXPECT_EQ(H(511, 200), 50);
  EXPECT_EQ(H(200, 511), 50);
  EXPECT_EQ(H(511, 511), 25);
}

TEST_F(TerrainHeights, BuildHeightsSmoothsTheInterpolationThreeTimes) {
  MapRecord record = {};
  for (int j = 0; j < kRecordCells; ++j) record.heights[j] = static_cast<uint8_t>((j * 37) ^ (j >> 3));
  InterpolateHeights(record);
  for (int pass = 0; pass < 3; ++pass) SmoothHeights();
  std::vector<uint8_t> expected(HeightMap, HeightMap + kMapCells);
  std::memset(HeightMap, 0xEE, kMapCells);
  BuildHeights(record);
  EXPECT_EQ(std::memcmp(HeightMap, expected.data(), kMapCells), 0);
}

}  // namespace
