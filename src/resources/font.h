// The game's two bitmap fonts: the large font, 45 capital glyphs with a drop
// shadow, and the small 8 x 16 font drawn squeezed to 6 columns in any colour.
#pragma once

#include <cstdint>

constexpr int kLargeFontWidth = 256;
constexpr int kLargeFontHeight = 120;
constexpr int kLargeCellWidth = 16;
constexpr int kLargeCellHeight = 40;  // each design row stored twice
constexpr uint16_t kLargeFontKey = 0xF800;  // transparent in the large font
constexpr int kSmallFontBytes = 4096;       // 256 glyphs of 16 row bytes
constexpr int kSmallGlyphRows = 16;
// The rows of the frame buffer, what text is drawn into unless a shorter
// strip (such as the 176 x 44 panel) is named. Every drawing below is kept to
// columns 0 ... 175 and rows 0 ... rows - 1 of its surface, its shadow and
// black edge included, whatever a loaded font holds.
constexpr int kTextScreenRows = 220;

// The large font picture, 256 x 120: 3 rows of 16 cells. Allocated by LoadFonts.
extern uint16_t* LargeFont;
// Large-font glyph number (1 ... 45) of each character code, 0 for none.
extern int8_t GlyphMap[256];
extern uint8_t SmallFont[kSmallFontBytes];

// Start-up: "font.tga" and "antique.fnt". A missing entry leaves its font as
// it was; a fresh LargeFont is all transparent until a picture is loaded.
void LoadFonts(const char* largeName, const char* smallName);
void FreeFonts();

// The large font at 16 x 20 with its shadow one pixel right and down; advance
// 16. `rows` is the surface's height.
void DrawBigGlyph(char character, int x, int y, uint16_t* surface, int rows = kTextScreenRows);
void DrawBigText(const char* text, int x, int y, uint16_t* surface, int rows = kTextScreenRows);
// The large font stretched to w x h a character; advance w. `rows` is the
// surface's height, at most kTextScreenRows.
void DrawScaledGlyph(char character, int w, int h, int x, int y, uint16_t* surface, int rows = kTextScreenRows);
// The same pixels by a division per pixel: the reference DrawScaledGlyph's
// stepping is tested against.
void DrawScaledGlyphPlain(char character, int w, int h, int x, int y, uint16_t* surface,
                          int rows = kTextScreenRows);
void DrawScaledText(const char* text, int w, int h, int x, int y, uint16_t* surface, int rows = kTextScreenRows);
// The small font, 6 x 16 a character in `colour`, each stroke two pixels wide
// with black on its right; advance 6. A glyph touches x ... x + 7 and rows
// y ... y + 15; `rows` is the surface's height.
void DrawSmallGlyph(char character, int x, int y, uint16_t colour, uint16_t* surface, int rows = kTextScreenRows);
void DrawSmallText(const char* text, int x, int y, uint16_t colour, uint16_t* surface, int rows = kTextScreenRows);
