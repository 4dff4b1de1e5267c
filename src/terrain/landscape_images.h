// The pictures a landscape is made of: the tiles its colours are blended from
// (held only while a map is built), its sky and its sea texture.
#pragma once

#include <cstdint>

constexpr int kTileSlotCount = 99;  // tile numbers 1 ... 98; 0 is no tile
constexpr int kTileSize = 128;
constexpr int kTilePixels = kTileSize * kTileSize;
constexpr int kSkyWidth = 256;
constexpr int kSkyHeight = 128;

// Slot n holds tile n ("tile%d.tga", 128 x 128, 16384 pixels reserved with
// malloc) or nothing. Only synthesis fills them, and it empties them again.
extern uint16_t* TileImages[kTileSlotCount];
// 256 x 128, reserved at start-up: the panorama behind the landscape.
extern uint16_t* SkyImage;
// The number of the sky in SkyImage; a saved game keeps it to reload the sky.
extern int32_t loadedSkyId;
// 128 x 128, reserved at start-up: the sea, a smoothed copy of a tile.
extern uint16_t* WaterTexture;

// Tile numbers outside 1 ... 98 name no tile.
inline int IsTileNumber(int32_t n) { return n >= 1 && n < kTileSlotCount; }

// Reserves slot n and loads its picture, unless n names no tile or the slot is
// already filled. A picture the archives lack leaves the tile black.
void LoadTileImage(int32_t n);
// Frees every filled slot and marks it empty.
void ReleaseTileImages();
void LoadSkyImage(int32_t n);
// The sea texture from tile n (loaded already), softened three times. Without
// such a tile the texture stays as it was.
void BuildWaterTexture(int32_t n);
// One in-place pass of the 2 x 2 box filter over a 128 x 128 picture, its
// indices wrapping around the end.
void SmoothTexture(uint16_t* texture);
