// The desktop window's own scaler: the 176 x 220 RGB565 picture enlarged by a
// whole factor, nearest neighbour, into a 32-bit output in the window's pixel
// format. Used where the window is drawn in software (no GPU), so that a frame
// costs only the pixels that changed. No SDL here, so it can be tested alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Widens an RGB565 colour to 8 bits a channel by repeating each field's top
// bits, so black stays 0 and white 255: the colours a screenshot holds.
void WidenRgb565(uint16_t colour, uint8_t* red, uint8_t* green, uint8_t* blue);

// A box of picture pixels: columns [left, right), rows [top, bottom).
struct PictureBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Where the enlarged picture goes.
struct ScaleTarget {
  uint32_t* pixels = nullptr;  // the output's top-left pixel
  int width = 0;               // the output's size in pixels
  int height = 0;
  size_t stride = 0;           // pixels from one output row to the next
  int x = 0;                   // where the picture's top-left pixel lands; may lie outside
  int y = 0;
  int factor = 1;              // output pixels per picture pixel, each way (>= 1)
};

// Writes the part of the output that `box` of the picture (176 pixels a row)
// covers once enlarged, picture pixel (px, py) becoming palette[colour] at
// output pixels [x + px * factor, x + (px + 1) * factor) x the same for y;
// whatever falls outside the output is left out, the rest of the output is
// not touched. The box must lie within the picture. The plain way: every
// output pixel looked up on its own.
void ScalePicturePlain(const uint16_t* picture, PictureBox box, const uint32_t* palette, const ScaleTarget& target);
// The same output as ScalePicturePlain: each picture row converted once, then
// copied to the other output rows it covers.
void ScalePicture(const uint16_t* picture, PictureBox box, const uint32_t* palette, const ScaleTarget& target);

// The whole of a `width` x `height` RGB565 image (row-major, `width` pixels
// a row), enlarged as ScalePicturePlain enlarges the picture: image pixel
// (px, py) becomes palette[colour] at output pixels [x + px * factor, x +
// (px + 1) * factor) x the same for y, what falls outside left out. For the
// status strip, which changes seldom.
void ScaleImage(const uint16_t* pixels, int width, int height, const uint32_t* palette, const ScaleTarget& target);

// The smallest box holding every pixel where the two 176 x 220 pictures
// differ; an empty box (left == right) when they are the same.
PictureBox ChangedBox(const uint16_t* before, const uint16_t* after);
