// Where the 176 x 220 picture goes in the window: always a whole number of
// screen pixels per game pixel, so the pixel art stays crisp.
#pragma once

struct SdlRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The window's scale factor: the largest whole factor at which the picture
// fits the usable desktop area (at least 1), or `requested` (> 0) when that is
// smaller: a window larger than the screen could not be seen whole.
int SdlWindowScale(int requested, int usableWidth, int usableHeight);
// The picture's place in an output of this size: scaled by the largest whole
// factor that fits (at least 1) and centred; the rest stays black.
SdlRect SdlFitPicture(int outputWidth, int outputHeight);
