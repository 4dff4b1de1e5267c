// Turns one map record into the battle's landscape and starting places. The
// same record always gives the same landscape; only the places are random.
#pragma once

#include <cstdint>

#include "terrain/map_record.h"
#include "terrain/soldier_placement.h"

// Tiles, sky, water texture, heights, colours and minimap from the record;
// the tiles are released again at the end. Needs the reserved buffers and
// the archives the pictures come from.
void BuildLandscape(const MapRecord& record);
// BuildLandscape, then teams of the settings' size set up and placed.
PlacementResult BuildTerrainFromRecord(const MapRecord& record, int32_t mapNumber);
// Map `mapNumber` of the library (MapLibraryIndex filled). 0 when its record
// cannot be read: then nothing is built and nothing changes.
int BuildTerrain(int32_t mapNumber);
