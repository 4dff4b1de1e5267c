// The map library: up to ten archive entries "maplib1.dat" ... "maplib10.dat",
// each a plain run of 16438-byte map records. Maps are numbered from 0 over
// the entries in the order of their numbers.
//
// A record holds a 64 x 64 coarse landscape (one coarse cell stands for 8 x 8
// map cells), the material of each coarse cell, a thumbnail for the map
// selection, and which tile, sky and water pictures the landscape is made of.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kRecordSize = 64;                          // coarse cells on each side
constexpr int kRecordCells = kRecordSize * kRecordSize;  // 4096
constexpr int kMaterialCount = 5;
constexpr int kKeyHeightCount = 5;  // tiles at heights 0, 64, 128, 192, 256
constexpr int kTileIdCount = kMaterialCount * kKeyHeightCount;
constexpr uint32_t kMapRecordBytes = 16438;
constexpr int kLibraryEntryCount = 10;

// A record as the game uses it: decoded, values in the host's order.
struct MapRecord {
  uint8_t heights[kRecordCells];     // index x + 64 * y
  uint8_t materials[kRecordCells];   // 0 ... 4; anything above counts as 0
  uint16_t preview[kRecordCells];    // RGB565 thumbnail, index x + 64 * y
  uint16_t tileIds[kTileIdCount];    // entry 5 * k + m: material m at height 64 * k; 0 no tile
  uint16_t skyId;                    // "sky%d.tga"
  uint16_t waterTileId;              // the tile the sea texture is made from
};
static_assert(sizeof(MapRecord) == kMapRecordBytes, "a record is 16438 bytes");
static_assert(offsetof(MapRecord, heights) == 0);
static_assert(offsetof(MapRecord, materials) == 4096);
static_assert(offsetof(MapRecord, preview) == 8192);
static_assert(offsetof(MapRecord, tileIds) == 16384);
static_assert(offsetof(MapRecord, skyId) == 16434);
static_assert(offsetof(MapRecord, waterTileId) == 16436);

// The stored form (little-endian): height byte j is kept as (height + j) mod
// 256 and preview word j as (colour + j) mod 65536; the rest is plain.
void EncodeMapRecord(const MapRecord& record, uint8_t stored[kMapRecordBytes]);
void DecodeMapRecord(const uint8_t stored[kMapRecordBytes], MapRecord* record);

// Entry 0 is 0; entry k is the number of maps in library entries 1 ... k.
extern int32_t MapLibraryIndex[kLibraryEntryCount + 1];

// Measures every library entry (a missing one holds no maps), fills
// MapLibraryIndex and returns the total.
int32_t CountLibraryMaps();
// Reads and decodes map `mapNumber` (MapLibraryIndex must be filled). 1 on
// success; 0 for a map past the total, a missing entry or a failed read.
int LoadMapRecord(int32_t mapNumber, MapRecord* record);
