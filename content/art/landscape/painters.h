// The landscape's painters (tiles.cpp, skies.cpp), by
// the row and column of the tile numbering in landscape.cpp.
#pragma once

#include "picture.h"

// Material `material`'s tile for key height `key` (0 ... 4: 0, 64 ... 256),
// 128 x 128 and seamless, stored darker to make up for the map's corner weights.
Picture DrawRampTile(int material, int key);
// Material `material`'s water `water` (0 or 1, where it has two), 128 x 128
// and seamless, as the sea shows it.
Picture DrawWaterTile(int material, int water);
// Sky `sky` (0 ... 8): a 256 x 128 panorama, seamless left to right, the
// horizon on its bottom row.
Picture DrawSkyPicture(int sky);
