/*
 * Holds the shared map pointers, null until reserved, and viewDirty, initially set.
 */
#include "terrain/terrain_maps.h"

uint8_t* HeightMap = nullptr;
uint16_t* ColourMap = nullptr;
int32_t viewDirty = 1;
