// The front end as a player meets it: the real game, headless, driven by
// scripts, checked by the screen each frame runs and by the pictures shown.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "battle/save_game.h"
#include "png_read.h"
#include "run_process.h"
#include "temp_folder.h"

namespace {
// Four splash phases of 65 frames.
constexpr long kFirstIntroFrame = 4 * 65;
// The entries slide in 8 steps a frame until their ends: "NEW GAME" 23
// frames, "RESUME GAME" 26, "ABOUT" 20, "EXIT" 19.
constexpr long kFirstMenuFrame = kFirstIntroFrame + 23 + 20 + 19;
constexpr long kFirstMenuFrameWithSave = kFirstIntroFrame + 23 + 26 + 20 + 19;
// Fading to the menu: 65 frames down, 65 up; then the intro again.
constexpr long kFadeToMenuFrames = 2 * 65;
constexpr long kFadeAndQuitFrames = 65;

// A script built line by line; `tap` presses at a frame and lets go two later.
struct Script {
  std::ostringstream text;
  Script& At(long frame, const std::string& command) {
    text << frame << " " << command << "\n";
    return *this;
  }
};

class FrontEnd : public ::testing::Test {
 protected:
  ProcessResult Play(const Script& script, std::vector<std::string> extra = {}) {
    home.Write("play.txt", script.text.str());
    std::vector<std::string> args = {DRAVLENS_GAME, "--headless", "--home", home.path, "--seed", "5",
                                     "--script", home.File("play.txt")};
    args.insert(args.end(), extra.begin(), extra.end());
    // A run that waits on something never ends by itself: it is cut off.
    return RunProcess(args, "timeout -s KILL 120");
  }
  // The picture lands beside the script, in the home folder.
  std::string ShotLine(const std::string& name) const { return "shot " + name; }
  // The picture a `shot` line wrote; black when it is missing (and the test fails).
  RgbImage Shot(const std::string& name) {
    RgbImage image;
    if (ReadPng(home.File(name), &image)) return image;
    ADD_FAILURE() << "no shot " << name;
    image.width = 176;
    image.height = 220;
    image.rgb.assign(176 * 220 * 3, 0);
    return image;
  }
  // A save of the right size: valid, one soldier a team and Red to play, or
  // with a soldier count the game refuses.
  void WriteSave(bool valid) {
    std::string bytes(kSaveGameBytes, '\0');
    const int32_t soldierCount = valid ? 2 : 0;
    std::memcpy(&bytes[kSaveSoldierCountAt], &soldierCount, sizeof soldierCount);
    home.Write("savegame.dat", bytes);
  }
  TempFolder home;
};

bool SameRegion(RgbImage& a, RgbImage& b, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (std::memcmp(a.At(x, y), b.At(x, y), 3) != 0) return false;
    }
  }
  return true;
}

// Pixels with any channel above 40 inside [x0, x1) x [y0, y1).
int LitPixels(RgbImage& image, int x0, int y0, int x1, int y1) {
  int lit = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const unsigned char* p = image.At(x, y);
      if (p[0] > 40 || p[1] > 40 || p[2] > 40) ++lit;
    }
  }
  return lit;
}

int64_t Brightness(RgbImage& image) {
  int64_t sum = 0;
  for (unsigned char channel : image.rgb) sum += channel;
  return sum;
}

TEST_F(FrontEnd, TheSplashLastsTwoHundredSixtyFramesAndTheIntroItsSlides) {
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "with a save" : "without a save");
    if (save) WriteSave(true);
    const long menu = save ? kFirstMenuFrameWithSave : kFirstMenuFrame;
    Script script;
    script.At(0, "expect Splash")
        .At(2, ShotLine("black.png"))           // the logo at level 1 of 64: still black
        .At(65, ShotLine("logo.png"))           // the logo at full level, nothing else yet
        .At(130, ShotLine("presents.png"))      // "Presents" at full level under it
        .At(kFirstIntroFrame - 1, "expect Splash")
        .At(kFirstIntroFrame, ShotLine("front.png"))  // the menu background at full level
        .At(kFirstIntroFrame, "expect MenuIntro")
        .At(menu - 1, "expect MenuIntro")
        .At(menu, "expect MainMenu")
        .At(menu + 1, ShotLine("menu.png"))
        .At(menu + 1, "quit");
    ProcessResult run = Play(script);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    RgbImage black = Shot("black.png"), logo = Shot("logo.png"), presents = Shot("presents.png");
    EXPECT_EQ(LitPixels(black, 0, 0, 176, 220), 0);
    EXPECT_GT(LitPixels(logo, 8, 50, 168, 84), 1000);
    EXPECT_EQ(LitPixels(logo, 0, 84, 176, 220), 0);
    EXPECT_TRUE(SameRegion(logo, presents, 0, 0, 176, 100));
    EXPECT_GT(LitPixels(presents, 60, 100, 116, 120), 50);
    EXPECT_EQ(LitPixels(presents, 0, 120, 176, 220), 0);

    // "RESUME GAME" stands on the menu only with a save; without one its row
    // shows the bare background.
    RgbImage front = Shot("front.png"), menuShot = Shot("menu.png");
    EXPECT_EQ(SameRegion(front, menuShot, 0, 134, 176, 150), !save);
    EXPECT_FALSE(SameRegion(front, menuShot, 0, 113, 176, 129));  // "NEW GAME" in its frame
  }
}

