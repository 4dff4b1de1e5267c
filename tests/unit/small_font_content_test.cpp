// The small font as the generator makes it, drawn by the game's own
// DrawSmallGlyph: letters that are easy to take for one another at 1x stay
// apart, and the glyphs keep the font's heights.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "art/modules.h"
#include "registry.h"
#include "resources/font.h"

namespace {

constexpr int kScreenWidth = 176;
constexpr int kScreenHeight = 220;
constexpr int kCellLeft = 8;  // room on both sides of the glyph's 7 pixels
constexpr int kCellWidth = 7;
constexpr int kRows = 16;
constexpr uint16_t kInk = 0xFFE0;
constexpr uint16_t kPaper = 0x5A5A;

// The pixels one glyph inks, row by row, as a 7-character string of '#' and '.'.
using Shape = std::vector<std::string>;

class SmallFontContent : public testing::Test {
 protected:
  void SetUp() override {
    ContentRegistry registry;
    RegisterFonts(&registry);
    std::vector<uint8_t> font;
    for (const ContentEntry& entry : registry.entries) {
      if (entry.archive == "dravlen1" && entry.name == "antique.fnt") font = entry.make();
    }
    ASSERT_EQ(font.size(), sizeof SmallFont);
    std::memcpy(SmallFont, font.data(), sizeof SmallFont);
  }
  void TearDown() override { std::memset(SmallFont, 0, sizeof SmallFont); }

  static Shape Draw(char character) {
    std::vector<uint16_t> screen(kScreenWidth * kScreenHeight, kPaper);
    DrawSmallGlyph(character, kCellLeft, 0, kInk, screen.data());
    Shape shape(kRows, std::string(kCellWidth, '.'));
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kCellWidth; ++x) {
        if (screen[y * kScreenWidth + kCellLeft + x] == kInk) shape[y][x] = '#';
      }
    }
    return shape;
  }
  static int Differing(const Shape& a, const Shape& b) {
    int n = 0;
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kCellWidth; ++x) n += a[y][x] != b[y][x];
    }
    return n;
  }
  // Separate runs of ink in a row.
  static int Strokes(const std::string& row) {
    int n = 0;
    for (int x = 0; x < kCellWidth; ++x) n += row[x] == '#' && (x == 0 || row[x - 1] == '.');
    return n;
  }
  static std::string Picture(const Shape& shape) {
    std::string text;
    for (const std::string& row : shape) text += row + '\n';
    return text;
  }
};

// The pairs the small size used to blur ("Corputer", "Noney", "Hind"): each
// differs by more than a two-pixel stroke down seven rows. M and N, W and V
// share their legs and differ in how the middle runs instead (below).
TEST_F(SmallFontContent, LettersThatLookAlikeDifferByMoreThanAStroke) {
  constexpr int kStroke = 2 * 7;
  const char* const pairs[] = {"mn", "mr", "MH", "NH", "WU", "WH", "wv", "wu"};
  for (const char* pair : pairs) {
    Shape a = Draw(pair[0]), b = Draw(pair[1]);
    EXPECT_GT(Differing(a, b), kStroke) << pair << "\n" << Picture(a) << "\n" << Picture(b);
  }
}

// N's diagonal steps from one leg to the other without filling a row: a
// filled row between the legs is H's bar.
TEST_F(SmallFontContent, NKeepsItsLegsApartOnEveryRow) {
  Shape n = Draw('N');
  int rows = 0;
  for (const std::string& row : n) {
    if (row.find('#') == std::string::npos) continue;
    ++rows;
    EXPECT_EQ(Strokes(row), 2) << Picture(n);
  }
  EXPECT_EQ(rows, 9);
}

// M's V and W's raised middle join the legs into one stroke six or seven
// pixels wide on some row; N's diagonal and V's converging legs never fill a
// row, so each of the pairs is told apart by its middle.
TEST_F(SmallFontContent, MAndWJoinTheirLegsWhereNAndVNeverDo) {
  const struct {
    char letter;
    bool joined;
  } cases[] = {{'M', true}, {'W', true}, {'N', false}, {'V', false}};
  for (const auto& c : cases) {
    Shape shape = Draw(c.letter);
    bool joined = false;
    for (const std::string& row : shape) {
      const size_t first = row.find('#');
      joined = joined || (Strokes(row) == 1 && row.find_last_of('#') - first + 1 >= 6);
    }
    EXPECT_EQ(joined, c.joined) << c.letter << "\n" << Picture(shape);
  }
}

// Capitals stand on rows 4 ... 12 (Q's tail hangs below), the small letters
// without ascenders on 7 ... 12, and descenders reach row 15.
TEST_F(SmallFontContent, GlyphsKeepTheFontsHeights) {
  struct Group {
    const char* letters;
    int top, bottom;
  };
  const Group groups[] = {{"ABCDEFGHIJKLMNOPRSTUVWXYZ", 4, 12}, {"acemnorsuvwxz", 7, 12}, {"gpqy", 7, 15}};
  for (const Group& group : groups) {
    for (const char* c = group.letters; *c; ++c) {
      Shape shape = Draw(*c);
      int top = -1, bottom = -1;
      for (int y = 0; y < kRows; ++y) {
        if (shape[y].find('#') == std::string::npos) continue;
        if (top < 0) top = y;
        bottom = y;
      }
      EXPECT_EQ(top, group.top) << *c;
      EXPECT_EQ(bottom, group.bottom) << *c;
    }
  }
}

}  // namespace
