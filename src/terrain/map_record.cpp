/*
 * Converts map records between their stored and decoded forms and finds a numbered map among the
 * library entries. CountLibraryMaps has to run first, because LoadMapRecord searches the running
 * totals it leaves in MapLibraryIndex. The chosen slice is read into a local buffer and decoded
 * from there, so a failed read leaves the caller's record untouched.
 */
#include "terrain/map_record.h"

#include <cstdio>
#include <cstring>

#include "resources/archive.h"

int32_t MapLibraryIndex[kLibraryEntryCount + 1];

namespace {
constexpr uint32_t kMaterialsOffset = 4096;
constexpr uint32_t kPreviewOffset = 8192;
constexpr uint32_t kTileIdsOffset = 16384;
constexpr uint32_t kSkyIdOffset = 16434;
constexpr uint32_t kWaterTileIdOffset = 16436;

uint16_t Get16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

void Put16(uint8_t* bytes, uint16_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

void LibraryEntryName(int entry, char name[16]) { std::snprintf(name, 16, "maplib%d.dat", entry); }
}  // namespace

void EncodeMapRecord(const MapRecord& record, uint8_t stored[kMapRecordBytes]) {
  for (int j = 0; j < kRecordCells; ++j) {
    // The cast keeps the low byte: height 10 at j = 300 is stored as 310 - 256 = 54, and decoding
    // 54 - 300 = -246 gives 10 again.
    stored[j] = static_cast<uint8_t>(record.heights[j] + j);
    Put16(stored + kPreviewOffset + 2 * j, static_cast<uint16_t>(record.preview[j] + j));
  }
  std::memcpy(stored + kMaterialsOffset, record.materials, kRecordCells);
  for (int i = 0; i < kTileIdCount; ++i) Put16(stored + kTileIdsOffset + 2 * i, record.tileIds[i]);
  Put16(stored + kSkyIdOffset, record.skyId);
  Put16(stored + kWaterTileIdOffset, record.waterTileId);
}

void DecodeMapRecord(const uint8_t stored[kMapRecordBytes], MapRecord* record) {
  for (int j = 0; j < kRecordCells; ++j) {
    record->heights[j] = static_cast<uint8_t>(stored[j] - j);
    record->preview[j] = static_cast<uint16_t>(Get16(stored + kPreviewOffset + 2 * j) - j);
  }
  std::memcpy(record->materials, stored + kMaterialsOffset, kRecordCells);
  for (int i = 0; i < kTileIdCount; ++i) record->tileIds[i] = Get16(stored + kTileIdsOffset + 2 * i);
  record->skyId = Get16(stored + kSkyIdOffset);
  record->waterTileId = Get16(stored + kWaterTileIdOffset);
}

int32_t CountLibraryMaps() {
  int32_t total = 0;
  MapLibraryIndex[0] = 0;
  for (int k = 1; k <= kLibraryEntryCount; ++k) {
    char name[16];
    LibraryEntryName(k, name);
    // The division rounds down, so an incomplete record at the end of an entry is not counted.
    total += static_cast<int32_t>(EntrySize(name) / kMapRecordBytes);
    MapLibraryIndex[k] = total;
  }
  return total;
}

int LoadMapRecord(int32_t mapNumber, MapRecord* record) {
  if (mapNumber < 0) return 0;
  // Finds the first entry whose running total exceeds the map number, which steps over empty
  // entries. With 3, 0 and 5 maps the totals are 0, 3, 3, 8; map 3 stops at k = 3 and is that
  // entry's record 0.
  int k = 0;
  while (k <= kLibraryEntryCount && MapLibraryIndex[k] <= mapNumber) ++k;
  if (k == 0 || k > kLibraryEntryCount) return 0;
  char name[16];
  LibraryEntryName(k, name);
  uint32_t offset = static_cast<uint32_t>(mapNumber - MapLibraryIndex[k - 1]) * kMapRecordBytes;
  // An entry whose stream ends early leaves the tail of the record as zeros.
  uint8_t stored[kMapRecordBytes] = {};
  if (LoadEntrySlice(name, stored, offset, kMapRecordBytes) != 1) return 0;
  DecodeMapRecord(stored, record);
  return 1;
}
