#include "platform/sdl/sdl_layout.h"

#include <gtest/gtest.h>

namespace {
TEST(SdlLayout, WindowScaleIsTheLargestWholeFactorThatFits) {
  const struct {
    int requested, width, height, scale;
    bool strip = false;
  } cases[] = {
      {0, 1920, 1050, 4},  // height decides
      {0, 700, 2000, 3},   // width decides
      {0, 1024, 768, 3},
      {0, 352, 440, 2},    // exactly twice
      {0, 351, 440, 1},
      {0, 100, 100, 1},    // never below 1
      {0, 0, 0, 1},
      {5, 100, 100, 1},    // asked for more than fits: the largest that fits
      {5, 1920, 1050, 4},
      {3, 1920, 1050, 3},  // asked for less: taken as it is
      {4, 1920, 1050, 4},
      {1, 4000, 4000, 1},
      {0, 1920, 1050, 4, true},  // the status strip's 32 rows fit below too
      {0, 352, 456, 2, true},    // exactly twice, with the strip
      {0, 352, 455, 1, true},    // the strip would not fit: a factor less
      {0, 1920, 1100, 5},
      {0, 1920, 1100, 4, true},
      {5, 1920, 1100, 4, true},
      {3, 1920, 1100, 3, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SdlWindowScale(c.requested, c.width, c.height, c.strip), c.scale)
        << c.requested << " " << c.width << "x" << c.height << " " << c.strip;
  }
}

TEST(SdlLayout, PictureIsScaledWholeAndCentred) {
  const struct {
    int width, height;
    SdlRect rect;
    bool strip = false;
  } cases[] = {
      {176, 220, {0, 0, 176, 220}},
      {528, 660, {0, 0, 528, 660}},
      {1920, 1080, {608, 100, 704, 880}},
      {1001, 441, {324, 0, 352, 440}},  // odd bars: the extra pixel goes right and down
      {500, 220, {162, 0, 176, 220}},
      {100, 100, {-38, -60, 176, 220}},     // too small: scale 1, centred, cut
      // With the status strip the two are centred together, the strip in
      // the border below; where that has no room the factor is one less.
      {1280, 1024, {288, 56, 704, 880}, true},
      {1920, 1080, {608, 84, 704, 880}, true},
      {1920, 1100, {520, 0, 880, 1100}},
      {1920, 1100, {608, 94, 704, 880}, true},
      {176, 236, {0, 0, 176, 220}, true},
      {176, 220, {0, -8, 176, 220}, true},  // too small: scale 1, cut
  };
  for (const auto& c : cases) {
    SdlRect rect = SdlFitPicture(c.width, c.height, c.strip);
    EXPECT_EQ(rect.x, c.rect.x) << c.width << "x" << c.height;
    EXPECT_EQ(rect.y, c.rect.y) << c.width << "x" << c.height;
    EXPECT_EQ(rect.w, c.rect.w) << c.width << "x" << c.height;
    EXPECT_EQ(rect.h, c.rect.h) << c.width << "x" << c.height;
  }
}

// A window opened at each scale holds the picture at that scale and, with
// the status line, the strip under it: the shell's strip at that scale (its
// width in small-font pixels) centred below, whole.
TEST(SdlLayout, TheWindowHoldsThePictureAndTheStripUnderItAtEveryScale) {
  const struct {
    int scale, height, stripHeight, stripWidth;
    SdlRect strip;
  } cases[] = {
      {1, 220, 236, 176, {0, 220, 176, 16}},   {2, 440, 456, 350, {1, 440, 350, 16}},
      {3, 660, 692, 260, {4, 660, 520, 32}},   {4, 880, 912, 350, {2, 880, 700, 32}},
      {5, 1100, 1148, 290, {5, 1100, 870, 48}}, {6, 1320, 1368, 350, {3, 1320, 1050, 48}},
      {7, 1540, 1604, 308, {0, 1540, 1232, 64}}, {8, 1760, 1824, 350, {4, 1760, 1400, 64}},
  };
  for (const auto& c : cases) {
    const SdlRect plain = SdlWindowSize(c.scale, false);
    EXPECT_EQ(plain.w, 176 * c.scale) << c.scale;
    EXPECT_EQ(plain.h, c.height) << c.scale;
    const SdlRect window = SdlWindowSize(c.scale, true);
    EXPECT_EQ(window.w, 176 * c.scale) << c.scale;
    EXPECT_EQ(window.h, c.stripHeight) << c.scale;
    for (bool strip : {false, true}) {
      const SdlRect size = strip ? window : plain;
      const SdlRect picture = SdlFitPicture(size.w, size.h, strip);
      EXPECT_EQ(picture.x, 0) << c.scale << " " << strip;
      EXPECT_EQ(picture.y, 0) << c.scale << " " << strip;
      EXPECT_EQ(picture.w, 176 * c.scale) << c.scale << " " << strip;
      EXPECT_EQ(SdlWindowScale(0, size.w, size.h, strip), c.scale) << c.scale << " " << strip;
    }
    const SdlRect strip = SdlPlaceStrip(SdlFitPicture(window.w, window.h, true), c.stripWidth, 16);
    EXPECT_EQ(strip.x, c.strip.x) << c.scale;
    EXPECT_EQ(strip.y, c.strip.y) << c.scale;
    EXPECT_EQ(strip.w, c.strip.w) << c.scale;
    EXPECT_EQ(strip.h, c.strip.h) << c.scale;
    EXPECT_LE(strip.x + strip.w, window.w) << c.scale;
    EXPECT_EQ(strip.y + strip.h, window.h) << c.scale;
  }
}
}  // namespace
