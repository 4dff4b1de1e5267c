/*
 * Runs the program from start-up to shutdown. RunFrameLoop loads everything, then either shows the
 * low-memory message or calls RunOneFrame until it returns false, and Shutdown follows in every
 * case. The loop and the screens communicate through shared globals: ScreenId selects the screen
 * and shows when it has changed, while FrameStep and FrameMillis carry the timing.
 */
#include "shell/frame_loop.h"

#include <cstdio>

#include "core/display.h"
#include "core/frame_clock.h"
#include "core/keys.h"
#include "core/random.h"
#include "frontend/main_menu.h"
#include "frontend/map_select.h"
#include "frontend/settings_screen.h"
#include "platform/platform.h"
#include "resources/font.h"
#include "shell/help_screen.h"
#include "shell/reports.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "shell/status_line.h"
#include "shell/window_icon.h"
#include "shell/window_title.h"
#include "sound/sound.h"
#include "terrain/map_record.h"

namespace {
constexpr uint32_t kLowMemoryMillis = 5000;

// As if the settings' Done and then map `map` had been chosen.
void OpenShopOnMap(int32_t map) {
  const int32_t maps = CountLibraryMaps();
  ResetTeamsForNewGame();
  // The range is tested first, so BuildMapAndOpenShop is not called for a map past the end. After
  // a failure the quit request makes the first RunOneFrame return false.
  if (map >= maps || !BuildMapAndOpenShop(map)) {
    std::fprintf(stderr, "dravlens: --battle %d: the library holds maps 1 ... %d\n", map + 1, maps);
    RequestQuit(2);
  }
}
}  // namespace

void ShowLowMemoryMessage() {
  ClearFrameBuffer(0);
  DrawBigText("NOT ENOUGH", 5, 50, GetFrameBuffer());
  DrawBigText("FREE", 53, 75, GetFrameBuffer());
  DrawBigText("MEMORY", 37, 100, GetFrameBuffer());
  PumpMessages(true);
  MarkFrameTime();
  // Closing the window ends the wait early; a short sleep keeps the wait cheap.
  while (MillisSinceMark() < kLowMemoryMillis && !QuitRequested()) {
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
  if (HelpShowing()) return RunHelpFrame();  // the game waits meanwhile
  PlatformBeginFrame();
  UpdateSound();
  PumpMessages(true);
  if (ScreenId == Screen::Quit || QuitRequested()) return false;
  const int32_t before = ScreenId;
  RunScreenFrame(before);
  UpdateWindowTitle();
  UpdateStatusLine();
  // Music starts only on the frame that changes the screen; otherwise it would restart on each
  // frame.
  if (ScreenId != before) {
    if (ScreenId == Screen::FadeToMenu) {
      PlayMusic(0);
    } else if (ScreenId == Screen::Battle) {
      PlayMusic(1 + NextRandom() % 6);
    }
  }
  FrameStep = 20;
  PlatformWaitFrame(FrameMark(), ScreenId == Screen::MenuIntro ? 10 : 30);
  // The elapsed time must be read before MarkFrameTime resets the mark it is measured from.
  FrameMillis = static_cast<int32_t>(MillisSinceMark());
  MarkFrameTime();
  // Asked last, so the game's frame is complete before the help pages take over the next call.
  OpenHelpIfAsked();
  return true;
}

void RunFrameLoop(int32_t battleMap) {
  ResetQuitState();
  SetReportWriter(WriteScriptReport);
  FindFolders();
  StartupLoad();
  if (!DataMissing) SetWindowIcon();
  if (LowMemory) {
    ShowLowMemoryMessage();
  } else if (!DataMissing) {
    PrepareFirstFrame();
    if (battleMap >= 0) OpenShopOnMap(battleMap);
    while (RunOneFrame()) {
    }
  }
  Shutdown();
}
