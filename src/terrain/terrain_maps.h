// Module terrain, above sound: maps, angle tables, map records, landscape
// synthesis and the minimap. It may use platform, core, resources and sound
// (synthesis keeps the music fed); pictures it makes for higher modules go
// into buffers they hand it.
//
// The battle's landscape: a 512 x 512 height map and its colours, and the
// units every battle part uses to talk about places on it.
#pragma once

#include <cstdint>

constexpr int kMapSize = 512;                      // cells on each side
constexpr int kMapCells = kMapSize * kMapSize;     // 262144
constexpr int32_t kWorldUnitsPerCell = 256;        // horizontal positions are 1/256 cell
constexpr int32_t kWorldLimit = kMapSize * kWorldUnitsPerCell - 1;  // 131071

// 512 x 512 bytes, index cellX + 512 * cellY; height 0 is the sea. Reserved
// at start-up, rewritten by synthesis and by a resumed game, dug by craters.
extern uint8_t* HeightMap;
// 512 x 512 RGB565 colours, same index as the height map.
extern uint16_t* ColourMap;

// 1 makes the 3D view's next RenderView cast again although the camera did
// not move. Kept beside the maps because whatever changes them (a crater)
// sets it; the battle also sets it when a tab or the detail changes.
extern int32_t viewDirty;

// 1 when a world position lies on the map (and so has a height).
inline int OnMap(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x <= kWorldLimit && y <= kWorldLimit; }
// The cell index of a world position on the map.
inline int CellIndex(int32_t x, int32_t y) { return (x >> 8) + (y >> 8) * kMapSize; }
