/*
 * Redraws the whole about screen each frame, back to front: background, button, logo, text, then
 * portrait. The portrait buffer is the only thing it holds between frames. A leaving key frees it
 * and hands over to the fade, which darkens the picture this last frame left in the frame buffer.
 */
#include "frontend/about.h"

#include <cstdlib>

#include "core/display.h"
#include "core/keys.h"
#include "core/screen_id.h"
#include "frontend/front_end.h"
#include "resources/blit.h"
#include "resources/font.h"
#include "resources/image.h"
#include "resources/pictures.h"
#include "resources/screen_background.h"
#include "sound/sound.h"

uint16_t* Portrait = nullptr;

namespace {
constexpr int kAboutLayout = 4;
constexpr int kTextX = 3;

struct AboutLine {
  const char* text;
  int x, y;
  uint16_t colour;
};

// Leading blanks centre a line; the small font advances 6 pixels.
const AboutLine kLines[] = {
    {"          Presents", kTextX, 40, kWhite},
    {"        Dravlens V1.0", kTextX, 53, kWhite},
    {"Made by the Dravlens project", kTextX, 65, kWhite},
    {"Open source", 55, 123, kYellow},
    {"   How to play and more:", kTextX, 136, kWhite},
    {"     see the README and", kTextX, 149, kWhite},
    {"       dravlens --help", kTextX, 163, kGreen},
    {"    MIT licence (c) 2026", kTextX, 176, kWhite},
};

// Without memory for the portrait the screen goes on without it, and tries
// again next frame.
void DrawPortrait(uint16_t* screen) {
  // The null pointer doubles as the "not loaded" mark, so the image is read once per visit instead
  // of once per frame.
  if (!Portrait) {
    Portrait = static_cast<uint16_t*>(std::calloc(kPortraitWidth * kPortraitHeight, sizeof(uint16_t)));
    if (!Portrait) return;
    LoadImage("pexo.tga", kPortraitWidth, kPortraitHeight, Portrait);
  }
  Blit(screen, Portrait, kPortraitWidth, kPortraitHeight, 69, 79, 0);
}
}  // namespace

// Clearing the pointer makes a second call harmless, since free accepts null, and makes the next
// visit load the image again.
void FreePortrait() {
  std::free(Portrait);
  Portrait = nullptr;
}

void AboutFrame() {
  uint16_t* screen = GetFrameBuffer();
  BuildScreenBackground(kAboutLayout);
  Blit(screen, ScreenBackground, kFrameWidth, kFrameHeight, 0, 0, 0);
  DrawSoftKey(58, 0, "Done", 77, 76);
  Blit(screen, Logo, 160, 34, 8, 10, 1);
  for (const AboutLine& line : kLines) DrawSmallText(line.text, line.x, line.y, line.colour, screen);
  DrawPortrait(screen);
  if (KeyAPressed() || KeyBPressed() || KeyStartPressed()) {
    PlaySoundEffect(kClickSound);
    FreePortrait();
    ScreenId = Screen::FadeToMenu;
  }
}
