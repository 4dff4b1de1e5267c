#include "platform/sdl/sdl_layout.h"

#include <gtest/gtest.h>

namespace {
TEST(SdlLayout, WindowScaleIsTheLargestWholeFactorThatFits) {
  const struct {
    int requested, width, height, scale;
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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SdlWindowScale(c.requested, c.width, c.height), c.scale)
        << c.requested << " " << c.width << "x" << c.height;
  }
}

TEST(SdlLayout, PictureIsScaledWholeAndCentred) {
  const struct {
    int width, height;
    SdlRect rect;
  } cases[] = {
      {176, 220, {0, 0, 176, 220}},
      {528, 660, {0, 0, 528, 660}},
      {1920, 1080, {608, 100, 704, 880}},
      {1001, 441, {324, 0, 352, 440}},  // odd bars: the extra pixel goes right and down
      {500, 220, {162, 0, 176, 220}},
      {100, 100, {-38, -60, 176, 220}},     // too small: scale 1, centred, cut
  };
  for (const auto& c : cases) {
    SdlRect rect = SdlFitPicture(c.width, c.height);
    EXPECT_EQ(rect.x, c.rect.x) << c.width << "x" << c.height;
    EXPECT_EQ(rect.y, c.rect.y) << c.width << "x" << c.height;
    EXPECT_EQ(rect.w, c.rect.w) << c.width << "x" << c.height;
    EXPECT_EQ(rect.h, c.rect.h) << c.width << "x" << c.height;
  }
}
}  // namespace
