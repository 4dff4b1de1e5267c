// Loading and drawing the two fonts.
#include "resources/font.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "resources/archive.h"
#include "resources/blit.h"
#include "resources/image.h"

// Null before LoadFonts, after FreeFonts and when the allocation fails. LargeCell tests for that,
// so large text then draws nothing.
uint16_t* LargeFont = nullptr;
int8_t GlyphMap[256];
uint8_t SmallFont[kSmallFontBytes];

namespace {

constexpr int kScreenColumns = kSurfaceWidth;
constexpr int kScreenRows = kTextScreenRows;
constexpr int kBigGlyphRows = 20;
constexpr int kSmallAdvance = 6;
// The large font's characters in glyph order; "0" is listed twice and keeps
// its later place.
constexpr char kLargeCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567890.,'!()* ";
// The small font's six columns, each lit by these bits of the row byte.
constexpr uint8_t kSmallColumnBits[kSmallAdvance] = {0xC0, 0x20, 0x10, 0x0C, 0x02, 0x01};

// Callers clip first: column 176 of one row would land in column 0 of the next.
size_t At(int x, int y) { return static_cast<size_t>(y) * kSurfaceWidth + x; }

// The top-left pixel of the character's large-font cell, or nullptr.
const uint16_t* LargeCell(char character) {
  // The cast keeps codes above 127 from becoming negative indexes where char is signed.
  int glyph = GlyphMap[static_cast<unsigned char>(character)];
  if (glyph <= 0 || !LargeFont) return nullptr;
  // Glyph numbers start at 1, so "0", number 37, is cell 36: row 2, column 4, which starts at
  // pixel 2 * 40 * 256 + 4 * 16 = 20544.
  int cellRow = (glyph - 1) / 16;
  int cellColumn = (glyph - 1) % 16;
  return LargeFont + static_cast<size_t>(cellRow) * kLargeCellHeight * kLargeFontWidth +
         static_cast<size_t>(cellColumn) * kLargeCellWidth;
}

bool OnScreen(int x, int y, int rows) { return x >= 0 && x < kScreenColumns && y >= 0 && y < rows; }

// A pixel of a surface `rows` high, left out where it falls outside.
void Put(uint16_t* surface, int x, int y, int rows, uint16_t colour) {
  if (OnScreen(x, y, rows)) surface[At(x, y)] = colour;
}

// The steps first ... last - 1 of a stretch of `size` steps starting at
// `start` that fall on 0 ... limit - 1.
struct Steps {
  int first, last;
};
Steps VisibleSteps(int start, int size, int limit) {
  // With a limit of 176, 24 steps starting at 170 keep 0 ... 5, and starting at -5 they keep 5 ...
  // 23. A stretch wholly outside, or a size of zero or less, gives first == last. The sums are
  // 64-bit so that no int start can overflow them.
  const int64_t first = std::clamp<int64_t>(-static_cast<int64_t>(start), 0, std::max(size, 0));
  const int64_t last = std::clamp<int64_t>(static_cast<int64_t>(limit) - start, first, std::max(size, 0));
  return {static_cast<int>(first), static_cast<int>(last)};
}

// source[k - first] = k * span / size for the visible steps, as the plain
// drawing divides: one division, then a remainder carried step by step.
void StretchSteps(Steps steps, int size, int span, uint16_t* source) {
  // The size must be above zero; DrawScaledGlyph returns on an empty stretch before it gets here.
  // For span 16 and size 24 the remainder runs 0, 16, 8, 0, 16, 8 and the quotients are 0, 0, 1,
  // 2, 2, 3.
  const int64_t start = static_cast<int64_t>(steps.first) * span;
  int64_t quotient = start / size, remainder = start % size;
  const int64_t whole = span / size, rest = span % size;
  for (int k = steps.first; k < steps.last; ++k) {
    source[k - steps.first] = static_cast<uint16_t>(quotient);
    quotient += whole;
    remainder += rest;
    // One subtraction is enough, as the old remainder and `rest` are both below `size`.
    if (remainder >= size) {
      remainder -= size;
      ++quotient;
    }
  }
}

// One row of a stretched glyph: source[column[k]] onto line[k] for k < count,
// the first `shadowed` casting their shadow onto below[k + 1]. A pixel keeps
// what is under it where the source is transparent, with no branch on that.
void StretchRow(const uint16_t* source, const uint16_t* column, int count, int shadowed, uint16_t* line,
                uint16_t* below) {
  int k = 0;
  for (; k < shadowed; ++k) {
    const uint16_t p = source[column[k]];
    // The mask is all ones for a transparent pixel and zero for a solid one, so the same two
    // operations either keep the old pixel or replace it.
    const uint16_t keep = p == kLargeFontKey ? 0xFFFF : 0;
    // A solid pixel blackens its shadow's place in the next row. That row is painted later, so the
    // glyph's own pixels cover the shadow where they meet.
    below[k + 1] &= keep;
    line[k] = static_cast<uint16_t>((line[k] & keep) | (p & ~keep));
  }
  // These last pixels have no room for a shadow. With `shadowed` at 0 the loop above never runs,
  // so `below` may be null.
  for (; k < count; ++k) {
    const uint16_t p = source[column[k]];
    const uint16_t keep = p == kLargeFontKey ? 0xFFFF : 0;
    line[k] = static_cast<uint16_t>((line[k] & keep) | (p & ~keep));
  }
}

}  // namespace

