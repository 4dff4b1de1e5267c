// The game run in the test's own process, headless, on a script: for tests
// that look at the game's and the platform's state between frames.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/screen_id.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "temp_folder.h"

// The splash and the menu's intro take this many frames before the menu.
constexpr long kFirstMenuFrame = 4 * 65 + 23 + 20 + 19;

// Starts the game headless on `script` (written into `home`) with the rest of
// `options`, as far as its first frame: the platform, the game window, the
// folders, the start-up load. A failed step is a fatal failure: callers wrap
// the call in ASSERT_NO_FATAL_FAILURE.
inline void StartScriptedGame(const TempFolder& home, const std::string& script, PlatformOptions options = {}) {
  home.Write("script.txt", script);
  options.headless = true;
  options.homeDir = home.path;
  options.dataDir = DRAVLENS_BUILD_DIR;
  options.scriptPath = home.File("script.txt");
  options.screenNames = AllScreenNames();
  ASSERT_EQ(PlatformInit(options), 0);
  ASSERT_EQ(OpenGameWindow(), 1);
  ResetQuitState();
  FindFolders();
  StartupLoad();
  PrepareFirstFrame();
}

// Ends what StartScriptedGame started.
inline void StopScriptedGame() {
  Shutdown();
  CloseGameWindow();
  PlatformShutdown();
}
