#include <gtest/gtest.h>

#include <string>

#include "core/display.h"
#include "core/frame_clock.h"
#include "core/screen_id.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "temp_folder.h"

namespace {
// A headless platform with an optional script, the game window open and, for
// the tests that run single frames, the game loaded as start-up leaves it.
// Both set-ups stop at a failed step with a fatal failure: callers wrap them in
// ASSERT_NO_FATAL_FAILURE so a test ends there instead of running frames on a
// platform that never started.
class FrameLoop : public ::testing::Test {
 protected:
  void Start(const std::string& script = {}, long frames = -1, uint64_t freeMemory = 0) {
    ASSERT_NO_FATAL_FAILURE(StartPlatform(script, frames, freeMemory));
    FindFolders();
    StartupLoad();
    loaded = true;
  }
  void StartPlatform(const std::string& script = {}, long frames = -1, uint64_t freeMemory = 0) {
    PlatformOptions options;
    options.headless = true;
    options.homeDir = home.path;
    options.dataDir = DRAVLENS_BUILD_DIR;  // the game's own fonts
    options.frames = frames;
    if (freeMemory) {
      options.haveFreeMemory = true;
      options.freeMemory = freeMemory;
    }
    if (!script.empty()) {
      home.Write("script.txt", script);
      options.scriptPath = home.File("script.txt");
      options.screenNames = AllScreenNames();
    }
    ASSERT_EQ(PlatformInit(options), 0);
    ASSERT_EQ(OpenGameWindow(), 1);
    ResetQuitState();
  }
  void Stop() {
    if (loaded) Shutdown();
    loaded = false;
    CloseGameWindow();
    PlatformShutdown();
  }
  void TearDown() override { Stop(); }
  TempFolder home;
  bool loaded = false;
};

TEST_F(FrameLoop, FramesLastThirtyMillisecondsFromTheFirstMark) {
  Start();
  PrepareFirstFrame();
  EXPECT_EQ(FrameMillis, 30);
  EXPECT_EQ(ScreenId, Screen::Splash);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(RunOneFrame());
    EXPECT_EQ(FrameMillis, 30);
    EXPECT_EQ(FrameStep, 20);
  }
}

TEST_F(FrameLoop, MenuIntroWaitsTenButStretchesNoLongerFrame) {
  struct Case {
    const char* script;
    int32_t screen;
    int32_t millis;
  };
  const Case cases[] = {
      {"", Screen::MenuIntro, 10},
      {"0 ms 4\n", Screen::MenuIntro, 10},
      {"0 ms 12\n", Screen::MenuIntro, 12},
      {"0 ms 12\n", Screen::MainMenu, 30},
      {"0 ms 45\n", Screen::MainMenu, 45},
  };
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Start(c.script));
    PrepareFirstFrame();
    ScreenId = c.screen;
    ASSERT_TRUE(RunOneFrame());
    EXPECT_EQ(FrameMillis, c.millis) << c.script << " in " << ScreenName(c.screen);
    Stop();
  }
  ASSERT_NO_FATAL_FAILURE(Start());
}

TEST_F(FrameLoop, AnUnknownScreenFreezesThePictureButNotTheClock) {
  ASSERT_NO_FATAL_FAILURE(Start());
  PrepareFirstFrame();
  ScreenId = 10;
  GetFrameBuffer()[0] = 0x1234;
  uint32_t before = GetTicks();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(RunOneFrame());
  EXPECT_EQ(GetTicks() - before, 120u);
  EXPECT_EQ(ScreenId, 10);
  EXPECT_EQ(GetFrameBuffer()[0], 0x1234);
}

TEST_F(FrameLoop, QuitEndsTheLoopAtTheNextFramesStart) {
  ASSERT_NO_FATAL_FAILURE(Start("2 quit\n"));
  PrepareFirstFrame();
  EXPECT_TRUE(RunOneFrame());
  EXPECT_TRUE(RunOneFrame());
  EXPECT_FALSE(RunOneFrame());
  EXPECT_TRUE(QuitRequested());
  EXPECT_EQ(ExitCode(), 0);
}

TEST_F(FrameLoop, ScreenQuitStopsAfterOneMorePresent) {
  ASSERT_NO_FATAL_FAILURE(Start());
  PrepareFirstFrame();
  ScreenId = Screen::Quit;
  uint32_t before = GetTicks();
  EXPECT_FALSE(RunOneFrame());
  EXPECT_EQ(GetTicks() - before, 1u);  // one pump, no wait
}

TEST_F(FrameLoop, AFailedExpectEndsWithExitCodeThree) {
  ASSERT_NO_FATAL_FAILURE(Start("1 expect MainMenu\n"));
  PrepareFirstFrame();
  EXPECT_TRUE(RunOneFrame());
  EXPECT_FALSE(RunOneFrame());
  EXPECT_EQ(ExitCode(), 3);
}

TEST_F(FrameLoop, LowMemoryShowsTheMessageForFiveSecondsAndKeepsTheSettings) {
  ASSERT_NO_FATAL_FAILURE(StartPlatform({}, -1, 3799999));
  RunFrameLoop();
  EXPECT_EQ(LowMemory, 1);
  EXPECT_GE(GetTicks(), 5000u);
  EXPECT_LT(GetTicks(), 5010u);
  EXPECT_FALSE(home.Exists("settings.dat"));
  // The three lines of the message, in the large font.
  auto litInRows = [](int top, int bottom) {
    int lit = 0;
    for (int i = top * 176; i < bottom * 176; ++i) lit += GetFrameBuffer()[i] > 0x2000;
    return lit;
  };
  EXPECT_GT(litInRows(50, 70), 200);
  EXPECT_GT(litInRows(75, 95), 80);
  EXPECT_GT(litInRows(100, 120), 120);
  EXPECT_EQ(litInRows(0, 49) + litInRows(122, 220), 0);
}

TEST_F(FrameLoop, EnoughMemoryRunsTheScreensAndWritesTheSettings) {
  ASSERT_NO_FATAL_FAILURE(StartPlatform({}, 3, 3800000));
  RunFrameLoop();
  EXPECT_EQ(LowMemory, 0);
  EXPECT_EQ(home.Read("settings.dat").size(), 44u);
}
}  // namespace
