#include "shell/window_icon.h"

#include <gtest/gtest.h>

#include "core/display.h"
#include "core/frame_clock.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "shell/frame_loop.h"
#include "temp_folder.h"

namespace {
// A headless platform with the window open; a fatal failure, for callers to
// pass on with ASSERT_NO_FATAL_FAILURE, when it does not start.
void StartHeadless(const TempFolder& home, long frames) {
  PlatformOptions options;
  options.headless = true;
  options.homeDir = home.path;
  options.dataDir = DRAVLENS_BUILD_DIR;  // the game's own archives, icon and all
  options.frames = frames;
  ASSERT_EQ(PlatformInit(options), 0);
  ASSERT_EQ(OpenGameWindow(), 1);
  ResetQuitState();
}

TEST(WindowIcon, StartUpGivesTheWindowTheArchivesIcon) {
  TempFolder home;
  ASSERT_NO_FATAL_FAILURE(StartHeadless(home, 1));
  int width = 0, height = 0;
  EXPECT_FALSE(PlatformIconSize(&width, &height));
  RunFrameLoop();
  EXPECT_TRUE(PlatformIconSize(&width, &height));
  EXPECT_EQ(width, kIconSize);
  EXPECT_EQ(height, kIconSize);
  CloseGameWindow();
  PlatformShutdown();
}

TEST(WindowIcon, NoEntryNoIcon) {
  TempFolder home;
  ASSERT_NO_FATAL_FAILURE(StartHeadless(home, 1));
  ResetArchives();  // nothing open: no icon.tga to be found
  EXPECT_EQ(SetWindowIcon(), 0);
  int width = 0, height = 0;
  EXPECT_FALSE(PlatformIconSize(&width, &height));
  CloseGameWindow();
  PlatformShutdown();
}
}  // namespace
