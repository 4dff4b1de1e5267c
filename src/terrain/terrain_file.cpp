/*
 * Copies the three landscape buffers into one vector of 819200 bytes: 262144 of heights, 524288 of
 * colours and 32768 of water, low byte first in each colour.
 */
#include "terrain/terrain_file.h"

#include "terrain/landscape_images.h"
#include "terrain/terrain_maps.h"

namespace {
void Append16(std::vector<uint8_t>& out, const uint16_t* values, int count) {
  for (int i = 0; i < count; ++i) {
    out.push_back(static_cast<uint8_t>(values[i]));
    out.push_back(static_cast<uint8_t>(values[i] >> 8));
  }
}
}  // namespace

std::vector<uint8_t> TerrainFileBytes() {
  std::vector<uint8_t> bytes(HeightMap, HeightMap + kMapCells);
  Append16(bytes, ColourMap, kMapCells);
  Append16(bytes, WaterTexture, kTilePixels);
  return bytes;
}