void LoadFonts(const char* largeName, const char* smallName) {
  // The buffer is allocated once and reused by later calls. Filling it with the key colour makes
  // the glyphs invisible, not garbage, if the picture then fails to load.
  if (!LargeFont) {
    LargeFont = static_cast<uint16_t*>(std::malloc(sizeof(uint16_t) * kLargeFontWidth * kLargeFontHeight));
    if (LargeFont) {
      for (int i = 0; i < kLargeFontWidth * kLargeFontHeight; ++i) LargeFont[i] = kLargeFontKey;
    }
  }
  if (LargeFont) LoadImage(largeName, kLargeFontWidth, kLargeFontHeight, LargeFont);
  std::memset(GlyphMap, 0, sizeof GlyphMap);
  // Numbering from 1 leaves 0 for characters without a glyph, lower-case letters among them.
  for (int i = 0; kLargeCharacters[i] != 0; ++i) {
    GlyphMap[static_cast<unsigned char>(kLargeCharacters[i])] = static_cast<int8_t>(i + 1);
  }
  LoadEntry(smallName, SmallFont, sizeof SmallFont);
}

void FreeFonts() {
  std::free(LargeFont);
  // Clearing the pointer stops LargeCell from handing out freed memory and lets LoadFonts allocate
  // again.
  LargeFont = nullptr;
}

void DrawBigGlyph(char character, int x, int y, uint16_t* surface, int rows) {
  const uint16_t* cell = LargeCell(character);
  if (!cell) return;
  for (int r = 0; r < kBigGlyphRows; ++r) {
    // Design rows are stored twice, so every second one is read: r = 19 takes stored row 38.
    const uint16_t* source = cell + static_cast<size_t>(2 * r) * kLargeFontWidth;
    for (int k = 0; k < kLargeCellWidth; ++k) {
      uint16_t p = source[k];
      if (p == kLargeFontKey) continue;
      // Shadow and pixel are clipped separately, so a solid pixel in column -1 still shades column
      // 0. The scaled drawings drop both.
      Put(surface, x + k + 1, y + r + 1, rows, 0);
      Put(surface, x + k, y + r, rows, p);
    }
  }
}

void DrawBigText(const char* text, int x, int y, uint16_t* surface, int rows) {
  // A character without a glyph still takes up its 16 columns. Going left to right lets each glyph
  // cover the shadow its neighbour spilled into its first column.
  for (int i = 0; text[i] != 0; ++i) DrawBigGlyph(text[i], x + i * kLargeCellWidth, y, surface, rows);
}

