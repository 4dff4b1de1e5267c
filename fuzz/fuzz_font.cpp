// The two fonts from outside, then every glyph drawn at and across each edge
// of the frame buffer and of a panel strip. Input: the small font's length
// (2 bytes), a stretched glyph's width and height (a byte each), the small
// font "antique.fnt", then the large font "font.tga". Whatever the large font
// loads, its pixels are then the rest of the input over and over, so the
// drawing sees every colour and key the fuzzer makes.
//
// Each surface lies between guard rows in one block. After drawing every
// glyph at one edge's places, no pixel outside the surface or outside the
// box those glyphs may touch has changed: nothing wraps round a side, nothing
// reaches past the top or the bottom.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_support.h"
#include "resources/archive.h"
#include "resources/font.h"

namespace {
constexpr int kWidth = 176;
constexpr int kGuardRows = 48;  // more than any glyph is tall
constexpr uint16_t kUntouched = 0x5A5A;
// Every character the large font has, and one it has not.
constexpr char kLargeCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,'!()* a";

struct Drawing {
  int w, h;  // the box one glyph may touch, its shadow or black edge included
  int glyphW, glyphH;  // the size asked of a stretched glyph
  void (*draw)(const Drawing& d, int x, int y, uint16_t* surface, int rows);
};

void DrawSmall(const Drawing&, int x, int y, uint16_t* surface, int rows) {
  for (int c = 0; c < 256; ++c) DrawSmallGlyph(static_cast<char>(c), x, y, 0xFFFF, surface, rows);
}

void DrawBig(const Drawing&, int x, int y, uint16_t* surface, int rows) {
  for (const char* c = kLargeCharacters; *c; ++c) DrawBigGlyph(*c, x, y, surface, rows);
}

void DrawScaled(const Drawing& d, int x, int y, uint16_t* surface, int rows) {
  for (const char* c = kLargeCharacters; *c; ++c) DrawScaledGlyph(*c, d.glyphW, d.glyphH, x, y, surface, rows);
}

struct Box {
  int x0, y0, x1, y1;  // columns x0 ... x1 - 1, rows y0 ... y1 - 1
};

// A surface of `rows` rows with its guard rows above and below.
struct Guarded {
  explicit Guarded(int rows) : rows(rows), block(static_cast<size_t>(kWidth) * (rows + 2 * kGuardRows), kUntouched) {}
  uint16_t* Surface() { return block.data() + static_cast<size_t>(kWidth) * kGuardRows; }
  // Aborts when a pixel outside `allowed` changed; then clears the block.
  // Row by row with memcmp: the pixels themselves are not what is fuzzed.
  void Check(Box allowed) {
    static const std::vector<uint16_t> blank(kWidth, kUntouched);
    const int top = std::clamp(allowed.y0, 0, rows), bottom = std::clamp(allowed.y1, top, rows);
    const int left = std::clamp(allowed.x0, 0, kWidth), right = std::clamp(allowed.x1, left, kWidth);
    for (int y = -kGuardRows; y < rows + kGuardRows; ++y) {
      const uint16_t* line = Surface() + static_cast<ptrdiff_t>(y) * kWidth;
      const bool inBox = y >= top && y < bottom;
      const size_t before = inBox ? left : kWidth, after = inBox ? kWidth - right : 0;
      if (std::memcmp(line, blank.data(), before * sizeof(uint16_t)) != 0) std::abort();
      if (std::memcmp(line + kWidth - after, blank.data(), after * sizeof(uint16_t)) != 0) std::abort();
    }
    std::fill(block.begin(), block.end(), kUntouched);
  }
  int rows;
  std::vector<uint16_t> block;
};

// Draws at each place of one edge (or corner), then checks the block.
void DrawAlong(const Drawing& d, Guarded* g, const std::vector<std::pair<int, int>>& places) {
  Box box{kWidth, g->rows, 0, 0};
  for (auto [x, y] : places) {
    d.draw(d, x, y, g->Surface(), g->rows);
    box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + d.w), std::max(box.y1, y + d.h)};
  }
  g->Check(box);
}

void DrawAtEveryEdge(const Drawing& d, Guarded* g) {
  const int midX = kWidth / 2 - d.w / 2, midY = g->rows / 2 - d.h / 2;
  const int lastX = kWidth - d.w, lastY = g->rows - d.h;
  const std::vector<std::vector<std::pair<int, int>>> edges = {
      {{-d.w, midY}, {-d.w + 1, midY}, {-1, midY}, {0, midY}},                   // left
      {{lastX, midY}, {lastX + 1, midY}, {kWidth - 1, midY}, {kWidth, midY}},    // right
      {{midX, -d.h}, {midX, -d.h + 1}, {midX, -1}, {midX, 0}},                   // top
      {{midX, lastY}, {midX, lastY + 1}, {midX, g->rows - 1}, {midX, g->rows}},  // bottom
      {{-1, -1}},
      {{lastX + 1, -1}},
      {{-1, lastY + 1}},
      {{lastX + 1, lastY + 1}},
  };
  for (const auto& places : edges) DrawAlong(d, g, places);
}

// A stretched size from one byte: -2 ... 61, the empty and negative ones included.
int StretchedSize(uint8_t byte) { return byte % 64 - 2; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  FuzzReader in(input, size);
  size_t smallSize = in.Byte();
  smallSize |= static_cast<size_t>(in.Byte()) << 8;
  const int glyphW = StretchedSize(in.Byte()), glyphH = StretchedSize(in.Byte());
  const uint8_t* small = in.Rest();
  smallSize = std::min(smallSize, in.RestSize());
  const uint8_t* large = small + smallSize;
  const size_t largeSize = in.RestSize() - smallSize;

  const std::string indexPath = ScratchFolder() + "/f.idx";
  const std::string dataPath = ScratchFolder() + "/f.dat";
  WriteFuzzArchive(indexPath, dataPath, {{"antique.fnt", small, smallSize}, {"font.tga", large, largeSize}});
  ResetArchives();
  OpenArchive(indexPath.c_str(), dataPath.c_str(), 1);
  std::fill(SmallFont, SmallFont + kSmallFontBytes, 0);
  LoadFonts("font.tga", "antique.fnt");
  if (!LargeFont) std::abort();
  if (largeSize > 0) FillTiled(LargeFont, sizeof(uint16_t) * kLargeFontWidth * kLargeFontHeight, large, largeSize);

  const Drawing drawings[] = {
      {8, 16, 0, 0, DrawSmall},
      {17, 21, 0, 0, DrawBig},
      {std::max(glyphW, 0) + 1, std::max(glyphH, 0) + 1, glyphW, glyphH, DrawScaled},
      {12, 14, 11, 13, DrawScaled},  // the titles' size
  };
  static Guarded frame(kTextScreenRows), strip(44);
  for (Guarded* g : {&frame, &strip}) {
    for (const Drawing& d : drawings) DrawAtEveryEdge(d, g);
  }
  FreeFonts();
  ResetArchives();
  return 0;
}
