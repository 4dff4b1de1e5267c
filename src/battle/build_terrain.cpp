/*
 * Builds a battlefield in a fixed order: landscape, then teams, then their places on it.
 */
#include "battle/build_terrain.h"

#include "battle/team_setup.h"
#include "core/settings.h"
#include "terrain/build_landscape.h"

PlacementResult BuildTerrainFromRecord(const MapRecord& record, int32_t mapNumber, uint16_t* panel) {
  BuildLandscape(record, panel);
  // The setting counts from 0, so index 0 means one soldier a side.
  SetUpTeams(mapNumber, GameSettings.teamSizeIndex + 1);
  return PlaceSoldiers();
}

int BuildTerrain(int32_t mapNumber, uint16_t* panel) {
  MapRecord record;
  if (!LoadMapRecord(mapNumber, &record)) return 0;
  BuildTerrainFromRecord(record, mapNumber, panel);
  return 1;
}
