// The darkened, blurred screen backgrounds.
#include "resources/screen_background.h"

#include <cstddef>
#include <cstring>

uint16_t* BackImage = nullptr;
uint16_t* ScreenBackground = nullptr;
uint16_t* ButtonImages[2] = {nullptr, nullptr};
int backgroundLayout = kNoBackgroundLayout;

namespace {

constexpr int kLayoutCount = 5;
constexpr size_t kPixels = static_cast<size_t>(kBackgroundWidth) * kBackgroundHeight;

struct DarkField {
  int layout, x0, y0, x1, y1, percent;
};

// Darkened in this order; overlapping fields compound. Layout 1's nine cells
// come after its own field.
constexpr DarkField kFields[] = {
    {0, 0, 27, 86, 190, 75},  {0, 87, 27, 174, 190, 50},                            // settings
    {1, 0, 27, 174, 190, 50},                                                       // maps
    {2, 0, 27, 174, 46, 50},  {2, 0, 68, 174, 190, 50},  {2, 87, 30, 167, 43, 10},  // shop
    {3, 0, 27, 174, 46, 75},  {3, 0, 47, 174, 190, 50},                             // weapons
    {4, 0, 0, 174, 190, 50},                                                        // about
};

// The map selection's preview cells, placed from its layout values the way the
// screen places the previews themselves.
void DarkenMapCells(uint16_t* picture) {
  constexpr int kCellOffsets[3] = {0, 76, 152};
  for (int row : kCellOffsets) {
    int y0 = static_cast<int>((row + 50) * 0.68);
    int y1 = static_cast<int>((row + 117) * 0.68);
    for (int column : kCellOffsets) {
      int x0 = static_cast<int>((column + 10) * 0.73);
      int x1 = static_cast<int>((column + 77) * 0.73);
      DarkenRectangle(picture, x0, y0, x1, y1, 5);
    }
  }
}

}  // namespace

void DarkenRectangle(uint16_t* picture, int x0, int y0, int x1, int y1, int percent) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      uint16_t& p = picture[static_cast<size_t>(y) * kBackgroundWidth + x];
      int r = (p >> 11) * percent / 100;
      int g = ((p >> 5) & 63) * percent / 100;
      int b = (p & 31) * percent / 100;
      p = static_cast<uint16_t>(r << 11 | g << 5 | b);
    }
  }
}

void BlurPicture(uint16_t* picture) {
  // Every neighbour lies at a higher index, so each is read before its own
  // turn comes. The last blurred pixel's lower-right neighbour would lie past
  // the picture; the picture's last pixel stands in for it.
  for (size_t i = 0; i < static_cast<size_t>(kBlurredPixels); ++i) {
    size_t lowerRight = i + kBackgroundWidth + 1 < kPixels ? i + kBackgroundWidth + 1 : kPixels - 1;
    uint16_t a = picture[i];
    uint16_t b = picture[i + 1];
    uint16_t c = picture[i + kBackgroundWidth];
    uint16_t d = picture[lowerRight];
    int r = ((a >> 11) + (b >> 11) + (c >> 11) + (d >> 11)) >> 2;
    int g = (((a >> 5) & 63) + ((b >> 5) & 63) + ((c >> 5) & 63) + ((d >> 5) & 63)) >> 2;
    int bl = ((a & 31) + (b & 31) + (c & 31) + (d & 31)) >> 2;
    picture[i] = static_cast<uint16_t>(r << 11 | g << 5 | bl);
  }
}

void BuildScreenBackground(int layout) {
  if (layout == backgroundLayout) return;
  if (layout < 0 || layout >= kLayoutCount || !BackImage || !ScreenBackground) return;
  std::memcpy(ScreenBackground, BackImage, kPixels * sizeof(uint16_t));
  for (const DarkField& field : kFields) {
    if (field.layout != layout) continue;
    DarkenRectangle(ScreenBackground, field.x0, field.y0, field.x1, field.y1, field.percent);
  }
  if (layout == 1) DarkenMapCells(ScreenBackground);
  BlurPicture(ScreenBackground);
  BlurPicture(ScreenBackground);
  backgroundLayout = layout;
}
