/*
 * Turns drawn ARGB pictures into indexed ones with a palette of at most 256 RGB565 colours, writes
 * them as TGA bytes and generates registered content. The picture tests send a Picture through
 * QuantisePicture and back through DecodeIndexed, then compare pixels with the source. One RGB565
 * value, the key, marks transparency, so an opaque pixel must not come out as it. The last tests
 * run GenerateContent on a registry, whose results line up with the registered entries by index
 * and which returns 0 with a message when an entry fails.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "picture.h"
#include "registry.h"

namespace {
uint32_t Argb(int a, int r, int g, int b) {
  // Alpha is widened before the shift because 255 << 24 does not fit a signed int. Red at 255 <<
  // 16 still does.
  return (static_cast<uint32_t>(a) << 24) | (r << 16) | (g << 8) | static_cast<uint32_t>(b);
}

TEST(Quantiser, FewColoursAreKeptExactly) {
  Picture picture(3, 2);
  const uint32_t colours[6] = {Argb(255, 255, 0, 0), Argb(255, 0, 255, 0), Argb(255, 12, 34, 56),
                               Argb(255, 255, 255, 255), Argb(255, 0, 0, 0), Argb(255, 200, 100, 50)};
  for (int i = 0; i < 6; ++i) picture.argb[i] = colours[i];
  IndexedPicture out;
  std::string error;
  ASSERT_EQ(QuantisePicture(picture, PictureFormat{}, &out, &error), 1) << error;
  std::vector<uint16_t> pixels = DecodeIndexed(out);
  for (int i = 0; i < 6; ++i) {
    uint32_t c = colours[i];
    EXPECT_EQ(pixels[i], Rgb565(c >> 16 & 255, c >> 8 & 255, c & 255)) << i;
  }
}

TEST(Quantiser, TheKeyIsReservedForTransparentPixels) {
  struct Case {
    uint16_t key;
    uint32_t opaque;  // artwork that would come out as the key
  };
  const Case cases[] = {{0x001F, Argb(255, 0, 0, 255)}, {0xF800, Argb(255, 255, 0, 0)}, {0x0000, Argb(255, 0, 0, 0)}};
  for (const Case& c : cases) {
    Picture picture(64, 8);
    for (int x = 0; x < 64; ++x) {
      // About 512 distinct colours, twice what a palette holds, so the key has to hold its place
      // while colours are being merged.
      for (int y = 0; y < 8; ++y) picture.At(x, y) = Argb(255, x * 4, y * 30, 255 - x * 4);
    }
    // This opaque colour converts exactly to the key, for example red 255 to 0xF800, so it must be
    // moved to some other palette colour.
    picture.At(0, 0) = c.opaque;
    picture.At(1, 0) = Argb(0, 0, 0, 0);
    picture.At(2, 0) = Argb(100, 255, 255, 255);  // mostly transparent counts as transparent
    PictureFormat format;
    format.key = c.key;
    format.keyed = true;
    IndexedPicture out;
    std::string error;
    ASSERT_EQ(QuantisePicture(picture, format, &out, &error), 1) << error;
    std::vector<uint16_t> pixels = DecodeIndexed(out);
    EXPECT_EQ(pixels[1], c.key);
    EXPECT_EQ(pixels[2], c.key);
    for (size_t i = 0; i < pixels.size(); ++i) {
      if (i == 1 || i == 2) continue;
      ASSERT_NE(pixels[i], c.key) << "opaque pixel " << i << " came out as the key";
    }
  }
}

TEST(Quantiser, GradientsKeepTheirAverageWhenDithered) {
  Picture picture(200, 40);
  for (int x = 0; x < 200; ++x) {
    for (int y = 0; y < 40; ++y) picture.At(x, y) = Argb(255, x, (x * 7 + y * 3) & 255, 255 - x);
  }
  IndexedPicture out;
  std::string error;
  ASSERT_EQ(QuantisePicture(picture, PictureFormat{}, &out, &error), 1) << error;
  EXPECT_LE(out.palette.size(), 256u);
  // Column averages of red follow the gradient closely.
  std::vector<uint16_t> pixels = DecodeIndexed(out);
  for (int x = 0; x < 200; x += 25) {
    double sum = 0;
    for (int y = 0; y < 40; ++y) {
      uint8_t r, g, b;
      Expand565(pixels[y * 200 + x], &r, &g, &b);
      // Single pixels may miss the gradient by more than the tolerance, since dithering spreads
      // the error over neighbours. Only the mean of the 40 rows is held to x.
      sum += r;
    }
    EXPECT_NEAR(sum / 40, x, 12.0) << "column " << x;
  }
}

TEST(Quantiser, AnOpaquePictureMayNotHaveHoles) {
  Picture picture(2, 2);
  // The default format has no key to stand for a transparent pixel, so the picture must be refused
  // with a message.
  picture.At(1, 1) = 0;
  IndexedPicture out;
  std::string error;
  EXPECT_EQ(QuantisePicture(picture, PictureFormat{}, &out, &error), 0);
  EXPECT_FALSE(error.empty());
}

TEST(TgaWriter, LaysOutTheFileTheGameReads) {
  IndexedPicture picture;
  picture.width = 2;
  picture.height = 3;
  picture.palette = {0xF800, 0x07E0, 0x001F};
  picture.indices = {0, 0, 1, 1, 2, 2};  // rows top to bottom
  std::vector<uint8_t> file = EncodeTga(picture);
  // Header of 18 bytes, then 256 colours of 3 bytes although the palette has only three, then one
  // byte for each of the 6 pixels.
  ASSERT_EQ(file.size(), 18u + 768u + 6u);
  EXPECT_EQ(file[0], 0);  // no ID
  EXPECT_EQ(file[1], 1);
  EXPECT_EQ(file[2], 1);
  EXPECT_EQ(file[5] | file[6] << 8, 256);
  EXPECT_EQ(file[7], 24);
  EXPECT_EQ(file[12] | file[13] << 8, 2);
  EXPECT_EQ(file[14] | file[15] << 8, 3);
  EXPECT_EQ(file[16], 8);
  EXPECT_EQ(file[17], 0);  // lower-left origin
  // Colour map entries are blue, green, red.
  EXPECT_EQ(file[18 + 0], 0);
  EXPECT_EQ(file[18 + 2], 255);
  // Entry 2 starts at 18 + 2 * 3 and is pure blue, so its first byte is 255.
  EXPECT_EQ(file[18 + 6], 255);
  // The bottom row is stored first.
  EXPECT_EQ(file[786], 2);
  EXPECT_EQ(file[788], 1);
  EXPECT_EQ(file[790], 0);
}

TEST(GeneratedContent, EveryPictureKeepsItsKeyRule) {
  ContentRegistry registry;
  RegisterAllContent(&registry);
  std::vector<GeneratedEntry> entries;
  std::string error;
  ASSERT_EQ(GenerateContent(registry, &entries, &error), 1) << error;
  for (size_t i = 0; i < entries.size(); ++i) {
    const ContentEntry& entry = registry.entries[i];
    if (!entry.isPicture) continue;
    // The picture is drawn a second time for its alpha, so draw must give the same result on every
    // call.
    Picture drawn = entry.draw();
    std::vector<uint16_t> pixels = DecodeIndexed(entries[i].picture);
    ASSERT_EQ(pixels.size(), drawn.argb.size()) << entry.name;
    for (size_t p = 0; p < pixels.size(); ++p) {
      // Alpha 128 is the first opaque value. For an entry without a key this is false throughout,
      // so its pixels may not equal format.key either.
      bool transparent = entry.format.keyed && (drawn.argb[p] >> 24) < 128;
      ASSERT_EQ(pixels[p] == entry.format.key, transparent) << entry.name << " pixel " << p;
    }
  }
}
}  // namespace

namespace {
TEST(GeneratedContent, AnEntryThatFailsItsCheckFailsTheGeneration) {
  struct Case {
    const char* what;
    void (*add)(ContentRegistry*);
  };
  const Case cases[] = {
      {"a failed check",
       [](ContentRegistry* r) {
         AddCheckedBytes(r, "dravlen3", "bad.dat", [](std::vector<uint8_t>*, std::string* why) {
           *why = "too little land";
           return 0;
         });
       }},
      {"nothing made", [](ContentRegistry* r) { AddBytes(r, "dravlen2", "bad.dat", [] { return std::vector<uint8_t>{}; }); }},
  };
  for (const Case& c : cases) {
    ContentRegistry registry;
    // A good entry comes first, so the error must name the entry that failed and not simply the
    // first one. An empty result counts as a failure just as a refused check does.
    AddBytes(&registry, "dravlen2", "good.dat", [] { return std::vector<uint8_t>{1, 2, 3}; });
    c.add(&registry);
    std::vector<GeneratedEntry> entries;
    std::string error;
    EXPECT_EQ(GenerateContent(registry, &entries, &error), 0) << c.what;
    EXPECT_EQ(error.rfind("bad.dat: ", 0), 0u) << c.what << ": " << error;
  }
}
}  // namespace
