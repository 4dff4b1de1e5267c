/*
 * Works out the whole-number scale for the window and the picture's centred rectangle.
 */
#include "platform/sdl/sdl_layout.h"

#include <algorithm>

#include "platform/platform.h"

namespace {
int FittingFactor(int width, int height) {
  // For 1920 x 1080, min(10, 4) gives 4.
  return std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
}
}  // namespace

int SdlWindowScale(int requested, int usableWidth, int usableHeight) {
  const int fitting = FittingFactor(usableWidth, usableHeight);
  return requested > 0 ? std::min(requested, fitting) : fitting;
}

SdlRect SdlFitPicture(int outputWidth, int outputHeight) {
  int factor = FittingFactor(outputWidth, outputHeight);
  SdlRect rect;
  rect.w = kScreenWidth * factor;
  rect.h = kScreenHeight * factor;
  // Goes negative when the output is narrower than the picture, cropping both sides evenly.
  rect.x = (outputWidth - rect.w) / 2;
  rect.y = (outputHeight - rect.h) / 2;
  return rect;
}
