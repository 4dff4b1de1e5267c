#include "shell/frame_loop.h"

#include <cstdio>
#include <string>

#include "frontend/main_menu.h"
#include "platform/platform.h"
#include "resources/font.h"
#include "shell/display.h"
#include "shell/keys.h"
#include "shell/random.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "sound/sound.h"

int32_t FrameMillis = 30;
int32_t FrameStep = 20;
int32_t LowMemory = 0;

namespace {
uint32_t gFrameMark = 0;
bool gQuitRequested = false;
int gExitCode = 0;
constexpr uint32_t kLowMemoryMillis = 5000;

void CheckExpect(const PlatformEvent& event) {
  const char* actual = ScreenName(ScreenId);
  if (actual && event.screenName == actual) return;
  std::fprintf(stderr, "dravlens: frame %ld: expected screen %s, but it is %s\n", event.frame,
               event.screenName.c_str(), actual ? actual : std::to_string(ScreenId).c_str());
  gExitCode = 3;
  gQuitRequested = true;
}

void HandleWindowEvent(const PlatformEvent& event) {
  switch (event.type) {
    case PlatformEventType::KeyDown: HandleKeyDown(event.key); break;
    case PlatformEventType::KeyUp: HandleKeyUp(event.key); break;
    case PlatformEventType::Quit: gQuitRequested = true; break;
    case PlatformEventType::Expect: CheckExpect(event); break;
  }
}
}  // namespace

uint32_t GetTicks() { return PlatformTicks(); }
void MarkFrameTime() { gFrameMark = GetTicks(); }
uint32_t MillisSinceMark() { return GetTicks() - gFrameMark; }
bool QuitRequested() { return gQuitRequested; }
int ExitCode() { return gExitCode; }

void PumpMessages(bool present) {
  if (present) PresentFrame();
  PlatformPumpEvents();
  PlatformEvent event;
  while (PlatformNextEvent(&event)) HandleWindowEvent(event);
}

void ResetFrameLoop() {
  gQuitRequested = false;
  gExitCode = 0;
}

void ShowLowMemoryMessage() {
  ClearFrameBuffer(0);
  DrawBigText("NOT ENOUGH", 5, 50, GetFrameBuffer());
  DrawBigText("FREE", 53, 75, GetFrameBuffer());
  DrawBigText("MEMORY", 37, 100, GetFrameBuffer());
  PumpMessages(true);
  MarkFrameTime();
  // Closing the window ends the wait early; a short sleep keeps the wait cheap.
  while (MillisSinceMark() < kLowMemoryMillis && !gQuitRequested) {
    PumpMessages(true);
    PlatformSleep(1);
  }
}

void PrepareFirstFrame() {
  FrameStep = 20;
  ScreenId = Screen::Splash;
  resumeState = -1;
  PumpMessages(true);
  FrameMillis = 30;
  MarkFrameTime();
}

bool RunOneFrame() {
  PlatformBeginFrame();
  UpdateSound();
  PumpMessages(true);
  if (ScreenId == Screen::Quit || gQuitRequested) return false;
  const int32_t before = ScreenId;
  RunScreenFrame(before);
  if (ScreenId != before) {
    if (ScreenId == Screen::FadeToMenu) {
      PlayMusic(0);
    } else if (ScreenId == Screen::Battle) {
      PlayMusic(1 + NextRandom() % 6);
    }
  }
  FrameStep = 20;
  PlatformWaitFrame(gFrameMark, ScreenId == Screen::MenuIntro ? 10 : 30);
  FrameMillis = static_cast<int32_t>(MillisSinceMark());
  MarkFrameTime();
  return true;
}

void RunFrameLoop() {
  ResetFrameLoop();
  FindFolders();
  StartupLoad();
  if (LowMemory) {
    ShowLowMemoryMessage();
  } else {
    PrepareFirstFrame();
    while (RunOneFrame()) {
    }
  }
  Shutdown();
}
