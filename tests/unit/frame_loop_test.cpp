#include <gtest/gtest.h>

#include <string>

#include "battle/battle_state.h"
#include "core/display.h"
#include "core/frame_clock.h"
#include "core/keys.h"
#include "core/screen_id.h"
#include "frontend/shop.h"
#include "frontend/splash.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/help_pages.h"
#include "shell/help_screen.h"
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

// Page `index` of the pages for `weapon` as the help key shows them over
// `picture`.
std::vector<uint16_t> DrawnPage(int32_t weapon, int index, const std::vector<uint16_t>& picture) {
  const std::vector<HelpPage> pages = HelpPages(weapon);
  std::vector<uint16_t> page(picture.size());
  DrawHelpPage(pages[static_cast<size_t>(index)], index, static_cast<int>(pages.size()), picture.data(), page.data());
  return page;
}

// The splash, its step counted every frame: the help key at frame 3 opens
// the pages after that frame; Right, Right, Left turn them; START closes them
// at frame 14 and is still held after. UP, held by the game since frame 2,
// is let go while they show. The frames while they show last 500 ms.
TEST_F(FrameLoop, TheHelpKeyShowsThePagesWhileTheGameWaits) {
  ASSERT_NO_FATAL_FAILURE(Start("2 down UP\n3 help\n5 tap RIGHT\n6 up UP\n8 tap RIGHT\n10 tap LEFT\n11 ms 500\n"
                                "14 down START\n15 ms 30\n17 repeat START\n18 up START\n"));
  PrepareFirstFrame();
  for (int frame = 0; frame <= 3; ++frame) ASSERT_TRUE(RunOneFrame());
  ASSERT_TRUE(HelpShowing());
  EXPECT_TRUE(PlatformGameHeld());
  const std::vector<uint16_t> picture(GetFrameBuffer(), GetFrameBuffer() + kFramePixels);
  const SplashStateRecord splash = SplashState;
  EXPECT_EQ(KeyState.upDown, 1);
  EXPECT_TRUE(PlatformOverlay() == DrawnPage(-1, 0, picture));
  const int shown[] = {0, 1, 1, 1, 2, 2, 1, 1, 1, 1};  // after frames 4 ... 13
  for (int frame = 4; frame <= 13; ++frame) {
    ASSERT_TRUE(RunOneFrame());
    ASSERT_TRUE(HelpShowing()) << frame;
    EXPECT_EQ(HelpPageShown(), shown[frame - 4]) << frame;
  }
  EXPECT_TRUE(PlatformOverlay() == DrawnPage(-1, 1, picture));
  // Nothing reached the game, and its screen stood still.
  EXPECT_EQ(KeyState.rightDown + KeyState.leftDown + KeyState.rightReleased + KeyState.leftReleased, 0);
  EXPECT_EQ(KeyState.upDown, 1);
  EXPECT_EQ(SplashState.splashPhase, splash.splashPhase);
  EXPECT_EQ(SplashState.splashStep, splash.splashStep);
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), GetFrameBuffer()));
  EXPECT_EQ(FrameMillis, 30);
  const uint32_t closing = GetTicks();
  ASSERT_TRUE(RunOneFrame());  // frame 14: START closes them
  EXPECT_FALSE(HelpShowing());
  EXPECT_FALSE(PlatformGameHeld());
  EXPECT_FALSE(PlatformHasOverlay());
  EXPECT_GE(GetTicks() - closing, 500u);
  for (int frame = 15; frame <= 20; ++frame) {
    ASSERT_TRUE(RunOneFrame());
    // The game's frames are as long as ever, the 500 ms ones were not its.
    EXPECT_EQ(FrameMillis, 30) << frame;
    EXPECT_EQ(KeyState.startDown, 0) << frame;  // START's repeat and release are not the game's
  }
  EXPECT_EQ(KeyState.upDown, 0);  // let go while they showed: up for the game now
  EXPECT_EQ(SplashState.splashStep, (splash.splashStep + 6) % 65);
}

// The help key again closes the pages; a closed window ends the run from them.
TEST_F(FrameLoop, TheHelpKeyClosesThePagesAndQuitEndsTheRun) {
  ASSERT_NO_FATAL_FAILURE(Start("1 help\n3 help\n5 help\n7 quit\n"));
  PrepareFirstFrame();
  const bool showing[] = {false, true, true, false, false, true, true};  // after frames 0 ... 6
  for (int frame = 0; frame <= 6; ++frame) {
    ASSERT_TRUE(RunOneFrame());
    EXPECT_EQ(HelpShowing(), showing[frame]) << frame;
  }
  EXPECT_FALSE(RunOneFrame());
  EXPECT_FALSE(HelpShowing());
  EXPECT_FALSE(PlatformHasOverlay());
}

// The first page is the chosen weapon's: the shop cursor's, the battle's
// current one (the weapon list's selection); none elsewhere.
TEST_F(FrameLoop, TheFirstPageIsTheChosenWeapons) {
  ASSERT_NO_FATAL_FAILURE(Start("0 tap A\n"));
  const ShopScreenState shop = ShopScreen;
  const int32_t weapon = BattleState.currentWeapon;
  const struct {
    int32_t screen, shopTop, shopCursor, currentWeapon, first;
  } cases[] = {
      {Screen::Shop, 0, 0, 3, -1},    {Screen::Shop, 0, 1, 3, -1},       {Screen::Shop, 0, 2, 3, 0},
      {Screen::Shop, 6, 4, 3, 8},     {Screen::Shop, 12, 4, 3, 14},      {Screen::Battle, 0, 2, 3, 3},
      {Screen::Battle, 6, 1, 14, 14}, {Screen::MainMenu, 6, 1, 3, -1},   {Screen::Settings, 0, 3, 3, -1},
      {Screen::Battle, 0, 0, 9, 9},
  };
  for (const auto& c : cases) {
    ScreenId = c.screen;
    ShopScreen.shopTop = c.shopTop;
    ShopScreen.shopCursor = c.shopCursor;
    BattleState.currentWeapon = c.currentWeapon;
    EXPECT_EQ(HelpWeapon(), c.first) << ScreenName(c.screen) << " " << c.shopTop + c.shopCursor;
  }
  // Opened now, in the battle with weapon 9, the pages show its page first.
  PlatformEvent help;
  help.type = PlatformEventType::Help;
  HandlePlatformEvent(help);
  OpenHelpIfAsked();
  ASSERT_TRUE(HelpShowing());
  EXPECT_EQ(HelpPageCount(), static_cast<int>(HelpPages(9).size()));
  const std::vector<uint16_t> picture(GetFrameBuffer(), GetFrameBuffer() + kFramePixels);
  EXPECT_TRUE(PlatformOverlay() == DrawnPage(9, 0, picture));
  ASSERT_TRUE(RunOneFrame());  // A closes them
  EXPECT_FALSE(HelpShowing());
  ShopScreen = shop;
  BattleState.currentWeapon = weapon;
}
}  // namespace
