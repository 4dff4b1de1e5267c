/*
 * Shrinks the 512 x 512 landscape to 64 x 64 by averaging each 8 x 8 block channel by channel,
 * into the caller's array.
 */
#include "terrain/map_preview.h"

#include "terrain/landscape_images.h"
#include "terrain/rgb565.h"
#include "terrain/terrain_maps.h"

namespace {
constexpr uint16_t kPreviewKey = 0x001F;  // the map selection skips it

uint16_t PreviewPixel(int px, int py) {
  int red = 0, green = 0, blue = 0;
  for (int y = 8 * py; y < 8 * py + 8; ++y) {
    for (int x = 8 * px; x < 8 * px + 8; ++x) {
      const int i = x + kMapSize * y;
      // Masking with 127 repeats the water texture every 128 cells: x = 130 reads column 2.
      const uint16_t c = HeightMap[i] ? ColourMap[i] : WaterTexture[(x & 127) + kTileSize * (y & 127)];
      red += RedOf(c);
      green += GreenOf(c);
      blue += BlueOf(c);
    }
  }
  // Each sum covers 64 cells, so shifting by 6 gives the mean, rounded down.
  const uint16_t colour = PackRgb(red >> 6, green >> 6, blue >> 6);
  // A pure blue block (1984 >> 6 = 31) would equal the key, so it becomes 0x001E, one blue step
  // darker.
  return colour == kPreviewKey ? static_cast<uint16_t>(kPreviewKey - 1) : colour;
}
}  // namespace

void DrawMapPreview(uint16_t preview[kRecordCells]) {
  for (int py = 0; py < kRecordSize; ++py) {
    for (int px = 0; px < kRecordSize; ++px) preview[px + kRecordSize * py] = PreviewPixel(px, py);
  }
}
