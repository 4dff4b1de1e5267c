// Start-up loading and shutdown in-process, headless, with the game's own
// archives: the memory threshold, a reservation failing part-way, and what
// shutdown gives back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/blast_sheets.h"
#include "core/display.h"
#include "core/frame_clock.h"
#include "core/reservation.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "resources/image.h"
#include "resources/pictures.h"
#include "resources/screen_background.h"
#include "shell/buffers.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "sound/sound.h"
#include "temp_folder.h"
#include "terrain/landscape_images.h"
#include "terrain/terrain_maps.h"
#include "view/panel_cache.h"

namespace {
// Recognisable text rather than a settings record: if the file still reads like this after
// shutdown, nothing has written settings over it.
constexpr char kOldSettings[] = "kept as it was";

// Load brings the game up and Stop takes it down in the opposite order. running is set as Load's
// last step and cleared by Stop, so a test may call Stop itself to look at what shutdown left, and
// the later call from TearDown then returns at once.
class Startup : public ::testing::Test {
 protected:
  // The game started as at launch; a fatal failure, for callers to pass on
  // with ASSERT_NO_FATAL_FAILURE, when the platform does not start.
  void Load(uint64_t freeMemory) {
    home.Write("settings.dat", kOldSettings);
    PlatformOptions options;
    options.headless = true;
    options.homeDir = home.path;
    options.dataDir = DRAVLENS_BUILD_DIR;
    options.haveFreeMemory = true;
    options.freeMemory = freeMemory;
    ASSERT_EQ(PlatformInit(options), 0);
    ASSERT_EQ(OpenGameWindow(), 1);
    ResetQuitState();
    SetSoundMode(1);
    GameSettings.aiLevel = 77;  // settings.dat would replace it
    FindFolders();
    StartupLoad();
    running = true;
  }
  void Stop() {
    if (!running) return;
    // Shutdown runs while the window and the platform are still up; they close after it.
    Shutdown();
    CloseGameWindow();
    PlatformShutdown();
    SetSoundMode(1);
    // Left set, this would make the same reservation fail in the next test that loads.
    failReservationOf = nullptr;
    running = false;
  }
  void TearDown() override { Stop(); }
  bool running = false;
  TempFolder home;
};

// Lit pixels in rows [top, bottom) of the FrameBuffer.
int LitRows(int top, int bottom) {
  int lit = 0;
  // Counts pixels, not rows; bottom is excluded, so LitRows(50, 70) covers rows 50 to 69.
  for (int i = top * kFrameWidth; i < bottom * kFrameWidth; ++i) lit += GetFrameBuffer()[i] != 0;
  return lit;
}

TEST_F(Startup, BelowTheThresholdNothingIsReservedAndTheMessageShowsFiveSeconds) {
  ASSERT_NO_FATAL_FAILURE(Load(kMemoryThreshold - 1));
  EXPECT_EQ(LowMemory, 1);
  EXPECT_EQ(ColourMap, nullptr);
  EXPECT_EQ(BlastSheets[0], nullptr);
  EXPECT_EQ(BlueSprites.pixels, nullptr);
  EXPECT_EQ(GameSettings.aiLevel, 77);
  EXPECT_FALSE(Sound.mixerRunning);

  const uint32_t start = GetTicks();
  ShowLowMemoryMessage();
  EXPECT_GE(GetTicks() - start, 5000u);
  EXPECT_GT(LitRows(50, 70), 200);   // "NOT ENOUGH"
  EXPECT_GT(LitRows(75, 95), 100);   // "FREE"
  EXPECT_GT(LitRows(100, 120), 150);  // "MEMORY"
  EXPECT_EQ(LitRows(125, 220), 0);
  Stop();
  EXPECT_EQ(home.Read("settings.dat"), kOldSettings);
}

TEST_F(Startup, AtTheThresholdEverythingIsLoadedAndShutdownGivesItBack) {
  ASSERT_NO_FATAL_FAILURE(Load(kMemoryThreshold));
  EXPECT_EQ(LowMemory, 0);
  for (uint16_t* buffer : {ColourMap, PanelCache, SkyImage, WaterTexture, BlastSheets[0], BlastSheets[3], BackImage,
                           ScreenBackground, FrontPage, Logo, ButtonImages[1], RedSprites.pixels}) {
    EXPECT_NE(buffer, nullptr);
  }
  EXPECT_NE(HeightMap, nullptr);
  EXPECT_NE(GameSettings.aiLevel, 77);
  EXPECT_TRUE(Sound.mixerRunning);
  EXPECT_TRUE(std::any_of(FrontPage, FrontPage + kFramePixels, [](uint16_t p) { return p != 0; }));
  Stop();
  EXPECT_EQ(ColourMap, nullptr);
  EXPECT_EQ(BlastSheets[3], nullptr);
  EXPECT_EQ(FrontPage, nullptr);
  EXPECT_EQ(BlueSprites.pixels, nullptr);
  EXPECT_EQ(home.Read("settings.dat").size(), sizeof(GameSettingsRecord));
}

TEST_F(Startup, AReservationFailingPartWayStopsTheLoadingButTheRestAreReserved) {
  failReservationOf = &FrontPage;
  ASSERT_NO_FATAL_FAILURE(Load(kMemoryThreshold));
  EXPECT_EQ(LowMemory, 1);
  EXPECT_EQ(FrontPage, nullptr);
  // Those before and after it were still reserved ...
  for (uint16_t* buffer : {ColourMap, WaterTexture, BlastSheets[2], BackImage, ScreenBackground, Logo, TabImages[4],
                           ButtonImages[0], RedSprites.pixels, BlueSprites.pixels}) {
    EXPECT_NE(buffer, nullptr);
  }
  EXPECT_NE(HeightMap, nullptr);
  // ... but nothing was loaded into them, and neither settings nor sound.
  EXPECT_TRUE(std::all_of(BackImage, BackImage + kFramePixels, [](uint16_t p) { return p == 0; }));
  EXPECT_EQ(GameSettings.aiLevel, 77);
  EXPECT_FALSE(Sound.mixerRunning);
  Stop();
  for (uint16_t* buffer : {ColourMap, BlastSheets[2], BackImage, Logo, BlueSprites.pixels}) {
    EXPECT_EQ(buffer, nullptr);
  }
  EXPECT_EQ(HeightMap, nullptr);
  EXPECT_EQ(home.Read("settings.dat"), kOldSettings);
}
// Start-up reserves each picture's buffer from the picture table itself; the
// sizes here are the ones the drawing code relies on.
TEST(StartupPictures, EachBufferHoldsItsPictureExactly) {
  struct Case {
    uint16_t* const* slot;
    int width, height;
  };
  const Case cases[] = {
      {&BackImage, 176, 220},      {&FrontPage, 176, 220},       {&Logo, 160, 34},
      {&TickImage, 12, 12},        {&CrossImage, 39, 55},        {&TabImages[0], 132, 44},
      {&TabImages[4], 132, 44},    {&TurnArrowImages[1], 32, 32}, {&ButtonImages[1], 60, 18},
      {&ListArrowImages[3], 15, 15},
  };
  for (const Case& c : cases) EXPECT_EQ(StartupPictureBytes(c.slot), size_t(c.width) * c.height * 2);
  EXPECT_EQ(StartupPictureBytes(&ScreenBackground), 0u);  // built, not loaded
}
}  // namespace
