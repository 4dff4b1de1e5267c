/*
 * Turns a record's coarse grid into the full height map, then softens it. The blend fills
 * HeightMap and the smoothing rewrites it in place, so the blend has to run first. Both passes
 * call UpdateSound once per outer step to keep the music fed.
 */
#include "terrain/heights.h"

#include "sound/sound.h"
#include "terrain/terrain_maps.h"

namespace {
int CoarseHeight(const MapRecord& record, int cx, int cy) {
  // Cells from 504 on ask for coarse index 64; as a column it would otherwise read the next row's
  // first height.
  if (cx >= kRecordSize || cy >= kRecordSize) return 0;
  return record.heights[cx + kRecordSize * cy];
}
}  // namespace

void InterpolateHeights(const MapRecord& record) {
  for (int x = 0; x < kMapSize; ++x) {
    UpdateSound();
    const int cx = x >> 3, fx = x & 7;
    for (int y = 0; y < kMapSize; ++y) {
      const int cy = y >> 3, fy = y & 7;
      const int h00 = CoarseHeight(record, cx, cy);
      const int h10 = CoarseHeight(record, cx + 1, cy);
      const int h01 = CoarseHeight(record, cx, cy + 1);
      const int h11 = CoarseHeight(record, cx + 1, cy + 1);
      // The weights add up to 7, not 8: flat ground of 80 at fx = fy = 0 gives top 70, then height
      // 61.
      const int top = ((7 - fx) * h00 >> 3) + (fx * h10 >> 3);
      const int bottom = ((7 - fx) * h01 >> 3) + (fx * h11 >> 3);
      HeightMap[x + kMapSize * y] = static_cast<uint8_t>(((7 - fy) * top >> 3) + (fy * bottom >> 3));
    }
  }
}

void SmoothHeights() {
  uint8_t* h = HeightMap;
  for (int y = 0; y < kMapSize; ++y) {
    UpdateSound();
    const bool lastRow = y + 1 == kMapSize;
    for (int x = 0; x < kMapSize; ++x) {
      const int i = x + kMapSize * y;
      const bool lastColumn = x + 1 == kMapSize;
      // The three neighbours lie ahead of the scan and are still unsmoothed in this pass.
      const int right = lastColumn ? 0 : h[i + 1];
      const int below = lastRow ? 0 : h[i + kMapSize];
      const int diagonal = lastRow || lastColumn ? 0 : h[i + kMapSize + 1];
      h[i] = static_cast<uint8_t>((h[i] + right + below + diagonal) >> 2);
    }
  }
}

void BuildHeights(const MapRecord& record) {
  InterpolateHeights(record);
  for (int pass = 0; pass < 3; ++pass) SmoothHeights();
}
