// A map record made from a seed rather than read from the library: islands,
// rolling hills, a land cut by a valley, or a shore, in one of the themes the
// library's maps use. The same seed gives the same record on every platform
// (whole-number arithmetic only); the game's own random generator is never
// drawn from here.
#pragma once

#include <cstdint>

#include "terrain/map_record.h"

// The kinds of landscape a seed may give.
enum class RandomMapKind : int32_t { Islands = 0, Hills = 1, Valley = 2, Shore = 3 };

// Heights, materials, tile numbers, sky and water of the seed's map; the
// preview is left cleared. Every record it makes holds wide flat shelves
// above the beach, enough for a full battle's soldiers to be placed.
void ShapeRandomMap(uint32_t seed, MapRecord* record);
// The kind of landscape ShapeRandomMap makes from `seed`.
RandomMapKind RandomMapKindOf(uint32_t seed);
// The record's preview, the map selection's thumbnail: its landscape built
// (BuildLandscape) and seen from above at 64 x 64, the sea showing the water
// texture, no pixel the key colour. Rewrites the landscape buffers and the
// sky; needs the reserved buffers and the archives the tiles come from.
void MakeRecordPreview(MapRecord* record);
// ShapeRandomMap, then MakeRecordPreview: a complete record.
void MakeRandomMapRecord(uint32_t seed, MapRecord* record);
