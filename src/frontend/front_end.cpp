/*
 * Draws the small pieces the screens share straight into the frame buffer; text is made bold by
 * drawing it again one pixel aside, black before white so that white stays on top.
 */
#include "frontend/front_end.h"

#include "core/display.h"
#include "core/random.h"
#include "resources/blit.h"
#include "resources/font.h"
#include "resources/screen_background.h"

namespace {
constexpr int kSoftKeyY = 197;
}

uint16_t FlickerColour() { return static_cast<uint16_t>(NextRandom() & 0xFFFF); }

void DrawBoldLabel(const char* text, int x, int y) {
  DrawSmallText(text, x + 1, y, kBlack, GetFrameBuffer());
  DrawSmallText(text, x, y, kWhite, GetFrameBuffer());
}

void DrawSoftKey(int buttonX, int highlighted, const char* label, int blackX, int whiteX) {
  uint16_t* screen = GetFrameBuffer();
  // Any nonzero value of highlighted picks image 1, so the index never leaves the pair.
  Blit(screen, ButtonImages[highlighted ? 1 : 0], kButtonWidth, kButtonHeight, buttonX, kSoftKeyY, 1);
  DrawSmallText(label, blackX, kSoftKeyY + 1, kBlack, screen);
  DrawSmallText(label, whiteX, kSoftKeyY, kWhite, screen);
  DrawSmallText(label, whiteX - 1, kSoftKeyY, kWhite, screen);
}
