/*
 * Draws into a 176-pixel-wide surface filled with one marker colour, then compares chosen pixels
 * and the number of changed ones with worked-out results. Two copies are covered, a plain or keyed
 * block copy and one that darkens by a level, and after them an outline drawn as four bands. Most
 * checks pair a few probed pixels with either a change count or neighbours that must still hold
 * the marker, so strays show up as well as gaps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "resources/blit.h"

namespace {

// No source pixel or expected result in these tests equals this value, so a pixel that still holds
// it was not drawn.
constexpr uint16_t kUntouched = 0x5A5A;
constexpr uint16_t kColour = 0xFFE0;

// The vector holds exactly 176 * rows pixels. Coordinates are not range-checked: x = 176 would
// land on column 0 of the next row.
struct Surface {
  explicit Surface(int rows = 220) : pixels(176 * rows, kUntouched) {}
  uint16_t& operator()(int x, int y) { return pixels[y * 176 + x]; }
  int Changed() const {
    int n = 0;
    for (uint16_t p : pixels) n += p != kUntouched;
    return n;
  }
  std::vector<uint16_t> pixels;
};

TEST(Blit, CopiesTheBlockAtItsPlace) {
  Surface s;
  const std::vector<uint16_t> image = {1, 0x001F, 3, 0, 5, 6};  // 3 x 2
  // The last argument 0 turns keying off, so 0x001F is copied like any other colour. Element 5 is
  // column 2 of row 1 and lands on (7, 8).
  Blit(s.pixels.data(), image.data(), 3, 2, 5, 7, 0);
  EXPECT_EQ(s(5, 7), 1);
  EXPECT_EQ(s(6, 7), 0x001F);
  EXPECT_EQ(s(7, 8), 6);
  EXPECT_EQ(s.Changed(), 6);
}

TEST(Blit, KeyedModeSkipsPureBlueAndCopiesBlack) {
  Surface s;
  // 0x001E and 0x081F each differ from the key 0x001F by one step in one channel, so only an exact
  // match may be skipped. Six pixels less two keys leaves four changes.
  const std::vector<uint16_t> image = {1, 0x001F, 0x001E, 0, 0x081F, 0x001F};
  Blit(s.pixels.data(), image.data(), 3, 2, 170, 218, 1);
  EXPECT_EQ(s(170, 218), 1);
  EXPECT_EQ(s(171, 218), kUntouched);
  EXPECT_EQ(s(172, 218), 0x001E);
  EXPECT_EQ(s(170, 219), 0);
  EXPECT_EQ(s(171, 219), 0x081F);
  EXPECT_EQ(s(172, 219), kUntouched);
  EXPECT_EQ(s.Changed(), 4);
}

TEST(BlitFaded, ScalesEachChannelAndRoundsDown) {
  struct Case {
    uint16_t pixel;
    int level;
    uint16_t expected;
  };
  // Each channel becomes channel * level / 64, rounded down: red 31 at level 48 gives 23 (0xB800),
  // and green 63 gives 0 at level 1 but 1 at level 2.
  const Case cases[] = {
      {0xFFFF, 0, 0x0000},  {0x1234, 0, 0x0000},  {0xFFFF, 64, 0xFFFF}, {0x1234, 64, 0x1234},
      {0xFFFF, 32, 0x7BEF}, {0x0821, 32, 0x0000},  // 1 in every field halves to 0
      {0xF800, 48, 0xB800}, {0x07E0, 1, 0x0000},   {0x07E0, 2, 0x0020},
  };
  for (const Case& c : cases) {
    Surface s;
    BlitFaded(s.pixels.data(), &c.pixel, 1, 1, 3, 4, c.level);
    EXPECT_EQ(s(3, 4), c.expected) << std::hex << c.pixel << " at " << std::dec << c.level;
    EXPECT_EQ(s.Changed(), 1);
  }
}

TEST(BlitFaded, DarkensTheSurfaceInPlace) {
  Surface s;
  for (int x = 0; x < 176; ++x) {
    s(x, 10) = 0xFFFF;
    s(x, 11) = static_cast<uint16_t>(x * 371);
  }
  // The call overwrites its own source, so the expected values need a copy taken first.
  Surface before = s;
  BlitFaded(s.pixels.data(), &s(0, 10), 176, 2, 0, 10, 32);
  for (int x = 0; x < 176; ++x) {
    ASSERT_EQ(s(x, 10), 0x7BEF);
    // Shifting the whole pixel halves all three channels at once; the mask removes the low bit
    // that each channel drops into the top of its neighbour.
    ASSERT_EQ(s(x, 11), (before(x, 11) >> 1) & 0x7BEF) << x;
  }
  EXPECT_EQ(s(0, 9), kUntouched);
  EXPECT_EQ(s(0, 12), kUntouched);
}

struct Probe {
  int x, y;
  bool drawn;
};

struct FrameCase {
  const char* what;
  // `rows` is both the surface's height and the clip limit given to DrawFrame.
  int x0, y0, x1, y1, rows;
  std::vector<Probe> probes;
};

TEST(DrawFrame, BandsAndClipping) {
  // Bands are two pixels thick, starting at the given coordinate: x1 = 40 fills columns 40 and 41.
  // A side band that starts off the screen is dropped whole, so x0 = -1 leaves (0, 55) bare
  // although column 0 would be its second column.
  const FrameCase cases[] = {
      {"ordinary box", 20, 30, 40, 50, 220,
       {{20, 30, true}, {41, 51, true}, {21, 40, true}, {22, 40, false}, {40, 40, true},
        {39, 40, false}, {30, 52, false}, {42, 40, false}}},
      {"bottom band on the view's last row", 10, 170, 20, 175, 176,
       {{15, 175, true}, {21, 175, true}, {11, 172, true}}},
      {"no right band at x1 = 175", 100, 50, 175, 60, 220,
       {{175, 50, true}, {175, 61, true}, {175, 55, false}, {0, 55, false}}},
      {"no left band at x0 = 175", 175, 50, 180, 60, 220,
       {{175, 51, true}, {175, 55, false}, {0, 55, false}}},
      {"no left band left of the screen", -1, 50, 20, 60, 220,
       {{0, 50, true}, {0, 55, false}, {20, 55, true}, {21, 61, true}}},
      {"no top band above the screen", 10, -1, 20, 30, 220,
       {{15, 0, false}, {10, 0, true}, {21, 0, true}, {15, 31, true}}},
      {"no bottom band below the rows", 10, 100, 20, 176, 176,
       {{15, 175, false}, {10, 175, true}, {15, 100, true}}},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    Surface s(c.rows);
    DrawFrame(s.pixels.data(), c.x0, c.y0, c.x1, c.y1, c.rows, kColour);
    for (const Probe& p : c.probes) {
      EXPECT_EQ(s(p.x, p.y) == kColour, p.drawn) << p.x << "," << p.y;
    }
  }
}

TEST(DrawFrame, SinglePointBoxIsATwoByTwoBlock) {
  Surface s;
  // With both corners equal the four bands fall on the same 2 x 2 pixels.
  DrawFrame(s.pixels.data(), 10, 20, 10, 20, 220, kColour);
  EXPECT_EQ(s.Changed(), 4);
  for (int y = 20; y <= 21; ++y) {
    for (int x = 10; x <= 11; ++x) EXPECT_EQ(s(x, y), kColour) << x << "," << y;
  }
}

TEST(DrawFrame, NothingReachesPastTheRows) {
  // The surface is exactly `rows` rows, so a stray write would also be caught
  // by the address checker.
  Surface s(176);
  // The bottom band starts on the last row, 175, so its second row must be cut off.
  DrawFrame(s.pixels.data(), -5, 170, 180, 175, 176, kColour);
  for (int x = 0; x < 176; ++x) EXPECT_EQ(s(x, 175), kColour) << x;
  EXPECT_EQ(s(0, 172), kUntouched);  // left band: x0 < 0
  EXPECT_EQ(s(175, 172), kUntouched);  // right band: x1 >= 175
}

TEST(DrawFrame, BoxBeyondTheRowsDrawsNothing) {
  Surface s(176);
  DrawFrame(s.pixels.data(), 10, 176, 20, 190, 176, kColour);
  EXPECT_EQ(s.Changed(), 0);
}

}  // namespace
