// The 2D drawing primitives on RGB565 surfaces. Every surface is 176 pixels
// wide, row-major: the frame buffer or a 176-wide strip such as the panel.
#pragma once

#include <cstdint>

constexpr int kSurfaceWidth = 176;
constexpr uint16_t kKeyColour = 0x001F;  // transparent in keyed blits

// Copies a w x h image with its top-left pixel at (x, y). Mode 0 copies every
// pixel, mode 1 skips the key colour. No clipping.
void Blit(uint16_t* surface, const uint16_t* image, int w, int h, int x, int y, int mode);
// Copies a w x h image to (x, y) darkened to level / 64 (0 black, 64 as it
// is). The image may be the surface itself at the same place. No clipping.
void BlitFaded(uint16_t* surface, const uint16_t* image, int w, int h, int x, int y, int level);
// A two-pixel outline around the box from (x0, y0) to (x1 + 1, y1 + 1), kept
// to columns 0 ... 175 and rows 0 ... rows - 1. A band whose first row or
// column lies outside is left out whole.
void DrawFrame(uint16_t* surface, int x0, int y0, int x1, int y1, int rows, uint16_t colour);
