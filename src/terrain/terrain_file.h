// The landscape as one block of bytes, laid out as a saved game's first three
// blocks: the height map, then the colour map and the water texture as
// little-endian RGB565. What the map tool's `build` and a script's `terrain`
// line write.
#pragma once

#include <cstdint>
#include <vector>

// The bytes of HeightMap, ColourMap and WaterTexture (which must be reserved).
std::vector<uint8_t> TerrainFileBytes();
