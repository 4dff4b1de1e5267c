/*
 * Colours the map in three stages that all work on ColourMap. BlendColours overwrites each cell
 * from the tiles, the height and the four surrounding corner materials; CastShadows then darkens
 * blocks by looking along the height map, and SmoothColours softens the result. Blending must come
 * first, as it would wipe out shadows cast earlier, and the tiles must stay loaded until it ends.
 */
#include "terrain/colours.h"

#include "sound/sound.h"
#include "terrain/landscape_images.h"
#include "terrain/rgb565.h"
#include "terrain/terrain_maps.h"

namespace {

struct Channels {
  int red, green, blue;
};

// The five tiles of each material, or nothing when one of them is missing.
struct MaterialRamps {
  // Borrowed from TileImages, not owned: valid only while the tiles stay loaded.
  const uint16_t* tiles[kMaterialCount][kKeyHeightCount];
  bool usable[kMaterialCount];
};

MaterialRamps FindRamps(const MapRecord& record) {
  MaterialRamps ramps = {};
  for (int m = 0; m < kMaterialCount; ++m) {
    ramps.usable[m] = true;
    for (int k = 0; k < kKeyHeightCount; ++k) {
      const int32_t id = record.tileIds[kMaterialCount * k + m];
      // A number outside the tile range counts as a missing tile and never indexes the array.
      const uint16_t* tile = IsTileNumber(id) ? TileImages[id] : nullptr;
      ramps.tiles[m][k] = tile;
      if (!tile) ramps.usable[m] = false;
    }
  }
  return ramps;
}

int MaterialAt(const MapRecord& record, int cx, int cy) {
  // The corners right of the last column and below the last row lie outside the record; they take
  // material 0 instead of wrapping.
  if (cx >= kRecordSize || cy >= kRecordSize) return 0;
  const int m = record.materials[cx + kRecordSize * cy];
  return m < kMaterialCount ? m : 0;
}

// Material m's colour at height h: the tiles at the key heights below and above, mixed.
Channels MixRamp(const MaterialRamps& ramps, int m, int h, int texel) {
  if (!ramps.usable[m]) return {0, 0, 0};
  // Height 100 gives k = 1 and q = 28: 28/64 of tile 1 and 36/64 of tile 2. Heights 0 to 255 keep
  // k + 1 within the five tiles.
  const int k = h >> 6;
  const int q = 64 * (k + 1) - h;
  const uint16_t a = ramps.tiles[m][k][texel];
  const uint16_t b = ramps.tiles[m][k + 1][texel];
  return {(RedOf(a) * q + RedOf(b) * (64 - q)) >> 6, (GreenOf(a) * q + GreenOf(b) * (64 - q)) >> 6,
          (BlueOf(a) * q + BlueOf(b) * (64 - q)) >> 6};
}

// One channel of the four corner colours, weighted 9/8 along each axis and
// held at the channel's top.
int Corners(int c00, int c10, int c01, int c11, int wx0, int wx1, int wy0, int wy1, int limit) {
  // The weights on an axis add up to 9, not 8, so even equal corners brighten: four corners of 16
  // with fx = fy = 0 give 16 + 2 = 18 per row, then 18 + 2 = 20. Hence the limit, which keeps the
  // value within its channel.
  const int top = (c00 * wx0 >> 3) + (c10 * wx1 >> 3);
  const int bottom = (c01 * wx0 >> 3) + (c11 * wx1 >> 3);
  const int value = (top * wy0 >> 3) + (bottom * wy1 >> 3);
  return value < limit ? value : limit;
}

}  // namespace

void BlendColours(const MapRecord& record) {
  const MaterialRamps ramps = FindRamps(record);
  for (int y = 0; y < kMapSize; ++y) {
    // Blending the whole map takes long, so the mixer is fed once a row.
    UpdateSound();
    const int cy = y >> 3, fy = y & 7;
    const int wy0 = 8 - fy, wy1 = fy + 1;
    for (int cx = 0; cx < kRecordSize; ++cx) {
      // The four corner materials hold for the eight cells of this coarse column.
      const int m00 = MaterialAt(record, cx, cy), m10 = MaterialAt(record, cx + 1, cy);
      const int m01 = MaterialAt(record, cx, cy + 1), m11 = MaterialAt(record, cx + 1, cy + 1);
      for (int fx = 0; fx < 8; ++fx) {
        const int x = 8 * cx + fx;
        const int wx0 = 8 - fx, wx1 = fx + 1;
        const int h = HeightMap[x + kMapSize * y];
        // Tiles are 128 x 128 and repeat across the map; all materials are read at the same texel,
        // so their patterns stay aligned.
        const int texel = (x & 127) + 128 * (y & 127);
        // Neighbouring corners mostly share a material: mix each one once.
        const Channels c00 = MixRamp(ramps, m00, h, texel);
        const Channels c10 = m10 == m00 ? c00 : MixRamp(ramps, m10, h, texel);
        const Channels c01 = m01 == m00 ? c00 : m01 == m10 ? c10 : MixRamp(ramps, m01, h, texel);
        const Channels c11 = m11 == m00 ? c00 : m11 == m10 ? c10 : m11 == m01 ? c01 : MixRamp(ramps, m11, h, texel);
        const int red = Corners(c00.red, c10.red, c01.red, c11.red, wx0, wx1, wy0, wy1, 31);
        const int green = Corners(c00.green, c10.green, c01.green, c11.green, wx0, wx1, wy0, wy1, 63);
        const int blue = Corners(c00.blue, c10.blue, c01.blue, c11.blue, wx0, wx1, wy0, wy1, 31);
        ColourMap[x + kMapSize * y] = PackRgb(red, green, blue);
      }
    }
  }
}

void CastShadows() {
  for (int y = 0; y < kMapSize; y += 2) {
    UpdateSound();
    for (int x = 0; x < kMapSize; x += 2) {
      const int h = HeightMap[x + kMapSize * y];
      int px = x, py = y;
      bool shadow = false;
      for (int s = 1; s <= 10; ++s) {
        px = (px + 3) % kMapSize;
        py = (py + 2) % kMapSize;
        // From height 100 the first step compares 108 with the cell 3 along and 2 down; the tenth
        // compares 180 with the cell 30 along and 20 down.
        const int ray = h + 8 * s;
        if (ray > 255) break;
        if (ray < HeightMap[px + kMapSize * py]) {
          shadow = true;
          break;
        }
      }
      if (!shadow) continue;
      // One test at the block's first cell decides for all four. Heights are only read here, so a
      // shaded block never affects another's test.
      uint16_t* c = ColourMap + x + kMapSize * y;
      c[0] = HalveColour(c[0]);
      c[1] = HalveColour(c[1]);
      c[kMapSize] = HalveColour(c[kMapSize]);
      c[kMapSize + 1] = HalveColour(c[kMapSize + 1]);
    }
  }
}

void SmoothColours() {
  uint16_t* c = ColourMap;
  const int mask = kMapCells - 1;
  for (int i = 0; i < kMapCells; ++i) {
    // The index simply runs on, so a row's last cell takes its right neighbour from the start of
    // the next row. The mask wraps correctly only while kMapCells is a power of two.
    c[i] = MeanOfFour(c[i], c[(i + 1) & mask], c[(i + kMapSize) & mask], c[(i + kMapSize + 1) & mask]);
  }
}

void BuildColours(const MapRecord& record) {
  BlendColours(record);
  CastShadows();
  // After the shadows, so that the hard edges of their 2 x 2 blocks are softened too.
  for (int pass = 0; pass < 3; ++pass) SmoothColours();
}
