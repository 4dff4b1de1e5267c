// The splash at start-up: the maker's logo fades in, "Presents" joins it,
// both fade out, and the menu background fades in. Four phases of 65 frames;
// no key shortens them.
#pragma once

#include <cstdint>

struct SplashStateRecord {
  int32_t splashPhase;  // 0 logo in, 1 "Presents" in, 2 both out, 3 background in
  int32_t splashStep;   // 0 ... 64: the fade level (or 64 minus it) of this frame
};
extern SplashStateRecord SplashState;

// The frame of ScreenId Splash; after the last one MenuIntro follows.
void SplashFrame();
