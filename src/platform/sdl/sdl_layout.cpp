/*
 * Chooses one whole scale factor and derives the rectangles from it. FittingFactor serves both the
 * window's scale and the picture's place, and sizing, fitting and centring all measure the strip
 * with SdlStripHeight, so they agree on its rows.
 */
#include "platform/sdl/sdl_layout.h"

#include <algorithm>

#include "platform/platform.h"

namespace {
bool Fits(int factor, int width, int height, bool strip) {
  return kScreenWidth * factor <= width && kScreenHeight * factor + SdlStripHeight(factor, strip) <= height;
}

int FittingFactor(int width, int height, bool strip) {
  // Starts from what the picture alone allows, then steps down for the strip: 800 x 660 starts at
  // min(4, 3) = 3, where no row is left for a strip. Factor 1 is returned even if it does not fit.
  int factor = std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
  while (factor > 1 && !Fits(factor, width, height, strip)) --factor;
  return factor;
}
}  // namespace

int SdlStripHeight(int factor, bool strip) { return strip ? kPlatformStripRows * PlatformStripFactor(factor) : 0; }

int SdlWindowScale(int requested, int usableWidth, int usableHeight, bool strip) {
  const int fitting = FittingFactor(usableWidth, usableHeight, strip);
  return requested > 0 ? std::min(requested, fitting) : fitting;
}

SdlRect SdlWindowSize(int scale, bool strip) {
  SdlRect size;
  size.w = kScreenWidth * scale;
  size.h = kScreenHeight * scale + SdlStripHeight(scale, strip);
  return size;
}

SdlRect SdlFitPicture(int outputWidth, int outputHeight, bool strip) {
  const int factor = FittingFactor(outputWidth, outputHeight, strip);
  SdlRect rect;
  rect.w = kScreenWidth * factor;
  rect.h = kScreenHeight * factor;
  // Negative when the output is narrower than the picture: a width of 100 gives -38.
  rect.x = (outputWidth - rect.w) / 2;
  rect.y = (outputHeight - rect.h - SdlStripHeight(factor, strip)) / 2;
  return rect;
}

SdlRect SdlPlaceStrip(const SdlRect& picture, int width, int rows) {
  const int magnify = PlatformStripFactor(picture.w / kScreenWidth);
  SdlRect rect;
  rect.w = width * magnify;
  rect.h = rows * magnify;
  rect.x = picture.x + (picture.w - rect.w) / 2;
  rect.y = picture.y + picture.h;
  return rect;
}