TEST_F(FrontEnd, ResumeGameIsReachableOnlyWithASaveAndOnlyAGoodOneStartsTheBattle) {
  struct Case {
    const char* name;
    int save;  // 0 none, 1 damaged, 2 good, 3 a FIFO of that name
    const char* after;
  };
  const Case cases[] = {
      {"no save: Down skips to ABOUT", 0, "About"},
      {"a damaged save: the menu stays", 1, "MainMenu"},
      {"a good save: the battle", 2, "Battle"},
      {"a FIFO, not a save: Down skips to ABOUT", 3, "About"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(home.File("savegame.dat").c_str());
    if (c.save == 3) {
      ASSERT_EQ(mkfifo(home.File("savegame.dat").c_str(), 0600), 0);
    }
    if (c.save == 1 || c.save == 2) WriteSave(c.save == 2);
    const long menu = c.save == 1 || c.save == 2 ? kFirstMenuFrameWithSave : kFirstMenuFrame;
    Script script;
    script.At(menu, "expect MainMenu")
        .At(menu + 2, "tap DOWN")
        .At(menu + 8, "tap START")
        .At(menu + 9, std::string("expect ") + c.after)
        .At(menu + 10, "quit");
    ProcessResult run = Play(script);
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }
}

TEST_F(FrontEnd, ANewGameWalkedThroughEverySetting) {
  const long menu = kFirstMenuFrame;
  Script script;
  long t = menu + 3;
  script.At(t, "tap START").At(t + 1, "expect Settings");
  // A key only chooses the action; it is carried out in the next frame.
  auto tap = [&](const char* key) {
    t += 6;
    script.At(t, std::string("tap ") + key);
  };
  tap("DOWN");                                   // Computer AI
  tap("LEFT");                                   // Easy -> Hard
  tap("DOWN");                                   // soldiers per team
  for (int i = 0; i < 3; ++i) tap("RIGHT");      // 3 -> 4 -> 5 -> 1
  tap("DOWN");                                   // money
  tap("LEFT");                                   // 5000 -> 1000
  tap("DOWN");                                   // wind
  tap("START");                                  // No -> Yes
  tap("DOWN");                                   // sound
  for (int i = 0; i < 3; ++i) tap("RIGHT");      // Music -> Music -> SFX -> Off
  for (int i = 0; i < 5; ++i) tap("UP");         // back to "Play against"
  tap("RIGHT");                                  // Computer -> Human
  tap("DOWN");                                   // skips Computer AI
  tap("LEFT");                                   // 1 -> 5 on a team
  tap("UP");                                     // skips Computer AI again
  tap("RIGHT");                                  // Human -> Computer
  tap("RIGHT");                                  // Computer -> Human
  tap("A");                                      // Back
  script.At(t + 1, "expect Settings").At(t + 2, "expect MainMenu");
  tap("START");                                  // NEW GAME again
  script.At(t + 1, "expect Settings");
  tap("B");                                      // Done
  script.At(t + 1, "expect Settings").At(t + 2, "expect MapSelect");
  script.At(t + 5, "quit");
  ProcessResult run = Play(script);
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // aiLevel, soundMode, two kept values, detail, follow, viewRange, kept,
  // opponent, teamSizeIndex, windOn, moneyIndex.
  const int32_t expected[11] = {2, 0, 30, 70, 0, 2, 1, 0, 4, 1, 1};
  EXPECT_EQ(home.Read("settings.dat"), std::string(reinterpret_cast<const char*>(expected), sizeof expected));
}

TEST_F(FrontEnd, AboutAndBackLeavesTheCursorOnAbout) {
  const long menu = kFirstMenuFrame;
  const long about = menu + 9;
  const long back = about + 10;
  const long nextMenu = back + 1 + kFadeToMenuFrames + (kFirstMenuFrame - kFirstIntroFrame);
  Script script;
  script.At(menu + 2, "tap DOWN")
      .At(menu + 8, "tap START")
      .At(about, "expect About")
      .At(about + 2, ShotLine("about.png"))
      .At(back, "tap B")
      .At(back + 1, "expect FadeToMenu")
      .At(back + kFadeToMenuFrames, "expect FadeToMenu")
      .At(back + kFadeToMenuFrames + 1, "expect MenuIntro")
      .At(nextMenu, "expect MainMenu")
      .At(nextMenu + 2, "tap START")
      .At(nextMenu + 3, "expect About")
      .At(nextMenu + 4, "quit");
  ProcessResult run = Play(script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  RgbImage shot = Shot("about.png");
  EXPECT_GT(LitPixels(shot, 69, 79, 105, 125), 500);  // the portrait
}

TEST_F(FrontEnd, ExitFadesOutAndEndsTheGame) {
  const long menu = kFirstMenuFrame;
  const long exit = menu + 14;
  const long last = exit + kFadeAndQuitFrames;  // the fade's last frame
  Script script;
  script.At(menu + 2, "tap DOWN")
      .At(menu + 8, "tap DOWN")
      .At(exit, ShotLine("menu.png"))
      .At(exit, "tap START")
      .At(exit + 1, "expect FadeAndQuit")
      .At(exit + 4, ShotLine("fading.png"))
      .At(last, "expect FadeAndQuit")
      .At(last + 1, ShotLine("end.png"))
      .At(last + 2, ShotLine("never.png"));
  ProcessResult run = Play(script, {"--frames", "2000"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  RgbImage menuShot = Shot("menu.png"), fading = Shot("fading.png"), end = Shot("end.png");
  EXPECT_LT(Brightness(fading), Brightness(menuShot));
  EXPECT_GT(Brightness(fading), 0);
  EXPECT_EQ(Brightness(end), 0);
  EXPECT_FALSE(home.Exists("never.png"));  // the game ended with the fade
  EXPECT_EQ(home.Read("settings.dat").size(), 44u);
}

TEST_F(FrontEnd, KeysFromTheSplashActInTheFirstMenuFrame) {
  // A released Down stays latched until read; Start counts only while it is
  // still held, as letting go clears it.
  for (bool held : {true, false}) {
    SCOPED_TRACE(held ? "Start held into the menu" : "Start let go during the splash");
    Script script;
    script.At(50, "tap DOWN").At(100, "down START");
    if (!held) script.At(102, "up START");
    script.At(kFirstMenuFrame, "expect MainMenu")
        .At(kFirstMenuFrame + 1, held ? "expect About" : "expect MainMenu");
    if (held) script.At(kFirstMenuFrame + 2, "up START");
    script.At(kFirstMenuFrame + 4, "tap START")  // chooses what the cursor is on: ABOUT
        .At(kFirstMenuFrame + 5, held ? "expect FadeToMenu" : "expect About")
        .At(kFirstMenuFrame + 6, "quit");
    ProcessResult run = Play(script);
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }
}

TEST_F(FrontEnd, TooLittleMemoryStopsBeforeTheFirstScreen) {
  for (const char* memory : {"3799999", "3800000"}) {
    SCOPED_TRACE(memory);
    const bool enough = std::string(memory) == "3800000";
    std::remove(home.File("first.png").c_str());
    home.Write("settings.dat", "untouched");
    Script script;
    script.At(0, ShotLine("first.png")).At(0, "expect Splash").At(3, "quit");
    ProcessResult run = Play(script, {"--free-memory", memory});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Without memory no screen frame ever runs, so none is there to shoot.
    ASSERT_EQ(home.Exists("first.png"), enough);
    EXPECT_EQ(home.Read("settings.dat") == "untouched", !enough);
    if (enough) {
      RgbImage first = Shot("first.png");
      EXPECT_GT(LitPixels(first, 0, 100, 176, 120), 200);  // "LOADING.."
    }
  }
}
}  // namespace
