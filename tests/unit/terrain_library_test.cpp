/*
 * Checks how maps are counted across the library's numbered entries, how a map number finds its
 * record, and how the stored bytes are decoded. CountLibraryMaps turns entry sizes into the
 * running totals of MapLibraryIndex, and LoadMapRecord then fetches and decodes one record. The
 * MapRecordCoding tests need no archive and call DecodeMapRecord on bytes in memory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "terrain/map_record.h"
#include "terrain_test_support.h"

namespace {

class MapLibrary : public ::testing::Test {
 protected:
  // Open archives are global, so they are dropped here, before the fixture's folder goes away.
  void TearDown() override { ResetArchives(); }
  TempFolder folder;
};

// Consecutive marks show which entry a loaded record came from and its position there.
std::vector<MapRecord> Marked(uint16_t first, int count) {
  std::vector<MapRecord> records;
  for (int i = 0; i < count; ++i) records.push_back(MarkedRecord(static_cast<uint16_t>(first + i)));
  return records;
}

TEST_F(MapLibrary, EntriesOfThreeAndFiveMaps) {
  OpenTestArchive(folder, {{"maplib1.dat", Concatenated(Marked(100, 3))}, {"maplib2.dat", Concatenated(Marked(200, 5))}});
  EXPECT_EQ(CountLibraryMaps(), 8);
  // Element k is the number of maps in entries 1 to k, so map m lies in the first entry whose
  // total exceeds m. Missing entries repeat the total before them.
  const int32_t expected[kLibraryEntryCount + 1] = {0, 3, 8, 8, 8, 8, 8, 8, 8, 8, 8};
  for (int k = 0; k <= kLibraryEntryCount; ++k) EXPECT_EQ(MapLibraryIndex[k], expected[k]) << k;

  struct Case {
    int32_t map;
    uint16_t sky;  // the record's mark: entry 1 counts from 100, entry 2 from 200
  };
  // The first and last map of both entries: map 3 is where entry 2 begins, at position 3 - 3 = 0.
  for (const Case& c : {Case{0, 100}, Case{2, 102}, Case{3, 200}, Case{7, 204}}) {
    MapRecord record;
    ASSERT_EQ(LoadMapRecord(c.map, &record), 1) << c.map;
    EXPECT_EQ(record.skyId, c.sky) << c.map;
  }
  MapRecord record;
  EXPECT_EQ(LoadMapRecord(8, &record), 0);
  EXPECT_EQ(LoadMapRecord(-1, &record), 0);
  // A number this large would overflow 32 bits if multiplied by the record size before being
  // checked.
  EXPECT_EQ(LoadMapRecord(0x7FFFFFFF, &record), 0);
}

TEST_F(MapLibrary, EntrySizeCountsWholeRecordsOnly) {
  std::vector<uint8_t> short1 = StoredRecord(MarkedRecord(1));
  short1.pop_back();  // 16437 bytes: no map
  std::vector<uint8_t> two = Concatenated(Marked(300, 2));
  // Two records of 16438 bytes and 100 more make 32976, which still divides to 2.
  two.resize(two.size() + 100, 0xAB);  // a remainder is ignored
  OpenTestArchive(folder, {{"maplib1.dat", short1}, {"maplib3.dat", two}, {"maplib10.dat", Concatenated(Marked(400, 1))}});
  EXPECT_EQ(CountLibraryMaps(), 3);
  const int32_t expected[kLibraryEntryCount + 1] = {0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 3};
  for (int k = 0; k <= kLibraryEntryCount; ++k) EXPECT_EQ(MapLibraryIndex[k], expected[k]) << k;
  MapRecord record;
  ASSERT_EQ(LoadMapRecord(1, &record), 1);
  EXPECT_EQ(record.skyId, 301);
  // Map 2 has to skip six absent entries to reach entry 10.
  ASSERT_EQ(LoadMapRecord(2, &record), 1);
  EXPECT_EQ(record.skyId, 400);
}

TEST_F(MapLibrary, NoArchiveNoMaps) {
  // Starts with nothing open, whatever ran before.
  ResetArchives();
  EXPECT_EQ(CountLibraryMaps(), 0);
  MapRecord record;
  EXPECT_EQ(LoadMapRecord(0, &record), 0);
}

TEST(MapRecordCoding, StoredHeightsEqualToTheirIndexAreAllSea) {
  std::vector<uint8_t> stored(kMapRecordBytes, 0);
  // Heights are stored with their index added, modulo 256: cell 300 holds 44, and 44 - 300 is 0 in
  // a byte.
  for (int j = 0; j < kRecordCells; ++j) stored[j] = static_cast<uint8_t>(j % 256);
  MapRecord record;
  DecodeMapRecord(stored.data(), &record);
  for (int j = 0; j < kRecordCells; ++j) ASSERT_EQ(record.heights[j], 0) << j;
}

TEST(MapRecordCoding, PreviewWordsDecodeModulo65536) {
  std::vector<uint8_t> stored(kMapRecordBytes, 0);
  MapRecord record;
  DecodeMapRecord(stored.data(), &record);
  EXPECT_EQ(record.preview[0], 0x0000);
  // A stored zero decodes to minus its index: -5 is 0xFFFB in a word, and 251 in the byte-sized
  // heights below.
  EXPECT_EQ(record.preview[5], 0xFFFB);
  EXPECT_EQ(record.preview[4095], 0xF001);
  EXPECT_EQ(record.heights[5], 251);
}

TEST(MapRecordCoding, FieldsLieWhereTheFileKeepsThem) {
  MapRecord record = {};
  record.heights[3] = 10;
  record.materials[7] = 4;
  record.preview[2] = 0x1234;
  record.tileIds[0] = 0x0102;
  // The last of 25 tile numbers, stored 48 bytes into their block; sky and water follow and end
  // the record at 16438 bytes.
  record.tileIds[24] = 98;
  record.skyId = 0x0A0B;
  record.waterTileId = 0x0C0D;
  std::vector<uint8_t> stored = StoredRecord(record);
  EXPECT_EQ(stored[3], 13);                 // height + index
  EXPECT_EQ(stored[4096 + 7], 4);           // materials plain
  EXPECT_EQ(stored[8192 + 4], 0x36);        // preview word 2: 0x1236, low byte first
  EXPECT_EQ(stored[8192 + 5], 0x12);
  EXPECT_EQ(stored[16384], 0x02);
  EXPECT_EQ(stored[16385], 0x01);
  EXPECT_EQ(stored[16384 + 48], 98);
  EXPECT_EQ(stored[16434], 0x0B);
  EXPECT_EQ(stored[16435], 0x0A);
  EXPECT_EQ(stored[16436], 0x0D);
  EXPECT_EQ(stored[16437], 0x0C);

  MapRecord back;
  DecodeMapRecord(stored.data(), &back);
  // Comparing the whole record also covers the fields not picked out above.
  EXPECT_EQ(std::memcmp(&back, &record, sizeof record), 0);
}

TEST_F(MapLibrary, LoadUndoesTheCoding) {
  MapRecord record = {};
  for (int j = 0; j < kRecordCells; ++j) {
    record.heights[j] = static_cast<uint8_t>(j * 7);
    // Passes 0xFFFF from j = 316 on, so the coding is undone across the wrap as well.
    record.preview[j] = static_cast<uint16_t>(j * 13 + 0xF000);
    record.materials[j] = static_cast<uint8_t>(j % 5);
  }
  record.tileIds[5] = 3;
  record.skyId = 2;
  record.waterTileId = 9;
  OpenTestArchive(folder, {{"maplib1.dat", StoredRecord(record)}});
  ASSERT_EQ(CountLibraryMaps(), 1);
  MapRecord loaded;
  ASSERT_EQ(LoadMapRecord(0, &loaded), 1);
  EXPECT_EQ(std::memcmp(&loaded, &record, sizeof record), 0);
}

}  // namespace
