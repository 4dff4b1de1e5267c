/*
 * Loads a record's pictures, then derives heights, colours and minimap in that order, since
 * colours are mixed from the finished heights.
 */
#include "terrain/build_landscape.h"

#include "terrain/colours.h"
#include "terrain/heights.h"
#include "terrain/landscape_images.h"
#include "terrain/minimap.h"

void BuildLandscape(const MapRecord& record, uint16_t* panel) {
  for (int m = 0; m < kMaterialCount; ++m) {
    for (int k = 0; k < kKeyHeightCount; ++k) LoadTileImage(record.tileIds[kMaterialCount * k + m]);
  }
  LoadSkyImage(record.skyId);
  LoadTileImage(record.waterTileId);
  BuildWaterTexture(record.waterTileId);
  BuildHeights(record);
  BuildColours(record);
  // Only now: BuildColours still reads the tiles.
  ReleaseTileImages();
  BuildMinimap(panel);
}
