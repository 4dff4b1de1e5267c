#include "frontend/fades.h"

#include "core/display.h"
#include "core/screen_id.h"
#include "frontend/main_menu.h"
#include "resources/blit.h"
#include "resources/pictures.h"

FadeStateRecord FadeState = {0, 0, 0};

namespace {
constexpr int32_t kLastStep = 64;

// Nothing redraws the picture in between, so the darkening compounds frame
// by frame and reaches black long before the last step.
void DarkenScreen(int32_t level) {
  uint16_t* screen = GetFrameBuffer();
  BlitFaded(screen, screen, kFrameWidth, kFrameHeight, 0, 0, level);
}
}  // namespace

void FadeToMenuFrame() {
  if (FadeState.fadePhase == 0) {
    DarkenScreen(kLastStep - FadeState.fadeStep);
  } else {
    BlitFaded(GetFrameBuffer(), FrontPage, kFrameWidth, kFrameHeight, 0, 0, FadeState.fadeStep);
  }
  if (++FadeState.fadeStep <= kLastStep) return;
  FadeState.fadeStep = 0;
  if (FadeState.fadePhase == 0) {
    FadeState.fadePhase = 1;
    return;
  }
  FadeState.fadePhase = 0;
  ScreenId = Screen::MenuIntro;
  resumeState = -1;
}

void FadeAndQuitFrame() {
  DarkenScreen(kLastStep - FadeState.quitStep);
  if (++FadeState.quitStep <= kLastStep) return;
  FadeState.quitStep = 0;
  ScreenId = Screen::Quit;
}
