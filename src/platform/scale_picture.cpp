/*
 * Enlarges RGB565 pictures by a whole factor into a 32-bit pixel buffer, and finds the part of a
 * picture that changed. Colours go through a caller's palette indexed by the raw 16-bit value, so
 * it needs an entry for each value the picture holds. The scalers clip to the target through one
 * helper, and boxes are half-open: right and bottom lie one past the last pixel. Nothing is kept
 * between calls.
 */
#include "platform/scale_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace {
// The output pixels [first, end) on one axis that picture pixels [from, to)
// cover, cut to [0, size).
struct Span {
  int first;
  int end;
};
// With origin -4, factor 3 and pixels 0 to 2, the span -4 to 2 is cut to 0 to 2. Wholly outside
// the target, `end` comes out at or below `first`, which callers must treat as empty.
Span Covered(int origin, int factor, int from, int to, int size) {
  return {std::max(0, origin + from * factor), std::min(size, origin + to * factor)};
}

bool RowsDiffer(const uint16_t* a, const uint16_t* b, int row) {
  return std::memcmp(a + row * kScreenWidth, b + row * kScreenWidth, kScreenWidth * sizeof(uint16_t)) != 0;
}
}  // namespace

void WidenRgb565(uint16_t colour, uint8_t* red, uint8_t* green, uint8_t* blue) {
  const int r = (colour >> 11) & 31, g = (colour >> 5) & 63, b = colour & 31;
  *red = static_cast<uint8_t>((r << 3) | (r >> 2));
  *green = static_cast<uint8_t>((g << 2) | (g >> 4));
  *blue = static_cast<uint8_t>((b << 3) | (b >> 2));
}

// Divides for every output pixel, and gives the same result as ScalePicture. The clipped start is
// never left of or above the origin, so the divisions never see a negative number.
void ScalePicturePlain(const uint16_t* picture, PictureBox box, const uint32_t* palette, const ScaleTarget& target) {
  const Span rows = Covered(target.y, target.factor, box.top, box.bottom, target.height);
  const Span columns = Covered(target.x, target.factor, box.left, box.right, target.width);
  for (int oy = rows.first; oy < rows.end; ++oy) {
    for (int ox = columns.first; ox < columns.end; ++ox) {
      const int px = (ox - target.x) / target.factor, py = (oy - target.y) / target.factor;
      target.pixels[oy * target.stride + ox] = palette[picture[py * kScreenWidth + px]];
    }
  }
}

// Takes an image of any width, its rows packed without gaps, where the other scalers assume
// kScreenWidth pixels a row.
void ScaleImage(const uint16_t* pixels, int width, int height, const uint32_t* palette, const ScaleTarget& target) {
  const Span rows = Covered(target.y, target.factor, 0, height, target.height);
  const Span columns = Covered(target.x, target.factor, 0, width, target.width);
  for (int oy = rows.first; oy < rows.end; ++oy) {
    const uint16_t* source = pixels + static_cast<size_t>((oy - target.y) / target.factor) * width;
    uint32_t* out = target.pixels + oy * target.stride;
    for (int ox = columns.first; ox < columns.end; ++ox) out[ox] = palette[source[(ox - target.x) / target.factor]];
  }
}

void ScalePicture(const uint16_t* picture, PictureBox box, const uint32_t* palette, const ScaleTarget& target) {
  const int factor = target.factor;
  const Span columns = Covered(target.x, factor, box.left, box.right, target.width);
  // Without this return a negative width would turn into a huge byte count below.
  if (columns.first >= columns.end) return;
  const size_t rowBytes = static_cast<size_t>(columns.end - columns.first) * sizeof(uint32_t);
  for (int py = box.top; py < box.bottom; ++py) {
    const Span rows = Covered(target.y, factor, py, py + 1, target.height);
    if (rows.first >= rows.end) continue;
    const uint16_t* source = picture + py * kScreenWidth;
    uint32_t* first = target.pixels + rows.first * target.stride;
    // Output column ox shows picture column (ox - x) / factor: a run of
    // `factor` columns a picture pixel, the first and last runs maybe cut.
    int px = (columns.first - target.x) / factor;
    // With x -4, factor 3 and first column 0, `px` is 1 and the run ends at column 2, so a cut
    // first run still changes colour in the right place.
    int runEnd = target.x + (px + 1) * factor;
    for (int ox = columns.first; ox < columns.end; ++px, runEnd += factor) {
      const uint32_t colour = palette[source[px]];
      const int end = std::min(runEnd, columns.end);
      for (; ox < end; ++ox) first[ox] = colour;
    }
    // The remaining rows of this picture row are copies of the first, limited to the covered
    // columns so that pixels beside the box stay as they were.
    for (int oy = rows.first + 1; oy < rows.end; ++oy) {
      std::memcpy(target.pixels + oy * target.stride + columns.first, first + columns.first, rowBytes);
    }
  }
}

PictureBox ChangedBox(const uint16_t* before, const uint16_t* after) {
  PictureBox box;
  int top = 0, bottom = kScreenHeight;
  while (top < bottom && !RowsDiffer(before, after, top)) ++top;
  // Equal pictures return the box as default-constructed. Past this point row `top` differs, which
  // is what stops the upward scan below.
  if (top == bottom) return box;
  while (!RowsDiffer(before, after, bottom - 1)) --bottom;
  // Starts inside out, so the first differing row sets both edges. Later rows are scanned only as
  // far as they could widen the box: after changes at columns 5 and 9 (left 5, right 10), a change
  // at column 3 moves left alone.
  int left = kScreenWidth, right = 0;
  for (int y = top; y < bottom; ++y) {
    const uint16_t* a = before + y * kScreenWidth;
    const uint16_t* b = after + y * kScreenWidth;
    int x = 0;
    while (x < left && a[x] == b[x]) ++x;
    left = std::min(left, x);
    int end = kScreenWidth;
    while (end > right && a[end - 1] == b[end - 1]) --end;
    right = std::max(right, end);
  }
  box.left = left;
  box.top = top;
  box.right = right;
  box.bottom = bottom;
  return box;
}
