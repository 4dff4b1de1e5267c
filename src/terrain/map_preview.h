// A map's thumbnail for the map selection: its built landscape seen from
// above, one pixel for each coarse cell.
#pragma once

#include <cstdint>

#include "terrain/map_record.h"

// Fills `preview` (64 x 64, index x + 64 * y) from the HeightMap, ColourMap
// and WaterTexture as they stand after BuildLandscape: each pixel the mean
// of the 8 x 8 cells it stands for, the sea showing the water texture as the
// minimap does, and never the map selection's key colour 0x001F.
void DrawMapPreview(uint16_t preview[kRecordCells]);
