// The landscape's heights, made from a record's 64 x 64 coarse heights.
#pragma once

#include "terrain/map_record.h"

// Fills HeightMap by blending the four coarse heights around each cell with
// weights 7 - f and f (out of 8): the land comes out at most 49/64 of the
// record's heights and falls toward the sea beyond the last coarse row and
// column.
void InterpolateHeights(const MapRecord& record);
// One in-place pass of the 2 x 2 box filter; neighbours past the map's last
// row or column count as 0.
void SmoothHeights();
// InterpolateHeights, then SmoothHeights three times.
void BuildHeights(const MapRecord& record);
