// The screen furniture of the front-end screens and the battle's full-screen
// panels: the background picture, the darkened and blurred background built
// from it for one screen layout at a time, and the soft-key buttons.
#pragma once

#include <cstdint>

constexpr int kBackgroundWidth = 176;
constexpr int kBackgroundHeight = 220;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 18;
constexpr int kNoBackgroundLayout = 99;
// The blur reaches one row down, so it leaves the last row as it is.
constexpr int kBlurredPixels = kBackgroundWidth * (kBackgroundHeight - 1);

// 176 x 220 pictures reserved by start-up: "back.tga", and the work picture
// built from it (the pause menu borrows it too).
extern uint16_t* BackImage;
extern uint16_t* ScreenBackground;
// "button1.tga" and "button2.tga": a soft-key button, normal and highlighted.
extern uint16_t* ButtonImages[2];
// The layout ScreenBackground was last built for.
extern int backgroundLayout;

// Builds ScreenBackground for layout 0 ... 4 (game settings, map selection,
// team shop, weapon selection, about) unless it already holds it.
void BuildScreenBackground(int layout);

// Scales every colour field inside (x0, y0)-(x1, y1), inclusive, to percent / 100.
void DarkenRectangle(uint16_t* picture, int x0, int y0, int x1, int y1, int percent);
// One pass of the in-place 2 x 2 box blur over a 176 x 220 picture.
void BlurPicture(uint16_t* picture);
