// Block copies, fades and outlines.
#include "resources/blit.h"

#include <cstddef>

namespace {

// Does no bounds check: Plot tests the position first, while the two blits rely on their caller.
size_t At(int x, int y) { return static_cast<size_t>(y) * kSurfaceWidth + x; }

// Scales each channel on its own: red 31 at level 32 gives 31 * 32 >> 6 = 15. Level must stay in 0
// ... 64, since a channel grown past its field would spill into its neighbour.
uint16_t Faded(uint16_t p, int level) {
  int r = ((p >> 11) * level) >> 6;
  int g = (((p >> 5) & 63) * level) >> 6;
  int b = ((p & 31) * level) >> 6;
  return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

void Plot(uint16_t* surface, int x, int y, int rows, uint16_t colour) {
  if (x >= 0 && x < kSurfaceWidth && y >= 0 && y < rows) surface[At(x, y)] = colour;
}

}  // namespace

void Blit(uint16_t* surface, const uint16_t* image, int w, int h, int x, int y, int mode) {
  for (int row = 0; row < h; ++row) {
    const uint16_t* from = image + static_cast<size_t>(row) * w;
    uint16_t* to = surface + At(x, y + row);
    // Any mode other than 1 copies opaquely.
    if (mode == 1) {
      for (int col = 0; col < w; ++col) {
        if (from[col] != kKeyColour) to[col] = from[col];
      }
    } else {
      for (int col = 0; col < w; ++col) to[col] = from[col];
    }
  }
}

void BlitFaded(uint16_t* surface, const uint16_t* image, int w, int h, int x, int y, int level) {
  // Each pixel is read before it is written, so the image may be the surface.
  for (int row = 0; row < h; ++row) {
    // The image steps by w and the surface by 176, so fading several rows in place needs w = 176.
    const uint16_t* from = image + static_cast<size_t>(row) * w;
    uint16_t* to = surface + At(x, y + row);
    for (int col = 0; col < w; ++col) to[col] = Faded(from[col], level);
  }
}

void DrawFrame(uint16_t* surface, int x0, int y0, int x1, int y1, int rows, uint16_t colour) {
  if (y0 >= 0 && y0 < rows) {
    for (int x = x0; x <= x1; ++x) {
      Plot(surface, x, y0, rows, colour);
      Plot(surface, x, y0 + 1, rows, colour);
    }
  }
  if (y1 >= 0 && y1 < rows) {
    for (int x = x0; x <= x1; ++x) {
      Plot(surface, x, y1, rows, colour);
      Plot(surface, x, y1 + 1, rows, colour);
    }
  }
  // The last column is refused too, as the band's second column would be 176.
  if (x0 >= 0 && x0 < kSurfaceWidth - 1) {
    for (int y = y0; y <= y1; ++y) {
      Plot(surface, x0, y, rows, colour);
      Plot(surface, x0 + 1, y, rows, colour);
    }
  }
  if (x1 >= 0 && x1 < kSurfaceWidth - 1) {
    // Runs one row further than the left band, because the horizontal bands stop at x1 and leave
    // the corner (x1 + 1, y1 + 1) open.
    for (int y = y0; y <= y1 + 1; ++y) {
      Plot(surface, x1, y, rows, colour);
      Plot(surface, x1 + 1, y, rows, colour);
    }
  }
}
