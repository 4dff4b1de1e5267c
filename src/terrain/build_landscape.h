// Turns one map record into the battle's landscape. The same record always
// gives the same landscape.
#pragma once

#include <cstdint>

#include "terrain/map_record.h"

// Tiles, sky, water texture, heights, colours and the minimap (into `panel`,
// see BuildMinimap) from the record; the tiles are released again at the
// end. Needs the reserved buffers and the archives the pictures come from.
void BuildLandscape(const MapRecord& record, uint16_t* panel);
