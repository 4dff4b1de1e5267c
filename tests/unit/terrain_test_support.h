// Helpers shared by the terrain and battle tests: the game's buffers, tiles
// and map libraries made on the spot.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "picture.h"
#include "resources/archive.h"
#include "shell/buffers.h"
#include "temp_folder.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"

// Reserves the game's buffers for the test and gives them back after it.
class GameBuffersTest : public ::testing::Test {
 protected:
  void SetUp() override { ReserveBuffers(); }
  void TearDown() override {
    ReleaseTileImages();
    ReleaseBuffers();
    ResetArchives();
  }
};

// Puts a tile of one colour straight into slot n, as LoadTileImage would.
inline void FillTileSlot(int n, uint16_t colour) {
  if (!TileImages[n]) TileImages[n] = static_cast<uint16_t*>(std::malloc(kTilePixels * sizeof(uint16_t)));
  for (int i = 0; i < kTilePixels; ++i) TileImages[n][i] = colour;
}

// The stored bytes of a record.
inline std::vector<uint8_t> StoredRecord(const MapRecord& record) {
  std::vector<uint8_t> bytes(kMapRecordBytes);
  EncodeMapRecord(record, bytes.data());
  return bytes;
}

// A record with every field 0 but the sky, which tells records apart.
inline MapRecord MarkedRecord(uint16_t sky) {
  MapRecord record = {};
  record.skyId = sky;
  return record;
}

inline std::vector<uint8_t> Concatenated(const std::vector<MapRecord>& records) {
  std::vector<uint8_t> bytes;
  for (const MapRecord& r : records) {
    std::vector<uint8_t> one = StoredRecord(r);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

// A TGA picture of one colour the quantiser keeps exactly (RGB565 `colour`).
inline std::vector<uint8_t> PlainTga(int w, int h, uint16_t colour) {
  IndexedPicture picture;
  picture.width = w;
  picture.height = h;
  picture.palette = {colour};
  picture.indices.assign(static_cast<size_t>(w) * h, 0);
  return EncodeTga(picture);
}

// Writes the entries as an archive in `folder` and opens it in slot 3.
inline void OpenTestArchive(const TempFolder& folder, std::vector<ArchiveEntryData> entries) {
  std::string index = folder.File("dravlen3.idx"), data = folder.File("dravlen3.dat");
  ASSERT_EQ(WriteArchive(index.c_str(), data.c_str(), std::move(entries)), 1);
  ResetArchives();
  OpenArchive(index.c_str(), data.c_str(), 3);
  ASSERT_NE(ArchiveSlots[3].indexFile, nullptr);
}
