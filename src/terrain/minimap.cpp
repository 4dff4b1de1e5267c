/*
 * Shrinks the landscape into the panel picture, one sampled cell for each minimap pixel.
 */
#include "terrain/minimap.h"

#include "terrain/landscape_images.h"
#include "terrain/terrain_maps.h"

void BuildMinimap(uint16_t* panel) {
  for (int r = 0; r < kMinimapSize; ++r) {
    const int my = r * kMapSize / kMinimapSize;
    for (int u = 0; u < kMinimapSize; ++u) {
      const int mx = u * kMapSize / kMinimapSize;
      const int cell = mx + kMapSize * my;
      // Sea pixels step 8 texels at a time, so the water texture repeats every 16 minimap pixels.
      const uint16_t pixel =
          HeightMap[cell] != 0 ? ColourMap[cell] : WaterTexture[8 * (u % 16) + kTileSize * 8 * (r % 16)];
      panel[kMinimapColumn + u + kMinimapPanelWidth * r] = pixel;
    }
  }
}
