// "frontend-check": the front-end pictures put together the way the screens
// put them together (the game's own loaders, background builder and blits),
// so contrast under the texts can be judged on one sheet. Texts use the
// game's fonts when the archives hold them, and a stand-in lettering of the
// same size when they do not yet.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "art/front_end/check.h"
#include "cairo_canvas.h"
#include "registry.h"
#include "resources/archive.h"
#include "resources/blit.h"
#include "resources/font.h"
#include "resources/image.h"
#include "resources/screen_background.h"

namespace {

// Everything below works on a 176 by 220 screen, stored row by row, so pixel (x, y) sits at index
// y * kW + x.
constexpr int kW = 176;
constexpr int kH = 220;
// Colours passed to the texts are RGB565: five bits of red, six of green, five of blue. 0xFFE0 is
// full red and green, hence yellow.
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kYellow = 0xFFE0;
constexpr uint16_t kGreen = 0x07E0;

struct Screen {
  // A new screen is black. Code that replaces the whole vector must keep it at kW * kH pixels,
  // since the blending and the final copy index it without checking.
  std::vector<uint16_t> px = std::vector<uint16_t>(kW * kH, 0);
  uint16_t* data() { return px.data(); }
};

struct Pictures {
  // In each pair, index 0 is the plain picture and index 1 the highlighted one; Button and Arrow
  // rely on that order.
  std::vector<uint16_t> back, front, logo, portrait, button[2], up[2], down[2];
  bool gameFonts = false;
};

std::vector<uint16_t> Load(const char* name, int w, int h) {
  // The buffer starts as 0xF81F, magenta in 565, so pixels that LoadImage leaves unwritten stand
  // out on the sheet. The cast widens the product before it is taken.
  std::vector<uint16_t> p(static_cast<size_t>(w) * h, 0xF81F);
  LoadImage(name, w, h, p.data());
  return p;
}

// ---- text: the game's fonts, or Cairo lettering of the same cell sizes ---------

void BlendCanvas(CairoCanvas* canvas, Screen* screen) {
  Picture p = canvas->ToPicture();
  // One index serves both buffers, so the canvas must be exactly kW by kH.
  for (int i = 0; i < kW * kH; ++i) {
    uint32_t a = p.argb[i] >> 24;
    if (a == 0) continue;
    uint8_t r, g, b;
    Expand565(screen->px[i], &r, &g, &b);
    // The colour is weighted by its alpha here, so source 255 at alpha 128 over 0 gives 255 * 128
    // / 255 = 128.
    auto mix = [a](uint32_t src, uint32_t dst) { return static_cast<uint8_t>((src * a + dst * (255 - a)) / 255); };
    screen->px[i] = Rgb565(mix((p.argb[i] >> 16) & 255, r), mix((p.argb[i] >> 8) & 255, g), mix(p.argb[i] & 255, b));
  }
}

void StandInText(Screen* screen, const char* text, double cellW, double capH, double x, double top, uint32_t rgb,
                 double shadow) {
  CairoCanvas canvas(kW, kH);
  cairo_t* cr = canvas.cr;
  cairo_select_font_face(cr, "DejaVu Sans Condensed", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_text_extents_t e;
  cairo_set_font_size(cr, 100);
  cairo_text_extents(cr, "H", &e);
  // The height of an H at size 100 gives the scale: were it 73, a wanted height of 8 would need
  // size 800 / 73, about 11.
  double size = 100 * capH / e.height;
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, size * 1.05, size);
  cairo_set_font_matrix(cr, &m);
  // The whole shadow goes down before any coloured letter, so a letter's shadow can't darken the
  // neighbour already drawn.
  for (int pass = 0; pass < 2; ++pass) {
    SetColour(cr, pass == 0 ? 0x000000 : rgb);
    double offset = pass == 0 ? shadow : 0;
    for (int i = 0; text[i]; ++i) {
      // Letters are placed one byte at a time to imitate fixed cells, which suits plain ASCII
      // only; a multi-byte UTF-8 character would be split.
      char one[2] = {text[i], 0};
      cairo_text_extents(cr, one, &e);
      // Each glyph is centred in its cell: an advance of 7 in a cell of 11 leaves 2 pixels on
      // either side. Cairo wants the baseline, hence top + capH.
      cairo_move_to(cr, x + i * cellW + offset + (cellW - e.x_advance) / 2, top + capH + offset);
      cairo_show_text(cr, one);
    }
  }
  BlendCanvas(&canvas, screen);
}

uint32_t Rgb888(uint16_t c) {
  uint8_t r, g, b;
  Expand565(c, &r, &g, &b);
  return static_cast<uint32_t>(r) << 16 | g << 8 | b;
}

void BigText(const Pictures& pics, Screen* screen, const char* text, int w, int h, int x, int y) {
  if (pics.gameFonts) {
    DrawScaledText(text, w, h, x, y, screen->data());
  } else {
    // Capitals fill the middle 80% of the cell: for h = 13 they are 10.4 high and begin 1.3 below
    // y.
    StandInText(screen, text, w, h * 0.8, x, y + h * 0.1, 0xF8F0D8, 1);
  }
}

void SmallText(const Pictures& pics, Screen* screen, const char* text, int x, int y, uint16_t colour) {
  if (pics.gameFonts) {
    DrawSmallText(text, x, y, colour, screen->data());
  } else {
    // Cells are 6 pixels wide, with capitals 8 high starting 3 below y, so a text at y = 197 has
    // its baseline at 208.
    StandInText(screen, text, 6, 8, x, y + 3, Rgb888(colour), 1);
  }
}

// Labels the way the screens write them: black one pixel right, then white.
void Label(const Pictures& pics, Screen* screen, const char* text, int x, int y) {
  if (pics.gameFonts) {
    DrawSmallText(text, x + 1, y, 0, screen->data());
    DrawSmallText(text, x, y, kWhite, screen->data());
  } else {
    SmallText(pics, screen, text, x, y, kWhite);
  }
}

void Button(const Pictures& pics, Screen* screen, int x, const char* label, bool lit) {
  // The key must go down before its label, which would otherwise be covered.
  Blit(screen->data(), pics.button[lit ? 1 : 0].data(), kButtonWidth, kButtonHeight, x, 197, 1);
  if (pics.gameFonts) {
    DrawSmallText(label, x + 18, 198, 0, screen->data());
    // White is written twice, one pixel apart, to thicken the letters: with x = 102 it lands at
    // 119 and 118, over black at 120.
    DrawSmallText(label, x + 17, 197, kWhite, screen->data());
    DrawSmallText(label, x + 16, 197, kWhite, screen->data());
  } else {
    SmallText(pics, screen, label, x + 16, 197, kWhite);
  }
}

void Arrow(const Pictures& pics, Screen* screen, bool up, bool lit, int y) {
  // Arrows are 15 wide, so column 161 puts them flush against the right edge: 161 + 15 = 176.
  Blit(screen->data(), (up ? pics.up : pics.down)[lit ? 1 : 0].data(), 15, 15, 161, y, 0);
}

// Replaces the whole screen, so it has to come before anything else a screen draws.
void Background(const Pictures& pics, Screen* screen, int layout) {
  // The builder works through global pointers, so it is lent local buffers; the background is
  // copied because pics is const.
  std::vector<uint16_t> back = pics.back, built(kW * kH);
  BackImage = back.data();
  ScreenBackground = built.data();
  backgroundLayout = kNoBackgroundLayout;
  BuildScreenBackground(layout);
  screen->px = built;
  // The local buffers die on return, so the globals must let go of them, and the layout mark must
  // not claim a background that no longer exists.
  BackImage = nullptr;
  ScreenBackground = nullptr;
  backgroundLayout = kNoBackgroundLayout;
}

// ---- the screens ------------------------------------------------------------

void Splash(const Pictures& pics, Screen* s) {
  // No background is laid, so the logo stands on the black of a new screen, with 8 pixels left on
  // both sides.
  Blit(s->data(), pics.logo.data(), 160, 34, 8, 50, 0);
  SmallText(pics, s, "Presents", 64, 100, kWhite);
  SmallText(pics, s, "Presents", 65, 100, kWhite);
}

void MainMenu(const Pictures& pics, Screen* s) {
  s->px = pics.front;
  // Eight cells of 11 make 88 pixels, and (176 - 88) / 2 = 44 centres the line.
  BigText(pics, s, "NEW GAME", 11, 13, 44, 115);
  BigText(pics, s, "RESUME GAME", 11, 13, 27, 136);
  BigText(pics, s, "ABOUT", 11, 13, 58, 156);
  BigText(pics, s, "EXIT", 11, 13, 64, 176);
  SmallText(pics, s, "V1.0", 4, 205, kWhite);
  DrawFrame(s->data(), 21, 110, 151, 130, 220, 0x5EFF);
}

void Settings(const Pictures& pics, Screen* s) {
  Background(pics, s, 0);
  BigText(pics, s, "GAME SETTINGS", 11, 13, 11, 6);
  Button(pics, s, 102, "Done", true);
  Button(pics, s, 14, "Back", false);
  const char* labels[] = {"Play against", "Computer AI", "Dravlens", "Money", "Wind", "Sound FX"};
  const int ys[] = {31, 52, 72, 93, 113, 133};
  // labels and ys are read in step, so both need six entries.
  for (int i = 0; i < 6; ++i) Label(pics, s, labels[i], 3, ys[i]);
  SmallText(pics, s, "Computer", 114, 31, kWhite);
  SmallText(pics, s, "Normal", 122, 52, kWhite);
  SmallText(pics, s, "3 on a team", 97, 72, kWhite);
  // Leading spaces pad the value: in 6-pixel cells, six characters from 126 end at 162, where
  // "Computer" from 114 ends too.
  SmallText(pics, s, "  1500", 126, 93, kWhite);
  SmallText(pics, s, "Yes", 143, 113, kWhite);
  SmallText(pics, s, "   Music", 114, 133, kWhite);
  DrawFrame(s->data(), 0, 29, 173, 49, 220, 0xFFE0);
}

void MapSelect(const Pictures& pics, Screen* s) {
  Background(pics, s, 1);
  BigText(pics, s, "MAP SELECTION", 11, 13, 11, 6);
  Arrow(pics, s, true, false, 18);
  Arrow(pics, s, false, false, 182);
  Button(pics, s, 102, "Done", false);
  Button(pics, s, 14, "Back", false);
  DrawFrame(s->data(), 7, 34, 56, 79, 220, 0x07FF);
}

void Shop(const Pictures& pics, Screen* s) {
  Background(pics, s, 2);
  BigText(pics, s, "ARM YOUR TEAM", 11, 10, 21, 6);
  Arrow(pics, s, true, true, 68);
  Arrow(pics, s, false, true, 175);
  Button(pics, s, 102, "Done", false);
  Button(pics, s, 14, "Back", false);
  SmallText(pics, s, "Money left", 3, 28, kWhite);
  SmallText(pics, s, "        1500", 91, 28, kWhite);
  Label(pics, s, "Weapon", 3, 48);
  Label(pics, s, "Cost", 93, 48);
  Label(pics, s, "Units", 130, 48);
  SmallText(pics, s, "Clear", 3, 70, kYellow);
  SmallText(pics, s, " Now", 127, 70, kYellow);
  SmallText(pics, s, "Auto Buy", 3, 91, kYellow);
  SmallText(pics, s, " Now", 127, 91, kYellow);
  const char* names[] = {"Shell", "Cluster", "Bouncer", "Homer"};
  const int ys[] = {111, 131, 152, 172};
  for (int i = 0; i < 4; ++i) {
    char row[32];
    SmallText(pics, s, names[i], 3, ys[i], kWhite);
    // Five-character fields keep the digits right-aligned; the sample costs run 25, 50, 75, 100.
    std::snprintf(row, sizeof row, "%5d", 25 * (i + 1));
    SmallText(pics, s, row, 87, ys[i], kWhite);
    std::snprintf(row, sizeof row, "%5d", i);
    SmallText(pics, s, row, 124, ys[i], kWhite);
  }
}

void Weapons(const Pictures& pics, Screen* s) {
  Background(pics, s, 3);
  BigText(pics, s, "WEAPON SELECTION", 10, 10, 5, 6);
  Label(pics, s, "Weapon", 3, 32);
  Label(pics, s, "Units", 131, 32);
  Arrow(pics, s, true, false, 52);
  Arrow(pics, s, false, true, 175);
  Button(pics, s, 102, "Done", false);
  const char* names[] = {"Rocket", "Shell", "Cluster", "Ground Bomb", "Bouncer", "Homer", "Zapper"};
  const int ys[] = {52, 72, 93, 113, 133, 154, 174};
  for (int k = 0; k < 7; ++k) {
    char units[16];
    std::snprintf(units, sizeof units, "%5d", k == 0 ? 9999 : k + 1);
    SmallText(pics, s, names[k], 3, ys[k], kWhite);
    SmallText(pics, s, units, 129, ys[k], kWhite);
  }
  // Two bars, each two rows high (69-70 and 87-88), enclose the second weapon row. memset repeats
  // one byte, so each pixel becomes 0xC6C6; only colours with two equal bytes can be filled this
  // way.
  for (int row : {69, 87}) std::memset(s->data() + row * kW, 0xC6, kW * 2 * sizeof(uint16_t));
}

void About(const Pictures& pics, Screen* s) {
  Background(pics, s, 4);
  Button(pics, s, 58, "Done", false);
  Blit(s->data(), pics.logo.data(), 160, 34, 8, 10, 1);
  SmallText(pics, s, "          Presents", 3, 40, kWhite);
  SmallText(pics, s, "   DRAVLENS  V1.0", 3, 53, kWhite);
  SmallText(pics, s, "Made by", 3, 65, kWhite);
  SmallText(pics, s, "A. Maker", 55, 123, kYellow);
  SmallText(pics, s, "Visit us for news", 3, 136, kWhite);
  SmallText(pics, s, "and more games:", 3, 149, kWhite);
  SmallText(pics, s, "dravlens.example", 3, 163, kGreen);
  SmallText(pics, s, "(c) 2024 the makers", 3, 176, kWhite);
  Blit(s->data(), pics.portrait.data(), 36, 46, 69, 79, 0);
}

Picture DrawCheckSheet() {
  Pictures pics;
  pics.back = Load("back.tga", kW, kH);
  pics.front = Load("frontpage.tga", kW, kH);
  pics.logo = Load("velmologo.tga", 160, 34);
  pics.portrait = Load("pexo.tga", 36, 46);
  pics.button[0] = Load("button1.tga", kButtonWidth, kButtonHeight);
  pics.button[1] = Load("button2.tga", kButtonWidth, kButtonHeight);
  pics.up[0] = Load("pylup1.tga", 15, 15);
  pics.up[1] = Load("pylup2.tga", 15, 15);
  pics.down[0] = Load("pylaf1.tga", 15, 15);
  pics.down[1] = Load("pylaf2.tga", 15, 15);
  // Both entries are needed; with either one absent, all texts use the Cairo lettering.
  pics.gameFonts = EntrySize("font.tga") > 0 && EntrySize("antique.fnt") > 0;
  if (pics.gameFonts) LoadFonts("font.tga", "antique.fnt");

  // The table must have kColumns * kRows = 8 entries; the null one selects the bare background.
  void (*screens[])(const Pictures&, Screen*) = {Splash, MainMenu, Settings, MapSelect,
                                                 Shop,   Weapons,  About,    nullptr};
  constexpr int kGap = 6, kColumns = 4, kRows = 2;
  Picture sheet(kColumns * (kW + kGap) + kGap, kRows * (kH + kGap) + kGap, 0xFF303038);
  for (int i = 0; i < kColumns * kRows; ++i) {
    Screen screen;
    if (screens[i]) {
      screens[i](pics, &screen);
    } else {
      screen.px = pics.back;  // the background as it is, for comparison
    }
    // Screen 5 is in column 1, row 1, so its corner is at 6 + 182 = 188 across and 6 + 226 = 232
    // down.
    int ox = kGap + (i % kColumns) * (kW + kGap), oy = kGap + (i / kColumns) * (kH + kGap);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) sheet.At(ox + x, oy + y) = 0xFF000000u | Rgb888(screen.px[y * kW + x]);
    }
  }
  // Fonts are released only after the last screen is drawn, and under the same flag that loaded
  // them.
  if (pics.gameFonts) FreeFonts();
  return sheet;
}

}  // namespace

void AddFrontEndCheck(ContentRegistry* registry) { AddPreview(registry, "frontend-check", DrawCheckSheet); }
