/*
 * Checks how pictures, masks and sprite sets come out of an archive. Most tests build the entry
 * bytes in memory, have Open write them to a temporary archive and attach it to slot 1, then call
 * a loader by entry name and compare the destination with what it held before. Destinations are
 * filled with marker values first, so a partial or stray write shows. The sprite sets are globals
 * that borrow their pixel buffers from the fixture, and the frame checks at the end work on plain
 * structs without an archive.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "resources/archive.h"
#include "resources/image.h"
#include "temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Blue comes first, as in the bytes of a map entry, so {255, 0, 0} is pure blue and {0, 0, 255}
// pure red.
struct Bgr {
  uint8_t b, g, r;
};

// A colour-mapped picture entry: header, map, index bytes (bottom row first).
Bytes Picture(const std::vector<Bgr>& map, const Bytes& storedIndices) {
  // The header's width and height stay zero, so the size of the picture can come only from the
  // arguments given to LoadImage.
  Bytes file(18, 0);
  file[2] = 1;  // colour-mapped
  for (int i = 0; i < 256; ++i) {
    // The map is always filled up to 256 entries, which puts the first index byte at 18 + 768 =
    // 786 however few colours a test names.
    Bgr c = i < static_cast<int>(map.size()) ? map[i] : Bgr{0x55, 0x55, 0x55};
    file.insert(file.end(), {c.b, c.g, c.r});
  }
  file.insert(file.end(), storedIndices.begin(), storedIndices.end());
  return file;
}

// Colour-map entry i as the RGB565 value i (blue field only).
std::vector<Bgr> BlueRamp() {
  std::vector<Bgr> map;
  // RGB565 keeps the upper five bits of blue, so 8 * i comes back as i: entry 5 stores 40, and 40
  // >> 3 is 5.
  for (int i = 0; i < 32; ++i) map.push_back({static_cast<uint8_t>(8 * i), 0, 0});
  return map;
}

Bytes Le32(const std::vector<int32_t>& values) {
  Bytes bytes(values.size() * 4);
  for (size_t i = 0; i < values.size(); ++i) {
    // Going through unsigned gives negative values their two's complement bytes, lowest first on
    // any host: -7 becomes F9 FF FF FF.
    uint32_t v = static_cast<uint32_t>(values[i]);
    for (int k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<uint8_t>(v >> (8 * k));
  }
  return bytes;
}

class ImageArchive : public ::testing::Test {
 protected:
  // The archive slots are global. They are reset here, before the temporary folder holding their
  // files is destroyed.
  void TearDown() override { ResetArchives(); }
  // A failed ASSERT leaves only this helper, not the calling test, which then goes on and fails at
  // its own checks.
  void Open(std::vector<ArchiveEntryData> entries) {
    std::string index = folder.File("test.idx");
    std::string data = folder.File("test.dat");
    ASSERT_EQ(WriteArchive(index.c_str(), data.c_str(), std::move(entries)), 1);
    OpenArchive(index.c_str(), data.c_str(), 1);
    ASSERT_NE(ArchiveSlots[1].indexFile, nullptr);
  }
  TempFolder folder;
};

TEST_F(ImageArchive, ColourMapEntriesBecomeRgb565) {
  struct Case {
    Bgr entry;
    uint16_t expected;
  };
  // The last row works out as red 0x2A >> 3 = 5, green 0x13 >> 2 = 4 and blue 0x0F >> 3 = 1, which
  // pack to 0x2800 + 0x80 + 1 = 0x2881.
  const Case cases[] = {
      {{255, 255, 255}, 0xFFFF},
      {{0, 0, 255}, 0xF800},
      {{255, 0, 0}, 0x001F},
      {{0x0F, 0x13, 0x2A}, 0x2881},  // low bits of each field dropped
  };
  for (const Case& c : cases) {
    std::vector<Bgr> map(8, Bgr{0, 0, 0});
    // The other entries are black, so a loader that ignored the index and took entry 0 would be
    // caught by every case.
    map[7] = c.entry;
    Open({{"one.tga", Picture(map, {7})}});
    uint16_t pixel = 0x1234;
    ASSERT_EQ(LoadImage("one.tga", 1, 1, &pixel), 1);
    EXPECT_EQ(pixel, c.expected);
    ResetArchives();
  }
}

TEST_F(ImageArchive, FirstStoredRowBecomesTheBottomRow) {
  Open({{"rows.tga", Picture(BlueRamp(), {0, 1, 2, 3, 4, 5})}});
  std::vector<uint16_t> pixels(6);
  ASSERT_EQ(LoadImage("rows.tga", 2, 3, pixels.data()), 1);
  // The stored rows are {0, 1}, {2, 3} and {4, 5}. Their order is reversed, but the pixels within
  // each row keep theirs.
  EXPECT_EQ(pixels, (std::vector<uint16_t>{4, 5, 2, 3, 0, 1}));
}

TEST_F(ImageArchive, DamagedEntriesLoadOnlyWholePictures) {
  struct Case {
    const char* what;
    int w, h;
    int storedPixels;  // index bytes in the entry
    int extra;         // bytes after them
    int loaded;
  };
  const Case cases[] = {
      {"exact", 3, 2, 6, 0, 1},
      {"with footer", 3, 2, 6, 2, 1},
      {"longer than its picture", 3, 2, 6, 300, 1},
      {"one pixel short", 3, 2, 5, 0, 0},
      {"colour map only", 3, 2, 0, 0, 0},
      {"no width", 0, 2, 6, 0, 0},
      {"negative height", 3, -1, 6, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes indices;
    for (int i = 0; i < c.storedPixels; ++i) indices.push_back(static_cast<uint8_t>(i));
    // The surplus bytes would appear as colour 31 if the loader read past the picture.
    indices.insert(indices.end(), c.extra, 31);
    Open({{"pic.tga", Picture(BlueRamp(), indices)}});
    // Two pixels more than the 3 by 2 picture needs: they must keep their marker even after a
    // successful load.
    std::vector<uint16_t> pixels(8, 0xABCD);
    ASSERT_EQ(LoadImage("pic.tga", c.w, c.h, pixels.data()), c.loaded);
    std::vector<uint16_t> expected(8, 0xABCD);
    if (c.loaded) std::copy_n(std::vector<uint16_t>{3, 4, 5, 0, 1, 2}.begin(), 6, expected.begin());
    EXPECT_EQ(pixels, expected);
    ResetArchives();
  }
}

TEST_F(ImageArchive, MissingPictureLeavesTheDestination) {
  Open({{"other.tga", Picture(BlueRamp(), {1})}});
  uint16_t pixel = 0xABCD;
  EXPECT_EQ(LoadImage("missing.tga", 1, 1, &pixel), 0);
  EXPECT_EQ(pixel, 0xABCD);
}

TEST_F(ImageArchive, MasksAreCopiedUpToTheirCapacity) {
  Open({{"ws1hole.raw", {1, 2, 3, 4, 5, 6}}});
  uint8_t mask[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  EXPECT_EQ(LoadMask("ws1hole.raw", mask, 4), 1);
  EXPECT_EQ(Bytes(mask, mask + 8), (Bytes{1, 2, 3, 4, 9, 9, 9, 9}));
  // With no such entry in the archive the result is still 1 and the mask stays untouched.
  // LoadImage differs: it answers 0 for an absent picture.
  EXPECT_EQ(LoadMask("ws2hole.raw", mask, 8), 1);
  EXPECT_EQ(Bytes(mask, mask + 8), (Bytes{1, 2, 3, 4, 9, 9, 9, 9}));
}

class SpriteSets : public ImageArchive {
 protected:
  void SetUp() override {
    for (SpriteSet* set : {&RedSprites, &BlueSprites}) {
      *set = SpriteSet{};
      // The sets only point at these vectors, and the different fill values tell which buffer was
      // written.
      set->pixels = (set == &RedSprites ? red : blue).data();
    }
  }
  void TearDown() override {
    // Clearing the sets drops their pointers before the fixture's vectors are freed, so no later
    // test can reach them.
    RedSprites = SpriteSet{};
    BlueSprites = SpriteSet{};
    ImageArchive::TearDown();
  }
  // k records whose fields are 100 * record + field.
  static std::vector<int32_t> Records(int k) {
    std::vector<int32_t> values = {-7};  // the ignored header
    for (int r = 0; r < k; ++r) {
      // Every field is unique, so a swapped field or a shifted record shows: record 2 holds 200 to
      // 204.
      for (int f = 0; f < 5; ++f) values.push_back(100 * r + f);
    }
    return values;
  }
  std::vector<uint16_t> red = std::vector<uint16_t>(kSpritePixelCapacity, 0xAAAA);
  std::vector<uint16_t> blue = std::vector<uint16_t>(kSpritePixelCapacity, 0xBBBB);
};

TEST_F(SpriteSets, IndexYieldsItsWholeRecordsUpToTheTable) {
  struct Case {
    int records;
    uint32_t kept;
  };
  // The table holds 83 frames: 83 records fill it exactly, and of 90 the last seven are dropped.
  const Case cases[] = {{0, 0}, {1, 1}, {3, 3}, {83, 83}, {90, 83}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    Bytes index = Le32(Records(c.records));
    index.insert(index.end(), {1, 2, 3});  // a record cut short counts for nothing
    Open({{"spritered.idx", index}});
    LoadSpriteSets();
    ASSERT_EQ(RedSprites.frameCount, c.kept);
    for (uint32_t r = 0; r < c.kept; ++r) {
      const SoldierFrame& f = RedSprites.frames[r];
      ASSERT_EQ(std::vector<int32_t>({f.pixelOffset, f.width, f.height, f.anchor, f.spare}),
                std::vector<int32_t>({int32_t(100 * r), int32_t(100 * r + 1), int32_t(100 * r + 2),
                                      int32_t(100 * r + 3), int32_t(100 * r + 4)}));
    }
    ResetArchives();
  }
}

TEST_F(SpriteSets, PixelsLoadLittleEndianUpToTheBuffer) {
  // Ten bytes more than the buffer takes, so the red load must stop at its capacity.
  Bytes raw(kSpritePixelBytes + 10, 0);
  raw[0] = 0x34;
  raw[1] = 0x12;
  raw[kSpritePixelBytes - 1] = 0x80;
  // Seven bytes make three whole pixels for blue; the odd last byte is ignored.
  Open({{"spriteblue.raw", Bytes(raw.begin(), raw.begin() + 7)}, {"spritered.raw", raw}});
  LoadSpriteSets();
  EXPECT_EQ(RedSprites.pixelCount, kSpritePixelCapacity);
  EXPECT_EQ(red[0], 0x1234);
  EXPECT_EQ(red[kSpritePixelCapacity - 1], 0x8000);
  EXPECT_EQ(BlueSprites.pixelCount, 3u);
  EXPECT_EQ(blue[4], 0xBBBB);
}

TEST_F(SpriteSets, MissingEntriesLeaveTheSetAsItWas) {
  Open({{"spritered.idx", Le32(Records(2))}, {"spritered.raw", Bytes(40, 0)}});
  LoadSpriteSets();
  // The second archive has only a blue index. Red must keep its two frames and 20 pixels, and blue
  // gains a frame without pixels.
  Open({{"spriteblue.idx", Le32(Records(1))}});
  LoadSpriteSets();
  EXPECT_EQ(RedSprites.frameCount, 2u);
  EXPECT_EQ(RedSprites.pixelCount, 20u);
  EXPECT_EQ(RedSprites.frames[1].pixelOffset, 100);
  EXPECT_EQ(BlueSprites.frameCount, 1u);
  EXPECT_EQ(BlueSprites.pixelCount, 0u);
  EXPECT_EQ(blue[0], 0xBBBB);
}

TEST(SpriteFrames, OnlyFramesInsideTheLoadedPixelsAreDrawable) {
  struct Case {
    SoldierFrame frame;
    int drawable;
  };
  const uint32_t loaded = 600;
  // A frame fits if offset + width * height is at most 600. Both factors must be positive, since
  // -20 * -30 is also 600, and the product needs more than 32 bits, since 65536 * 65536 would wrap
  // to 0.
  const Case cases[] = {
      {{0, 20, 30, 0, 0}, 1},
      {{0, 1, 1, 0, 0}, 1},
      {{570, 1, 30, 0, 0}, 1},   // ends on the last loaded pixel
      {{571, 1, 30, 0, 0}, 0},   // one past it
      {{600, 1, 1, 0, 0}, 0},
      {{-1, 1, 1, 0, 0}, 0},
      {{0, 0, 30, 0, 0}, 0},     // no pixels to draw
      {{0, 20, 0, 0, 0}, 0},
      {{0, -20, -30, 0, 0}, 0},
      {{0, 65536, 65536, 0, 0}, 0},
      {{2147483647, 2147483647, 2147483647, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FrameInsidePixels(c.frame, loaded), c.drawable)
        << c.frame.pixelOffset << " " << c.frame.width << "x" << c.frame.height;
  }
}

TEST(SpriteFrames, OnlyLoadedRecordsAreDrawable) {
  SpriteSet set{};
  set.pixelCount = 100;
  set.frameCount = 2;
  set.frames[0] = {0, 10, 10, 0, 0};
  set.frames[1] = {50, 10, 10, 0, 0};
  set.frames[2] = {0, 1, 1, 0, 0};  // beyond the loaded records
  // Record 0 ends exactly at pixel 100, record 1 would end at 150, record 2 fits the pixels but is
  // not loaded, and -1 is no record.
  const int expected[] = {1, 0, 0, 0};
  const int records[] = {0, 1, 2, -1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(SpriteFrameDrawable(set, records[i]), expected[i]) << records[i];
  set.frameCount = 0;
  EXPECT_EQ(SpriteFrameDrawable(set, 0), 0);
}

}  // namespace
