/*
 * Plays the splash from two counters, phase and step, drawing each frame anew on a cleared screen
 * and then advancing. Each phase runs steps 0 to 64, so the four take 260 frames before ScreenId
 * moves on. The "Presents" strip is prepared as phase 1 begins, before its first drawing, and both
 * counters end at 0 again.
 */
#include "frontend/splash.h"

#include <cstddef>

#include "core/display.h"
#include "core/screen_id.h"
#include "frontend/front_end.h"
#include "frontend/main_menu.h"
#include "resources/blit.h"
#include "resources/font.h"
#include "resources/pictures.h"
#include "view/panel_cache.h"

SplashStateRecord SplashState = {0, 0};

namespace {
constexpr int kLogoWidth = 160;
constexpr int kLogoHeight = 34;
constexpr int kLogoX = 8;
constexpr int kLogoY = 50;
constexpr int kStripHeight = 20;
constexpr int kStripY = 100;
constexpr int kLastStep = 64;

// The panel's picture is free until the first battle, so "Presents" is
// written into its top rows once and faded from there like a picture.
void PrepareStrip() {
  for (size_t i = 0; i < static_cast<size_t>(kPanelWidth) * kPanelHeight; ++i) PanelCache[i] = kBlack;
  DrawSmallText("Presents", 64, 0, kWhite, PanelCache, kPanelHeight);
  // The second copy, one pixel to the right, thickens the letters.
  DrawSmallText("Presents", 65, 0, kWhite, PanelCache, kPanelHeight);
}

void DrawPhase(uint16_t* screen, int32_t phase, int32_t step) {
  switch (phase) {
    case 0:
      BlitFaded(screen, Logo, kLogoWidth, kLogoHeight, kLogoX, kLogoY, step);
      break;
    case 1:
      Blit(screen, Logo, kLogoWidth, kLogoHeight, kLogoX, kLogoY, 0);
      BlitFaded(screen, PanelCache, kPanelWidth, kStripHeight, 0, kStripY, step);
      break;
    case 2:
      // The level runs backwards here: step 0 draws at 64 and step 64 at 0.
      BlitFaded(screen, Logo, kLogoWidth, kLogoHeight, kLogoX, kLogoY, kLastStep - step);
      BlitFaded(screen, PanelCache, kPanelWidth, kStripHeight, 0, kStripY, kLastStep - step);
      break;
    default:
      BlitFaded(screen, FrontPage, kFrameWidth, kFrameHeight, 0, 0, step);
      break;
  }
}
}  // namespace

void SplashFrame() {
  uint16_t* screen = GetFrameBuffer();
  ClearFrameBuffer(0);
  DrawPhase(screen, SplashState.splashPhase, SplashState.splashStep);
  // The step is counted after drawing, so step 64 is still shown before the count reaches 65 and
  // the phase changes.
  if (++SplashState.splashStep <= kLastStep) return;
  SplashState.splashStep = 0;
  if (++SplashState.splashPhase == 1) PrepareStrip();
  if (SplashState.splashPhase > 3) {
    SplashState.splashPhase = 0;
    ScreenId = Screen::MenuIntro;
    resumeState = -1;
  }
}
