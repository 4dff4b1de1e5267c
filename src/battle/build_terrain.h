// A new battle's field: the landscape of a map, and the teams of the
// settings' size set up and placed on it. Only the places are random.
#pragma once

#include <cstdint>

#include "battle/soldier_placement.h"
#include "terrain/map_record.h"

// BuildLandscape (its minimap into `panel`), then teams of the settings'
// size set up and placed.
PlacementResult BuildTerrainFromRecord(const MapRecord& record, int32_t mapNumber, uint16_t* panel);
// Map `mapNumber` of the library (MapLibraryIndex filled). 0 when its record
// cannot be read: then nothing is built and nothing changes.
int BuildTerrain(int32_t mapNumber, uint16_t* panel);
