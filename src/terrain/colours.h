// The landscape's colours: tiles blended by height and by the record's
// material map, shaded by cast shadows, then softened.
#pragma once

#include "terrain/map_record.h"

// Fills ColourMap from the finished HeightMap and the tiles in TileImages.
// A material is a ramp of five tiles (heights 0, 64, 128, 192, 256); one
// that lacks any of them contributes black. Materials blend across coarse
// cells with weights 8 - f and f + 1, clipped to each channel's range.
void BlendColours(const MapRecord& record);
// Halves the colour of every 2 x 2 block that a neighbour toward the light
// (3 cells along x, 2 along y per step, rising 8 per step, wrapping around
// the map) stands above.
void CastShadows();
// One in-place pass of the 2 x 2 box filter over ColourMap; indices wrap, so
// the last row blends with the already softened first row.
void SmoothColours();
// BlendColours, CastShadows, then SmoothColours three times.
void BuildColours(const MapRecord& record);
