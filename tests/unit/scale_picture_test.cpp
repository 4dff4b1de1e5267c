/*
 * Checks the scaling of 16-bit pictures through a 65536-entry palette into 32-bit output. For
 * ScalePicturePlain and ScaleImage the expected pixel is worked out here by dividing output
 * coordinates by the factor; ScalePicture is then held to what ScalePicturePlain writes, so that
 * comparison means little while the plain test fails. WidenRgb565 is compared with a PNG written
 * and read back, and ChangedBox with a box gathered while pixels are altered. Random input comes
 * from fixed seeds, so a failing trial repeats.
 */
#include "platform/scale_picture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/platform.h"
#include "png_read.h"
#include "temp_folder.h"

namespace {
constexpr int kPixels = kScreenWidth * kScreenHeight;
// Fills an output before scaling. A pixel that still holds it was not written, so borders and
// stride padding can be checked like the rest.
constexpr uint32_t kUntouched = 0xDEADBEEF;

// Draws from the caller's generator, so later draws in the same test depend on how many pixels
// were filled here.
std::vector<uint16_t> RandomPicture(std::mt19937* random) {
  std::vector<uint16_t> picture(kPixels);
  for (uint16_t& pixel : picture) pixel = static_cast<uint16_t>((*random)());
  return picture;
}

// Any colour a distinct 32-bit value, none of them kUntouched.
std::vector<uint32_t> TestPalette() {
  std::vector<uint32_t> palette(65536);
  // The product wraps modulo 2^32, and * and << bind tighter than |: entry 0 is 0x80000000, entry
  // 1 is 0x9E3779B1. The top bit keeps entries from being zero.
  for (uint32_t i = 0; i < palette.size(); ++i) palette[i] = i * 2654435761u | 1u << 31;
  return palette;
}

// The buffer covers the padding between width and stride too. target.pixels points into the
// vector, so a copied Output would still aim at the first one's buffer.
struct Output {
  std::vector<uint32_t> pixels;
  ScaleTarget target;
  Output(int width, int height, int stride, int x, int y, int factor)
      : pixels(static_cast<size_t>(stride) * height, kUntouched) {
    target.pixels = pixels.data();
    target.width = width;
    target.height = height;
    target.stride = static_cast<size_t>(stride);
    target.x = x;
    target.y = y;
    target.factor = factor;
  }
};

const PictureBox kWholePicture = {0, 0, kScreenWidth, kScreenHeight};

TEST(ScalePicture, EveryPictureRowAndColumnBecomesFactorOutputPixels) {
  std::mt19937 random(1);
  const std::vector<uint16_t> picture = RandomPicture(&random);
  const std::vector<uint32_t> palette = TestPalette();
  // Left, top, right, bottom, with right and bottom exclusive: 20 columns by 5 rows.
  const PictureBox box = {10, 20, 30, 25};
  Output out(200, 100, 210, 7, -50, 3);  // bars left and right, the top cut off
  ScalePicturePlain(picture.data(), box, palette.data(), out.target);
  int written = 0;
  for (int oy = 0; oy < out.target.height; ++oy) {
    for (int ox = 0; ox < static_cast<int>(out.target.stride); ++ox) {
      // Division truncates toward zero, so without the guard ox = 5 would give -2 / 3 = 0 and pass
      // for column 0. Rows need none, as oy + 50 is positive: oy 10 is the first row of the box,
      // 60 / 3 = 20.
      const int px = ox >= 7 ? (ox - 7) / 3 : -1, py = (oy + 50) / 3;
      const bool inside = ox < out.target.width && px >= box.left && px < box.right && py >= box.top && py < box.bottom;
      const uint32_t expected = inside ? palette[picture[py * kScreenWidth + px]] : kUntouched;
      ASSERT_EQ(out.pixels[oy * out.target.stride + ox], expected) << ox << "," << oy;
      written += inside;
    }
  }
  // 60 columns by 15 rows, 900 pixels: proves that the box lay wholly in the output and the loop
  // did not just compare untouched pixels.
  EXPECT_EQ(written, 20 * 3 * 5 * 3);
}

// The status strip is no picture row wide: an image of its own width,
// enlarged whole, cut where it passes the output's edges, the rest untouched.
TEST(ScalePicture, AnImageOfAnyWidthBecomesFactorOutputPixels) {
  std::mt19937 random(3);
  const int width = 266, height = 16;
  std::vector<uint16_t> image(static_cast<size_t>(width) * height);
  for (uint16_t& pixel : image) pixel = static_cast<uint16_t>(random());
  const std::vector<uint32_t> palette = TestPalette();
  // Enlarged to 532 by 32 and placed at -2, -4, the image covers columns -2 to 529 and rows -4 to
  // 27. That leaves 528 columns and 28 rows in view, with two untouched rows below.
  Output out(528, 30, 530, -2, -4, 2);  // wider than the output, its top rows cut off
  ScaleImage(image.data(), width, height, palette.data(), out.target);
  int written = 0;
  for (int oy = 0; oy < out.target.height; ++oy) {
    for (int ox = 0; ox < static_cast<int>(out.target.stride); ++ox) {
      const int px = (ox + 2) / 2, py = (oy + 4) / 2;
      const bool inside = ox < out.target.width && px < width && py < height;
      const uint32_t expected = inside ? palette[image[static_cast<size_t>(py) * width + px]] : kUntouched;
      ASSERT_EQ(out.pixels[oy * out.target.stride + ox], expected) << ox << "," << oy;
      written += inside;
    }
  }
  EXPECT_EQ(written, 528 * 28);
}

TEST(ScalePicture, FastAgreesWithPlain) {
  std::mt19937 random(2);
  const std::vector<uint16_t> picture = RandomPicture(&random);
  const std::vector<uint32_t> palette = TestPalette();
  for (int trial = 0; trial < 400; ++trial) {
    const int factor = 1 + static_cast<int>(random() % 5);
    const int width = 1 + static_cast<int>(random() % (kScreenWidth * factor + 80));
    const int height = 1 + static_cast<int>(random() % (kScreenHeight * factor + 80));
    const int stride = width + static_cast<int>(random() % 9);
    // The cast comes before the subtraction because the generator's result is unsigned and would
    // wrap. Offsets run from -100 to 59.
    const int x = static_cast<int>(random() % 160) - 100, y = static_cast<int>(random() % 160) - 100;
    PictureBox box = kWholePicture;
    if (trial % 2) {
      box.left = static_cast<int>(random() % kScreenWidth);
      // The right edge lies between left + 1 and kScreenWidth, so the box is never empty, even
      // when left is the last column.
      box.right = box.left + 1 + static_cast<int>(random() % (kScreenWidth - box.left));
      box.top = static_cast<int>(random() % kScreenHeight);
      box.bottom = box.top + 1 + static_cast<int>(random() % (kScreenHeight - box.top));
    }
    Output plain(width, height, stride, x, y, factor), fast(width, height, stride, x, y, factor);
    ScalePicturePlain(picture.data(), box, palette.data(), plain.target);
    ScalePicture(picture.data(), box, palette.data(), fast.target);
    // Compares whole buffers, padding and borders included, so a stray write by either one fails
    // the trial.
    ASSERT_EQ(plain.pixels, fast.pixels) << "trial " << trial << ": factor " << factor << ", " << width << "x"
                                         << height << " at " << x << "," << y;
  }
}

TEST(ScalePicture, WideningGivesTheScreenshotsColours) {
  std::vector<uint16_t> colours(65536);
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint16_t>(i);
  TempFolder folder;
  const std::string path = folder.File("colours.png");
  ASSERT_EQ(WritePng565(path.c_str(), colours.data(), 256, 256, 1), 1);
  RgbImage image;
  ASSERT_TRUE(ReadPng(path, &image));
  for (int i = 0; i < 65536; ++i) {
    uint8_t rgb[3];
    WidenRgb565(static_cast<uint16_t>(i), &rgb[0], &rgb[1], &rgb[2]);
    // Colour i was written as pixel i of a 256-wide image: 0x1234 (4660) is at column 52, row 18.
    const unsigned char* png = image.At(i % 256, i / 256);
    ASSERT_EQ(rgb[0], png[0]) << i;
    ASSERT_EQ(rgb[1], png[1]) << i;
    ASSERT_EQ(rgb[2], png[2]) << i;
  }
  uint8_t r, g, b;
  WidenRgb565(0xFFFF, &r, &g, &b);
  // Each channel is at most 255, so the sum is reached only if all three are full.
  EXPECT_EQ(r + g + b, 3 * 255);
}

TEST(ScalePicture, ChangedBoxHoldsEveryChangedPixelAndNoMore) {
  std::mt19937 random(3);
  const std::vector<uint16_t> before = RandomPicture(&random);
  EXPECT_EQ(ChangedBox(before.data(), before.data()).right, 0);
  EXPECT_EQ(ChangedBox(before.data(), before.data()).left, 0);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<uint16_t> after = before;
    // Starts inside out, so that the first changed pixel sets all four edges through min and max.
    PictureBox expected = {kScreenWidth, kScreenHeight, 0, 0};
    const int changes = 1 + trial % 4;
    for (int i = 0; i < changes; ++i) {
      const int x = static_cast<int>(random() % kScreenWidth), y = static_cast<int>(random() % kScreenHeight);
      // The mask is 1 to 0xFFFF, never 0, so each XOR alters the pixel it hits.
      after[y * kScreenWidth + x] ^= static_cast<uint16_t>(1 + random() % 0xFFFF);
      // The far edges are exclusive: a single change at 5, 7 gives 5, 7, 6, 8.
      expected = {std::min(expected.left, x), std::min(expected.top, y), std::max(expected.right, x + 1),
                  std::max(expected.bottom, y + 1)};
    }
    const PictureBox box = ChangedBox(before.data(), after.data());
    ASSERT_EQ(box.left, expected.left) << trial;
    ASSERT_EQ(box.top, expected.top) << trial;
    ASSERT_EQ(box.right, expected.right) << trial;
    ASSERT_EQ(box.bottom, expected.bottom) << trial;
  }
}
}  // namespace
