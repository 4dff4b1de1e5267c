/*
 * Checks the darkening, blurring and layout building of a 176 x 220 picture of 16-bit pixels. The
 * first groups call DarkenRectangle and BlurPicture on local pictures. The Background fixture
 * instead points the globals BackImage and ScreenBackground at its own buffers, so that
 * BuildScreenBackground reads a white picture and writes into a black one. That function also
 * keeps the built layout in backgroundLayout, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "resources/screen_background.h"

namespace {

constexpr int kW = 176;
constexpr int kH = 220;

// Packs 5 bits of red, 6 of green and 5 of blue. Nothing is masked, so r and b must stay within 0
// to 31 and g within 0 to 63, or a field spills into its neighbour. Rgb(31, 63, 31) is 0xFFFF and
// Rgb(0, 1, 0) is 0x0020.
uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 11 | g << 5 | b); }

using Picture = std::vector<uint16_t>;

class Background : public ::testing::Test {
 protected:
  void SetUp() override {
    BackImage = back.data();
    ScreenBackground = screen.data();
    // A layout number left by an earlier test would make BuildScreenBackground skip the build and
    // leave this test's screen black.
    backgroundLayout = kNoBackgroundLayout;
  }
  void TearDown() override {
    // The buffers die with the fixture, so the globals must not keep pointing into them.
    BackImage = nullptr;
    ScreenBackground = nullptr;
    backgroundLayout = kNoBackgroundLayout;
  }
  uint16_t At(int x, int y) const { return screen[y * kW + x]; }
  Picture back = Picture(kW * kH, 0xFFFF);
  Picture screen = Picture(kW * kH, 0);
};

TEST(DarkenRectangle, ScalesEachFieldInsideTheRectangleOnly) {
  struct Case {
    uint16_t pixel;
    int percent;
    uint16_t expected;
  };
  // Each field is scaled apart and rounded down: 75 percent of 31 is 23.25 and gives 23, of 63 it
  // is 47.25 and gives 47. At 5 percent 31 still leaves 1, while half of 1 is already 0.
  const Case cases[] = {
      {Rgb(31, 63, 31), 50, Rgb(15, 31, 15)}, {Rgb(31, 63, 31), 75, Rgb(23, 47, 23)},
      {Rgb(31, 63, 31), 10, Rgb(3, 6, 3)},    {Rgb(31, 63, 31), 5, Rgb(1, 3, 1)},
      {Rgb(1, 1, 1), 50, Rgb(0, 0, 0)},       {Rgb(20, 0, 7), 100, Rgb(20, 0, 7)},
  };
  for (const Case& c : cases) {
    Picture p(kW * kH, c.pixel);
    // The four numbers are two corners, both inside the rectangle: columns 3 to 5 and rows 4 to 6.
    // The probes hit both corners and then the pixels just left, right, above and below.
    DarkenRectangle(p.data(), 3, 4, 5, 6, c.percent);
    EXPECT_EQ(p[4 * kW + 3], c.expected) << c.percent;
    EXPECT_EQ(p[6 * kW + 5], c.expected) << c.percent;
    EXPECT_EQ(p[4 * kW + 2], c.pixel);
    EXPECT_EQ(p[4 * kW + 6], c.pixel);
    EXPECT_EQ(p[3 * kW + 3], c.pixel);
    EXPECT_EQ(p[7 * kW + 5], c.pixel);
  }
}

TEST(BlurPicture, ReadsUnfilteredNeighboursAndWrapsAtTheRowEnd) {
  Picture p(kW * kH, 0);
  p[kW] = Rgb(31, 63, 31);  // pixel (0, 1)
  BlurPicture(p.data());
  // A blurred pixel is the mean of itself and its right, lower and lower-right neighbours, so a
  // single white pixel gives 31 / 4 = 7 and 63 / 4 = 15.
  const uint16_t quarter = Rgb(7, 15, 7);
  // (0, 0) sees it below, (175, 0) as its right neighbour, (0, 1) is itself.
  EXPECT_EQ(p[0], quarter);
  EXPECT_EQ(p[kW - 1], quarter);
  EXPECT_EQ(p[kW], quarter);
  int changed = 0;
  for (uint16_t v : p) changed += v != 0;
  EXPECT_EQ(changed, 3);
}

TEST(BlurPicture, SumsEachChannelApart) {
  Picture p(kW * kH, 0);
  p[0] = Rgb(31, 0, 0);
  p[1] = Rgb(0, 63, 0);
  p[kW] = Rgb(0, 0, 31);
  p[kW + 1] = Rgb(31, 63, 31);
  BlurPicture(p.data());
  // Every channel is full in two of the four pixels: 62 / 4 = 15 for red and blue, 126 / 4 = 31
  // for green. Adding whole packed pixels would carry from one field into the next.
  EXPECT_EQ(p[0], Rgb(15, 31, 15));
}

TEST(BlurPicture, LeavesTheLastRowAndAFlatPicture) {
  Picture p(kW * kH, Rgb(9, 40, 22));
  for (int x = 0; x < kW; ++x) p[(kH - 1) * kW + x] = static_cast<uint16_t>(x * 997);
  Picture lastRow(p.end() - kW, p.end());
  BlurPicture(p.data());
  EXPECT_EQ(Picture(p.end() - kW, p.end()), lastRow);
  // Row 217's last pixel reaches into row 219 through the wrap.
  for (int i = 0; i < (kH - 2) * kW - 1; ++i) ASSERT_EQ(p[i], Rgb(9, 40, 22)) << i;

  Picture flat(kW * kH, Rgb(9, 40, 22));
  BlurPicture(flat.data());
  EXPECT_EQ(flat, Picture(kW * kH, Rgb(9, 40, 22)));  // the last blurred pixel too
}

// The last blurred pixel's lower-right neighbour would lie past the picture:
// the picture's last pixel is read in its place.
TEST(BlurPicture, LastPixelStandsInPastTheEnd) {
  Picture p(kW * kH, 0);
  p.back() = Rgb(31, 63, 31);
  BlurPicture(p.data());
  // Two of the four samples are white here, the pixel below and the one that stands in, hence 62 /
  // 4 = 15 and 126 / 4 = 31.
  EXPECT_EQ(p[kBlurredPixels - 1], Rgb(15, 31, 15));
  EXPECT_EQ(p.back(), Rgb(31, 63, 31));
}

TEST_F(Background, FieldsOfEachLayout) {
  // Far enough inside a field the two blurs average equal pixels.
  struct Probe {
    int layout, x, y;
    uint16_t expected;
  };
  const uint16_t white = 0xFFFF;
  const uint16_t half = Rgb(15, 31, 15);
  const uint16_t threeQuarters = Rgb(23, 47, 23);
  const Probe probes[] = {
      {0, 40, 100, threeQuarters}, {0, 130, 100, half},  {0, 100, 10, white}, {0, 100, 200, white},
      {1, 59, 100, half},          {1, 30, 55, Rgb(0, 1, 0)},                 {1, 100, 10, white},
      {2, 50, 36, half},           {2, 120, 36, Rgb(1, 3, 1)},                {2, 50, 57, white},
      {2, 50, 100, half},          {3, 50, 36, threeQuarters},                {3, 50, 100, half},
      {4, 50, 10, half},           {4, 100, 200, white},
  };
  for (const Probe& p : probes) {
    // The probes are grouped by layout, so a build happens where the number changes and the
    // following probes of that layout read the same picture.
    BuildScreenBackground(p.layout);
    EXPECT_EQ(backgroundLayout, p.layout);
    EXPECT_EQ(At(p.x, p.y), p.expected) << "layout " << p.layout << " at " << p.x << "," << p.y;
  }
}

// Map selection cells as the screen places its previews: a pixel stays at the
// cell's value after both blurs only when its 3 x 3 block down and right lies
// in the cell, so the darkest run of a row is x0 ... x1 - 2.
TEST_F(Background, MapSelectionCells) {
  BuildScreenBackground(1);
  const uint16_t cell = Rgb(0, 1, 0);
  // Both ends belong to the cell. Each blur reaches one pixel right and down, so for {7, 56} the
  // run is 7 to 54: pixel 55 already draws on 57 after the second blur.
  const std::pair<int, int> columns[] = {{7, 56}, {62, 111}, {118, 167}};
  const std::pair<int, int> rows[] = {{34, 79}, {85, 131}, {137, 182}};
  for (auto [y0, y1] : rows) {
    std::vector<int> dark;
    for (int x = 0; x < kW; ++x) {
      if (At(x, y0) == cell) dark.push_back(x);
    }
    std::vector<int> expected;
    for (auto [x0, x1] : columns) {
      for (int x = x0; x <= x1 - 2; ++x) expected.push_back(x);
    }
    EXPECT_EQ(dark, expected) << "row " << y0;
  }
  for (auto [x0, x1] : columns) {
    std::vector<int> dark;
    for (int y = 0; y < kH; ++y) {
      if (At(x0, y) == cell) dark.push_back(y);
    }
    std::vector<int> expected;
    for (auto [y0, y1] : rows) {
      for (int y = y0; y <= y1 - 2; ++y) expected.push_back(y);
    }
    EXPECT_EQ(dark, expected) << "column " << x0;
  }
}

TEST_F(Background, SameLayoutBuildsOnceAnotherRebuildsFromTheBackImage) {
  BuildScreenBackground(1);
  const Picture first = screen;
  // With a black source a second build would turn the screen black, so an unchanged screen proves
  // that the repeated call did no work.
  std::fill(back.begin(), back.end(), 0);
  BuildScreenBackground(1);
  EXPECT_EQ(screen, first);
  BuildScreenBackground(2);
  EXPECT_EQ(backgroundLayout, 2);
  // Black stays black under any darkening and blur, which shows that layout 2 started from the
  // changed source and not from the old screen.
  EXPECT_EQ(screen, Picture(kW * kH, 0));
}

// Layouts 0 to 4 are the ones probed above. Numbers on either side must leave both the layout
// number and the black screen alone; a copy of the white source would show at once.
TEST_F(Background, UnknownLayoutBuildsNothing) {
  BuildScreenBackground(5);
  BuildScreenBackground(-1);
  EXPECT_EQ(backgroundLayout, kNoBackgroundLayout);
  EXPECT_EQ(screen, Picture(kW * kH, 0));
}

}  // namespace
