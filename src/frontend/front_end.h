// Module frontend, above view: the screens. It may use every module below it;
// only the shell, above it, runs the screens.
//
// What the front-end screens share: their colours, the two menu sounds, the
// flickering cursor colour and the soft-key buttons along the bottom.
#pragma once

#include <cstdint>

constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kYellow = 0xFFE0;
constexpr uint16_t kGreen = 0x07E0;

// Effect slots of the menu sounds.
constexpr int32_t kClickSound = 0;   // "click.wav": a value changed, a screen left
constexpr int32_t kSelectSound = 1;  // "select.wav": a choice made

// Menu entries and screen titles: the large font at 11 x 13 a character.
constexpr int kTitleGlyphWidth = 11;
constexpr int kTitleGlyphHeight = 13;

// A fresh random colour every frame, so cursors and highlights flicker.
uint16_t FlickerColour();

// A label in bold: black one pixel right of (x, y), then white at (x, y).
void DrawBoldLabel(const char* text, int x, int y);

// A soft-key button at (buttonX, 197), normal or highlighted, with its label
// in bold: black at (blackX, 198), then white at whiteX and whiteX - 1 on
// row 197.
void DrawSoftKey(int buttonX, int highlighted, const char* label, int blackX, int whiteX);
