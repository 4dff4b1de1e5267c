// Where the 176 x 220 picture goes in the window: always a whole number of
// screen pixels per game pixel, so the pixel art stays crisp. Under it, where
// the status line is shown, its strip (see PlatformStripFactor).
#pragma once

struct SdlRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The window rows the status strip takes under a picture at `factor`; 0
// when `strip` is false (--no-status).
int SdlStripHeight(int factor, bool strip);
// The window's scale factor: the largest whole factor at which the picture
// (and the strip under it) fits the usable desktop area (at least 1), or
// `requested` (> 0) when that is smaller: a window larger than the screen
// could not be seen whole.
int SdlWindowScale(int requested, int usableWidth, int usableHeight, bool strip = false);
// The window's size (w, h; x and y 0) at scale `scale`: the picture's, and
// the strip's rows below it.
SdlRect SdlWindowSize(int scale, bool strip);
// The picture's place in an output of this size: scaled by the largest whole
// factor at which it and the strip under it fit (at least 1), the two
// centred together; the rest stays black. Where the output leaves no room
// for the strip below, the picture is a factor smaller than it would be alone.
SdlRect SdlFitPicture(int outputWidth, int outputHeight, bool strip = false);
// The strip's place under `picture` (as SdlFitPicture gives it): `width` x
// `rows` strip pixels magnified PlatformStripFactor(picture factor) times,
// centred below the picture.
SdlRect SdlPlaceStrip(const SdlRect& picture, int width, int rows);