void DrawScaledGlyphPlain(char character, int w, int h, int x, int y, uint16_t* surface, int rows) {
  const uint16_t* cell = LargeCell(character);
  if (!cell || h <= 0) return;
  for (int i = 0; i < h; ++i) {
    int64_t sourceRow = static_cast<int64_t>(i) * kLargeCellHeight / h;
    const uint16_t* source = cell + static_cast<size_t>(sourceRow) * kLargeFontWidth;
    for (int j = 0; j < w; ++j) {
      // The division is reached only for w above zero, since the loop does not run otherwise.
      uint16_t p = source[static_cast<int64_t>(j) * kLargeCellWidth / w];
      int tx = x + j;
      int ty = y + i;
      if (p == kLargeFontKey || !OnScreen(tx, ty, rows)) continue;
      Put(surface, tx + 1, ty + 1, rows, 0);
      surface[At(tx, ty)] = p;
    }
  }
}

void DrawScaledGlyph(char character, int w, int h, int x, int y, uint16_t* surface, int surfaceRows) {
  const uint16_t* cell = LargeCell(character);
  if (!cell || h <= 0) return;
  // Row steps are stored in an array of kScreenRows entries, so a taller surface must be cut to
  // that height.
  surfaceRows = std::clamp(surfaceRows, 0, kScreenRows);
  const Steps columns = VisibleSteps(x, w, kScreenColumns);
  const Steps rows = VisibleSteps(y, h, surfaceRows);
  // This also catches a width of zero or less, which StretchSteps could not divide by.
  if (columns.first >= columns.last || rows.first >= rows.last) return;
  uint16_t sourceColumn[kScreenColumns];
  uint16_t sourceRow[kScreenRows];
  StretchSteps(columns, w, kLargeCellWidth, sourceColumn);
  StretchSteps(rows, h, kLargeCellHeight, sourceRow);
  const int count = columns.last - columns.first;
  // Only pixels up to column 174 have room for a shadow on their right. At x = 170 and w = 24, six
  // columns are visible and five cast one. The result cannot be negative, because the first
  // visible column is at most 175.
  const int shadowed =
      static_cast<int>(std::min<int64_t>(columns.last, int64_t{kScreenColumns} - 1 - x) - columns.first);
  for (int i = rows.first; i < rows.last; ++i) {
    const int ty = y + i;
    uint16_t* line = surface + At(x + columns.first, ty);
    // The surface's last row has no row below it to take a shadow.
    const bool lastRow = ty + 1 == surfaceRows;
    StretchRow(cell + static_cast<size_t>(sourceRow[i - rows.first]) * kLargeFontWidth, sourceColumn, count,
               lastRow ? 0 : shadowed, line, lastRow ? nullptr : line + kSurfaceWidth);
  }
}

void DrawScaledText(const char* text, int w, int h, int x, int y, uint16_t* surface, int rows) {
  for (int i = 0; text[i] != 0; ++i) DrawScaledGlyph(text[i], w, h, x + i * w, y, surface, rows);
}

void DrawSmallGlyph(char character, int x, int y, uint16_t colour, uint16_t* surface, int rows) {
  const uint8_t* glyph = SmallFont + static_cast<size_t>(static_cast<unsigned char>(character)) * kSmallGlyphRows;
  for (int r = 0; r < kSmallGlyphRows; ++r) {
    uint8_t bits = glyph[r];
    for (int k = 0; k < kSmallAdvance; ++k) {
      // Eight bits become six columns, two of which light up if either of their two bits is set.
      if (!(bits & kSmallColumnBits[k])) continue;
      // Black goes down first and later columns paint over it, so it survives only right of a
      // stroke. Bits 0x30 light columns 1 and 2, giving colour in 1 ... 3 and black in 4.
      Put(surface, x + k + 2, y + r, rows, 0);
      Put(surface, x + k + 1, y + r, rows, colour);
      Put(surface, x + k, y + r, rows, colour);
    }
  }
}

void DrawSmallText(const char* text, int x, int y, uint16_t colour, uint16_t* surface, int rows) {
  // Each glyph reaches two columns into the next one's place, so the left-to-right order decides
  // which pixels stay on top.
  for (int i = 0; text[i] != 0; ++i) DrawSmallGlyph(text[i], x + i * kSmallAdvance, y, colour, surface, rows);
}
