#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "archive_writer.h"
#include "resources/archive.h"
#include "resources/font.h"
#include "temp_folder.h"

namespace {

// Must differ from the inks and from the black of shadows, and both of its bytes must be equal
// because one test restores it with memset.
constexpr uint16_t kUntouched = 0x5A5A;
constexpr uint16_t kInk = 0x1234;

struct Surface {
  Surface() : pixels(176 * 220, kUntouched) {}
  uint16_t& operator()(int x, int y) { return pixels[y * 176 + x]; }
  // Counts pixels that no longer hold the marker. Checking this total beside the single positions
  // catches writes in places a test does not look at.
  int Changed() const {
    int n = 0;
    for (uint16_t p : pixels) n += p != kUntouched;
    return n;
  }
  std::vector<uint16_t> pixels;
};

class Fonts : public ::testing::Test {
 protected:
  // No archive is open and the names do not exist, yet LoadFonts must still allocate LargeFont,
  // which the tests write into directly.
  void SetUp() override {
    ResetArchives();
    std::memset(SmallFont, 0, sizeof SmallFont);
    LoadFonts("none.tga", "none.fnt");
    ASSERT_NE(LargeFont, nullptr);
  }
  void TearDown() override {
    FreeFonts();
    std::memset(SmallFont, 0, sizeof SmallFont);
    ResetArchives();
  }
  // Source pixel (sx, sy) of glyph g's 16 x 40 cell.
  static uint16_t& Cell(int g, int sx, int sy) {
    // Cells are numbered from 1, sixteen to a row of the 256-pixel sheet, and g = 0 would index
    // outside its cell. Glyph 37 is 36 places on: row 2, column 4, so its corner is at x 64, y 80.
    return LargeFont[(40 * ((g - 1) / 16) + sy) * 256 + 16 * ((g - 1) % 16) + sx];
  }
  // Every pixel of the font some colour, every third one transparent.
  static void FillPattern() {
    for (int i = 0; i < 256 * 120; ++i) {
      LargeFont[i] = i % 3 == 0 ? kLargeFontKey : static_cast<uint16_t>((i * 2654435761u) >> 16);
    }
  }
};

// The zero has its own cell 37 after the nine, not cell 27 before the one. Lower case has no
// glyph, while the space has one. Codes above 127 need the unsigned cast, or a signed char would
// give a negative index.
TEST_F(Fonts, GlyphMap) {
  const std::pair<char, int> cases[] = {
      {'A', 1},  {'Z', 26}, {'O', 15},  {'0', 37}, {'1', 28}, {'9', 36}, {'.', 38},
      {',', 39}, {'\'', 40}, {'!', 41}, {'(', 42}, {')', 43}, {'*', 44}, {' ', 45},
      {'a', 0},  {'z', 0},  {'-', 0},   {':', 0},  {'%', 0},  {'\0', 0}, {'\xC1', 0},
  };
  for (auto [c, glyph] : cases) EXPECT_EQ(GlyphMap[static_cast<unsigned char>(c)], glyph) << c;
}

TEST_F(Fonts, FreshLargeFontIsTransparentUntilLoaded) {
  Surface s;
  DrawBigText("ABC 0", 0, 0, s.pixels.data());
  DrawScaledText("ABC", 30, 60, 0, 50, s.pixels.data());
  EXPECT_EQ(s.Changed(), 0);
}

TEST_F(Fonts, LoadsBothFontsFromTheArchive) {
  TempFolder folder;
  std::vector<uint8_t> picture(18, 0);
  // Entries are blue, green, red. Blue 8 * i keeps i in its top five bits, so for i below 32 the
  // RGB565 value equals the index, and the checks below can expect 5 and 9 directly.
  for (int i = 0; i < 256; ++i) picture.insert(picture.end(), {static_cast<uint8_t>(8 * (i & 31)), 0, 0});
  std::vector<uint8_t> indices(256 * 120, 0);
  indices[119 * 256 + 0] = 5;  // stored last: the top row
  indices[0 * 256 + 255] = 9;  // stored first: the bottom row
  picture.insert(picture.end(), indices.begin(), indices.end());
  // The file is 16 bytes longer than the font, and the byte at the end of SmallFont must still be
  // the 0x22 placed there.
  std::vector<uint8_t> small(kSmallFontBytes + 16, 0x33);
  small[0] = 0x11;
  small[kSmallFontBytes - 1] = 0x22;
  std::string index = folder.File("f.idx");
  std::string data = folder.File("f.dat");
  ASSERT_EQ(WriteArchive(index.c_str(), data.c_str(), {{"font.tga", picture}, {"antique.fnt", small}}), 1);
  OpenArchive(index.c_str(), data.c_str(), 1);
  // SetUp has already loaded blank fonts, so they are freed first and the new load starts from
  // nothing.
  FreeFonts();
  LoadFonts("font.tga", "antique.fnt");
  ASSERT_NE(LargeFont, nullptr);
  EXPECT_EQ(LargeFont[0], 5);
  EXPECT_EQ(LargeFont[119 * 256 + 255], 9);
  EXPECT_EQ(LargeFont[1], 0);
  EXPECT_EQ(SmallFont[0], 0x11);
  EXPECT_EQ(SmallFont[kSmallFontBytes - 1], 0x22);
  EXPECT_EQ(GlyphMap[static_cast<unsigned char>('0')], 37);
}

TEST_F(Fonts, BigGlyphTakesEvenRowsAndShadowsBeforeEachPixel) {
  const uint16_t p1 = 0x1111, p2 = 0x2222, odd = 0x3333, p4 = 0x4444;
  Cell(1, 0, 0) = p1;   // output (0, 0): its shadow at (1, 1) ...
  Cell(1, 1, 2) = p2;   // ... is covered by this pixel, output (1, 1)
  Cell(1, 3, 1) = odd;  // odd rows are never shown
  Cell(1, 5, 4) = p4;   // output (5, 2)
  Surface s;
  DrawBigGlyph('A', 10, 20, s.pixels.data());
  EXPECT_EQ(s(10, 20), p1);
  EXPECT_EQ(s(11, 21), p2);
  EXPECT_EQ(s(12, 22), 0);
  EXPECT_EQ(s(15, 22), p4);
  EXPECT_EQ(s(16, 23), 0);
  // Three visible pixels and three shadows make six writes, but the second pixel covers the first
  // one's shadow, which leaves five.
  EXPECT_EQ(s.Changed(), 5);
}

TEST_F(Fonts, TextAdvancesOverCharactersWithoutGlyphs) {
  Cell(15, 0, 0) = 0x000F;  // "O"
  Cell(37, 0, 0) = 0x0037;  // "0"
  Cell(27, 0, 0) = 0x0027;  // the first "0" of the character set, unused
  Surface s;
  // The "a" draws nothing but still takes its 16 columns, so the last "0" lands at 48 and not at
  // 32.
  DrawBigText("O0a0", 0, 0, s.pixels.data());
  EXPECT_EQ(s(0, 0), 0x000F);
  EXPECT_EQ(s(16, 0), 0x0037);
  EXPECT_EQ(s(32, 0), kUntouched);
  EXPECT_EQ(s(48, 0), 0x0037);
  EXPECT_EQ(s.Changed(), 3 * 2);

  Surface scaled;
  // Here the advance is the requested width of 10, again also for the character without a glyph.
  DrawScaledText("a0O", 10, 20, 0, 0, scaled.pixels.data());
  EXPECT_EQ(scaled(10, 0), 0x0037);
  EXPECT_EQ(scaled(20, 0), 0x000F);
  EXPECT_EQ(scaled.Changed(), 2 * 2);
}

// At height 20 output row i takes source row i * 40 / 20, which is the even row 2i that
// DrawBigText shows, so shadows included the surfaces must match.
TEST_F(Fonts, ScaledTextAtSixteenByTwentyIsTheBigText) {
  FillPattern();
  Surface big, scaled;
  DrawBigText("AZ0(*", 2, 30, big.pixels.data());
  DrawScaledText("AZ0(*", 16, 20, 2, 30, scaled.pixels.data());
  EXPECT_GT(big.Changed(), 100);
  EXPECT_EQ(scaled.pixels, big.pixels);
}

TEST_F(Fonts, ScaledGlyphAtSixteenByFortyShowsTheWholeCell) {
  FillPattern();
  Surface s;
  DrawScaledGlyph('M', 16, 40, 50, 60, s.pixels.data());
  for (int i = 0; i < 40; ++i) {
    for (int j = 0; j < 16; ++j) {
      // At full size each source pixel maps to one output pixel. Transparent ones are skipped
      // because a neighbour's shadow may lie there.
      uint16_t p = Cell(13, j, i);
      if (p != kLargeFontKey) {
        ASSERT_EQ(s(50 + j, 60 + i), p) << j << "," << i;
      }
    }
  }
}

// Output column j takes source column j * 16 / w, and rows likewise with 40 and h. At 8 x 10
// source (6, 12) appears at (3, 3). At 32 x 80 source (1, 1) fills a 2 x 2 block, and of its four
// shadows the one at (3, 3) is hidden by the block's own ink.
TEST_F(Fonts, ScaledGlyphTakesTheNearestSourcePixel) {
  struct Case {
    int w, h, sx, sy;
    std::vector<std::pair<int, int>> ink, shadow;
  };
  const Case cases[] = {
      {8, 10, 6, 12, {{3, 3}}, {{4, 4}}},
      {5, 7, 0, 0, {{0, 0}}, {{1, 1}}},
      {16, 40, 3, 7, {{3, 7}}, {{4, 8}}},
      {32, 80, 1, 1, {{2, 2}, {3, 2}, {2, 3}, {3, 3}}, {{4, 3}, {3, 4}, {4, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    std::fill(LargeFont, LargeFont + 256 * 120, kLargeFontKey);
    Cell(1, c.sx, c.sy) = kInk;
    Surface s;
    DrawScaledGlyph('A', c.w, c.h, 100, 100, s.pixels.data());
    for (auto [j, i] : c.ink) EXPECT_EQ(s(100 + j, 100 + i), kInk) << j << "," << i;
    for (auto [j, i] : c.shadow) EXPECT_EQ(s(100 + j, 100 + i), 0) << j << "," << i;
    EXPECT_EQ(s.Changed(), static_cast<int>(c.ink.size() + c.shadow.size()));
  }
}

TEST_F(Fonts, ScaledGlyphIsClippedToTheScreenShadowIncluded) {
  for (int sy = 0; sy < 40; ++sy) {
    for (int sx = 0; sx < 16; ++sx) Cell(8, sx, sy) = kInk;  // "H", solid
  }
  Surface lowLeft;  // columns -5 ... 10, rows 210 ... 229
  DrawScaledGlyph('H', 16, 20, -5, 210, lowLeft.pixels.data());
  EXPECT_EQ(lowLeft(0, 210), kInk);
  EXPECT_EQ(lowLeft(10, 219), kInk);
  EXPECT_EQ(lowLeft(11, 211), 0);
  EXPECT_EQ(lowLeft(11, 210), kUntouched);
  // Columns 0 to 10 and rows 210 to 219 give 110 ink pixels. The shadow shows only in column 11,
  // rows 211 to 219, which adds 9.
  EXPECT_EQ(lowLeft.Changed(), 11 * 10 + 9);

  Surface right;  // columns 165 ... 180: no shadow wraps into column 0
  // Ink fills columns 165 to 175 for 20 rows, and the shadow adds row 70 from column 166 to 175. A
  // shadow at column 176 would land in column 0 of the next row, so it has to be cut.
  DrawScaledGlyph('H', 16, 20, 165, 50, right.pixels.data());
  EXPECT_EQ(right(175, 69), kInk);
  EXPECT_EQ(right(175, 70), 0);
  EXPECT_EQ(right(0, 52), kUntouched);
  EXPECT_EQ(right.Changed(), 11 * 20 + 10);

  // A glyph wholly off the screen, or with a zero or negative size, must return without drawing,
  // and before it divides by a zero width or height.
  Surface gone;
  DrawScaledGlyph('H', 16, 20, -100, 50, gone.pixels.data());
  DrawScaledGlyph('H', 16, 20, 50, 220, gone.pixels.data());
  DrawScaledGlyph('H', 16, 0, 50, 50, gone.pixels.data());
  DrawScaledGlyph('H', 16, -3, 50, 50, gone.pixels.data());
  DrawScaledGlyph('H', 0, 20, 50, 50, gone.pixels.data());
  EXPECT_EQ(gone.Changed(), 0);
}

// The stepped stretch against the plain one that divides for every pixel:
// every character code at every size the game draws and many others, and at
// places that cut the glyph and its shadow at each edge of the screen.
TEST_F(Fonts, ScaledGlyphStepsAsThePlainOneDivides) {
  for (int i = 0; i < 256 * 120; ++i) {
    const uint32_t hash = static_cast<uint32_t>(i) * 2654435761u;
    // The low bit is set so that ink is always odd and cannot be mistaken for black or for the
    // even marker colour. About a quarter of the pixels are transparent.
    LargeFont[i] = (hash >> 13) % 4 == 0 ? kLargeFontKey : static_cast<uint16_t>(hash >> 16 | 1);
  }
  // Only the rows a glyph may touch are compared and put back after each
  // draw; a stray write anywhere else stays and fails the last comparison.
  static_assert(kUntouched == 0x5A5A, "put back bytewise");
  const std::vector<uint16_t> blank(176 * 220, kUntouched);
  std::vector<uint16_t> plain(blank), stepped(blank);
  int drawn = 0;
  auto compare = [&](int c, int w, int h, int x, int y) {
    DrawScaledGlyphPlain(static_cast<char>(c), w, h, x, y, plain.data());
    DrawScaledGlyph(static_cast<char>(c), w, h, x, y, stepped.data());
    // The rows run from y to y + h inclusive, the last one for the shadow, both ends clamped to
    // the screen. For y = -4 and h = 13 that is rows 0 to 9. A glyph fully above or below gives
    // zero bytes, which compare equal.
    const size_t top = 176 * static_cast<size_t>(std::clamp(y, 0, 220));
    const size_t bytes = 176 * sizeof(uint16_t) * static_cast<size_t>(std::clamp(y + std::max(h, 0) + 1, 0, 220)) -
                         top * sizeof(uint16_t);
    ASSERT_EQ(std::memcmp(plain.data() + top, stepped.data() + top, bytes), 0)
        << "character " << c << " at " << w << "x" << h << " (" << x << ", " << y << ")";
    // Counts the draws that left a mark, so that the final check can tell real agreement from two
    // blank surfaces.
    drawn += std::memcmp(plain.data() + top, blank.data() + top, bytes) != 0;
    std::memset(plain.data() + top, 0x5A, bytes);
    std::memset(stepped.data() + top, 0x5A, bytes);
  };
  const std::pair<int, int> gameSizes[] = {{11, 13}, {11, 10}, {10, 10}};
  for (auto [w, h] : gameSizes) {
    // Each edge alone, crossed by the glyph, its shadow or neither, then the corners.
    const int xs[] = {-w - 1, -w, -w + 1, -3, 0, 1, 174 - w, 175 - w, 176 - w, 177 - w, 174, 175, 176};
    // For h = 13, y = -14 hides even the shadow, -13 shows only its row 0, and -12 brings in one
    // glyph row. At the bottom 206 fits everything, 207 cuts the shadow and 208 cuts the glyph
    // too.
    const int ys[] = {-h - 1, -h, -h + 1, -4, 0, 1, 218 - h, 219 - h, 220 - h, 221 - h, 218, 219, 220};
    std::vector<std::pair<int, int>> places;
    for (int x : xs) places.emplace_back(x, 101);
    for (int y : ys) places.emplace_back(83, y);
    for (int x : {-3, 175 - w, 174}) {
      for (int y : {-4, 219 - h, 218}) places.emplace_back(x, y);
    }
    for (int c = 0; c < 256; ++c) {
      if (GlyphMap[c] == 0 && c % 37 != 0) continue;  // all without a glyph draw nothing alike
      // A failed ASSERT inside the lambda only leaves the lambda, so this wrapper is what stops
      // the test at the first mismatch.
      for (auto [x, y] : places) ASSERT_NO_FATAL_FAILURE(compare(c, w, h, x, y));
    }
  }
  // Shrunk, stretched and wider or taller than the screen.
  std::vector<std::pair<int, int>> sizes = {{180, 13}, {11, 230}, {180, 230}};
  // Sizes on either side of the cell's 16 x 40 and of half its height, plus zero and negative ones
  // that must draw nothing.
  for (int w : {-2, 0, 1, 2, 3, 5, 7, 15, 16, 17, 31, 33, 64}) {
    for (int h : {-1, 0, 1, 3, 7, 13, 19, 20, 21, 39, 40, 41, 80}) sizes.emplace_back(w, h);
  }
  const std::pair<int, int> places[] = {{40, 30}, {-9, 200}, {170, -6}};
  for (int c = 0; c < 256; ++c) {
    if (GlyphMap[c] == 0 && c % 37 != 0) continue;  // all without a glyph draw nothing alike
    for (auto [w, h] : sizes) {
      for (auto [x, y] : places) ASSERT_NO_FATAL_FAILURE(compare(c, w, h, x, y));
    }
  }
  EXPECT_TRUE(stepped == blank);
  EXPECT_TRUE(plain == blank);
  EXPECT_GT(drawn, 10000);
}

// The two highest bits share stroke 0 and bits 0x08 and 0x04 share stroke 3. A stroke is two
// pixels of colour and one of black. In 0xA0 strokes 0 and 1 overlap, and the second covers the
// first one's black, giving CCCB.
TEST_F(Fonts, SmallGlyphSqueezesEightBitsIntoSixStrokes) {
  // C colour, B black, . untouched; columns x ... x + 8.
  const std::pair<uint8_t, const char*> cases[] = {
      {0xC0, "CCB......"}, {0x80, "CCB......"}, {0x40, "CCB......"}, {0x20, ".CCB....."},
      {0x10, "..CCB...."}, {0x08, "...CCB..."}, {0x04, "...CCB..."}, {0x02, "....CCB.."},
      {0x01, ".....CCB."}, {0xA0, "CCCB....."}, {0x90, "CCCCB...."}, {0xFF, "CCCCCCCB."},
      {0x00, "........."},
  };
  const uint16_t colour = 0xFFE0;
  for (auto [bits, pattern] : cases) {
    std::memset(SmallFont, 0, sizeof SmallFont);
    // A glyph takes 16 bytes, one per row, so offset 3 is drawn at y = 30 + 3.
    SmallFont[16 * 'a' + 3] = bits;
    Surface s;
    DrawSmallGlyph('a', 20, 30, colour, s.pixels.data());
    std::string row;
    for (int x = 20; x < 29; ++x) {
      uint16_t p = s(x, 33);
      row += p == colour ? 'C' : p == 0 ? 'B' : p == kUntouched ? '.' : '?';
    }
    EXPECT_EQ(row, pattern) << std::hex << int(bits);
    EXPECT_EQ(s.Changed(), static_cast<int>(row.size() - std::count(row.begin(), row.end(), '.')));
  }
}

// The "a" puts colour at columns 5 and 6 and black at 7. The "b" starts at 6 and overwrites 6 and
// 7 with colour, so only its own black at 8 remains. The third glyph starts at x = 22, and its
// last row is y = 5 + 15.
TEST_F(Fonts, SmallTextAdvancesSixAndTheNextGlyphCoversTheBlack) {
  SmallFont[16 * 'a'] = 0x01;
  SmallFont[16 * 'b'] = 0xC0;
  SmallFont[16 * 0xE9 + 15] = 0x20;  // codes above 127 index the table unsigned
  Surface s;
  DrawSmallText("ab\xE9", 10, 5, kInk, s.pixels.data());
  std::string row;
  for (int x = 10; x < 24; ++x) row += s(x, 5) == kInk ? 'C' : s(x, 5) == 0 ? 'B' : '.';
  EXPECT_EQ(row, ".....CCCB.....");
  EXPECT_EQ(s(23, 20), kInk);
  EXPECT_EQ(s(24, 20), kInk);
  EXPECT_EQ(s(25, 20), 0);
}

// A hostile font, every bit of the small font set and every pixel of the
// large one opaque, drawn at and across each edge of a frame-sized surface
// and of a panel strip, both kept between guard rows in one block: every
// pixel that changes lies in the surface and in the glyph's own box, so
// nothing wraps round a side or reaches past the top or bottom.
TEST_F(Fonts, EveryDrawingStaysInsideItsSurface) {
  std::memset(SmallFont, 0xFF, sizeof SmallFont);
  std::fill(LargeFont, LargeFont + 256 * 120, kInk);
  struct Drawing {
    const char* name;
    int w, h;  // the box a glyph may touch, shadow included
    void (*draw)(int x, int y, uint16_t* surface, int rows);
  };
  const Drawing drawings[] = {
      {"small", 8, 16, [](int x, int y, uint16_t* s, int rows) { DrawSmallGlyph('\xFF', x, y, kInk, s, rows); }},
      {"big", 17, 21, [](int x, int y, uint16_t* s, int rows) { DrawBigGlyph('W', x, y, s, rows); }},
      {"scaled", 12, 14, [](int x, int y, uint16_t* s, int rows) { DrawScaledGlyph('W', 11, 13, x, y, s, rows); }},
      {"plain", 12, 14, [](int x, int y, uint16_t* s, int rows) { DrawScaledGlyphPlain('W', 11, 13, x, y, s, rows); }},
  };
  constexpr int kGuardRows = 48;
  for (int rows : {220, 44}) {
    std::vector<uint16_t> block(176 * static_cast<size_t>(rows + 2 * kGuardRows), kUntouched);
    uint16_t* surface = block.data() + 176 * kGuardRows;
    for (const Drawing& d : drawings) {
      int drawn = 0;
      for (int x : {-d.w, -d.w + 1, -1, 0, 1, 168 - d.w, 175 - d.w, 176 - d.w, 177 - d.w, 170, 175, 176}) {
        for (int y : {-d.h, -d.h + 1, -1, 0, rows - d.h - 1, rows - d.h, rows - d.h + 1, rows - 1, rows}) {
          d.draw(x, y, surface, rows);
          for (size_t i = 0; i < block.size(); ++i) {
            if (block[i] == kUntouched) continue;
            const int px = static_cast<int>(i % 176), py = static_cast<int>(i / 176) - kGuardRows;
            ASSERT_TRUE(py >= 0 && py < rows && px >= x && px < x + d.w && py >= y && py < y + d.h)
                << d.name << " in " << rows << " rows at (" << x << ", " << y << ") wrote (" << px << ", " << py
                << ")";
            block[i] = kUntouched;
            ++drawn;
          }
        }
      }
      EXPECT_GT(drawn, 100) << d.name;
    }
  }
}

}  // namespace
