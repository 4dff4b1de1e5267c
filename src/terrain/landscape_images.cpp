/*
 * Loads the tile and sky pictures and makes the sea texture out of a tile. BuildWaterTexture
 * copies from a tile's slot, so it has to run after LoadTileImage and before ReleaseTileImages.
 * SkyImage and WaterTexture must be reserved beforehand, as nothing here allocates them.
 */
#include "terrain/landscape_images.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resources/image.h"
#include "terrain/rgb565.h"

uint16_t* TileImages[kTileSlotCount];
uint16_t* SkyImage = nullptr;
int32_t loadedSkyId = 0;
uint16_t* WaterTexture = nullptr;

void LoadTileImage(int32_t n) {
  if (!IsTileNumber(n) || TileImages[n]) return;
  uint16_t* tile = static_cast<uint16_t*>(std::calloc(kTilePixels, sizeof(uint16_t)));
  if (!tile) return;
  TileImages[n] = tile;
  char name[24];
  std::snprintf(name, sizeof name, "tile%d.tga", n);
  LoadImage(name, kTileSize, kTileSize, tile);
}

void ReleaseTileImages() {
  for (uint16_t*& tile : TileImages) {
    std::free(tile);
    tile = nullptr;
  }
}

void LoadSkyImage(int32_t n) {
  loadedSkyId = n;
  char name[24];
  std::snprintf(name, sizeof name, "sky%d.tga", n);
  LoadImage(name, kSkyWidth, kSkyHeight, SkyImage);
}

void BuildWaterTexture(int32_t n) {
  if (!IsTileNumber(n) || !TileImages[n]) return;
  std::memcpy(WaterTexture, TileImages[n], kTilePixels * sizeof(uint16_t));
  for (int pass = 0; pass < 3; ++pass) SmoothTexture(WaterTexture);
}

void SmoothTexture(uint16_t* t) {
  const int mask = kTilePixels - 1;
  for (int i = 0; i < kTilePixels; ++i) {
    // The right neighbour of a row's last pixel is the next row's first (127 takes 128); pixel
    // 16383 takes 0, 127 and 128.
    t[i] = MeanOfFour(t[i], t[(i + 1) & mask], t[(i + 128) & mask], t[(i + 129) & mask]);
  }
}
