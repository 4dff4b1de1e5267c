/*
 * Turns a map number or a ready record into a landscape with soldiers on it: the record is read,
 * the landscape built, the teams set up and the soldiers placed, in that order.
 */
#include "terrain/build_terrain.h"

#include "battle/team_setup.h"
#include "shell/settings.h"
#include "terrain/colours.h"
#include "terrain/heights.h"
#include "terrain/landscape_images.h"
#include "terrain/minimap.h"

void BuildLandscape(const MapRecord& record) {
  for (int m = 0; m < kMaterialCount; ++m) {
    for (int k = 0; k < kKeyHeightCount; ++k) LoadTileImage(record.tileIds[kMaterialCount * k + m]);
  }
  LoadSkyImage(record.skyId);
  LoadTileImage(record.waterTileId);
  BuildWaterTexture(record.waterTileId);
  BuildHeights(record);
  BuildColours(record);
  ReleaseTileImages();
  BuildMinimap();
}

PlacementResult BuildTerrainFromRecord(const MapRecord& record, int32_t mapNumber) {
  BuildLandscape(record);
  // The setting is an index from 0, so 0 asks for size 1.
  SetUpTeams(mapNumber, GameSettings.teamSizeIndex + 1);
  return PlaceSoldiers();
}

int BuildTerrain(int32_t mapNumber) {
  MapRecord record;
  if (!LoadMapRecord(mapNumber, &record)) return 0;
  // The placement result is dropped: 1 tells only that the record was read.
  BuildTerrainFromRecord(record, mapNumber);
  return 1;
}
