// The front-end screens frame by frame, in-process: cursors, the settings'
// actions and their one-frame delay, the menu's keys, the fades, the portrait.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "battle/battle_state.h"
#include "core/display.h"
#include "core/keys.h"
#include "core/random.h"
#include "core/screen_id.h"
#include "core/settings.h"
#include "frontend/about.h"
#include "frontend/fades.h"
#include "frontend/main_menu.h"
#include "frontend/map_select.h"
#include "frontend/settings_screen.h"
#include "platform/platform.h"
#include "resources/font.h"
#include "resources/pictures.h"
#include "resources/screen_background.h"
#include "shell/screens.h"
#include "sound/sound.h"
#include "terrain_test_support.h"

namespace {
// A flat colour for both background pictures, so that a pixel differing from its neighbour in a
// finished frame was put there by the screen's own drawing.
constexpr uint16_t kPlain = 0x1234;

// Runs each screen function directly, one call per frame, with no event loop: a test sets flags in
// KeyState, calls the frame and reads the globals or the frame buffer. Those globals outlive a
// test, so SetUp puts them back to known values; a new global read by a tested screen belongs
// there too.
class FrontEndScreens : public GameBuffersTest {
 protected:
  void SetUp() override {
    GameBuffersTest::SetUp();
    PlatformOptions options;
    options.headless = true;
    // The platform's files go to a temporary folder, which keeps the user's own settings and saves
    // out of the tests.
    options.homeDir = home.path;
    ASSERT_EQ(PlatformInit(options), 0);
    ASSERT_EQ(OpenGameWindow(), 1);
    std::fill(FrontPage, FrontPage + kFramePixels, kPlain);
    std::fill(BackImage, BackImage + kFramePixels, kPlain);
    // The buffers have just been overwritten by hand, so no layout may be recorded as standing in
    // them.
    backgroundLayout = kNoBackgroundLayout;
    SeedRandom(11);
    KeyState = {};
    SetDefaultSettings();
    SetSoundMode(1);
    Sound.musicTrack = -1;
    MenuState = {};
    SettingsScreen = {SettingsRow::PlayAgainst, SettingsAction::None};
    FadeState = {};
    // A resumeState of -1 means there is no save; tests that need Resume Game set it to 1.
    resumeState = -1;
  }
  void TearDown() override {
    // A test that stops halfway through the About screen would otherwise leave its portrait loaded
    // for the next one.
    FreePortrait();
    CloseGameWindow();
    PlatformShutdown();
    SetSoundMode(1);
    GameBuffersTest::TearDown();
  }
  TempFolder home;
};

// Rows lie one after another, so (21, 110) is element 110 * kFrameWidth + 21. Coordinates are not
// checked; callers must stay inside the frame.
uint16_t Pixel(int x, int y) { return GetFrameBuffer()[y * kFrameWidth + x]; }

// The first and last row in [top, bottom) where column x differs from the
// plain column beside it.
std::pair<int, int> MarkedRows(int x, int plainX, int top, int bottom) {
  // Both stay -1 if no row differs, so a cursor that was not drawn fails the comparison. Gaps
  // between the first and last row go unnoticed.
  int first = -1, last = -1;
  for (int y = top; y < bottom; ++y) {
    if (Pixel(x, y) == Pixel(plainX, y)) continue;
    if (first < 0) first = y;
    last = y;
  }
  return {first, last};
}

// Column 21 crosses the menu's outline while column 15 lies outside it. For entry 0 the table says
// 110 to 130, and the outline's thickness makes the last marked row 131.
TEST_F(FrontEndScreens, CursorFramesStandOnTheRowsOfTheirEntries) {
  // The outline is two pixels thick, so it reaches one row below y1.
  const int menuRows[4][2] = {{110, 130}, {130, 150}, {150, 171}, {171, 191}};
  // With a save present, entry 1 is a place where the cursor may stand, so all four rows can be
  // measured.
  resumeState = 1;
  for (int entry = 0; entry < 4; ++entry) {
    MenuState.menuCursor = entry;
    MainMenuFrame();
    EXPECT_EQ(MarkedRows(21, 15, 100, 200), std::make_pair(menuRows[entry][0], menuRows[entry][1] + 1))
        << "menu entry " << entry;
  }
  const int settingsRows[6][2] = {{29, 49}, {49, 70}, {70, 90}, {90, 110}, {110, 131}, {131, 151}};
  for (int row = 0; row < 6; ++row) {
    SettingsScreen.settingsCursor = row;
    SettingsFrame();
    // Comparing two neighbouring columns pins the left edge as well: if the outline also coloured
    // column 88, the two would match and no row would be found.
    EXPECT_EQ(MarkedRows(89, 88, 20, 170), std::make_pair(settingsRows[row][0], settingsRows[row][1] + 1))
        << "settings row " << row;
  }
}

TEST_F(FrontEndScreens, TheMenuCursorStepsOverResumeGameOnlyWithoutASave) {
  struct Case {
    int32_t resume, from;
    bool down;
    int32_t to;
  };
  // Without a save, Down from 0 lands on 2 and Up from 2 lands on 0; with one, both moves stop at
  // 1.
  const Case cases[] = {
      {-1, 0, true, 2}, {-1, 2, false, 0}, {1, 0, true, 1}, {1, 2, false, 1},
      {-1, 3, true, 3}, {-1, 0, false, 0},  // no wrap at either end
  };
  for (const Case& c : cases) {
    resumeState = c.resume;
    MenuState.menuCursor = c.from;
    (c.down ? KeyState.downReleased : KeyState.upReleased) = 1;
    // KeyState is not cleared between cases, so a release that this frame left set would still be
    // there for the next case.
    MainMenuFrame();
    EXPECT_EQ(MenuState.menuCursor, c.to) << "resume " << c.resume << " from " << c.from;
  }
}

TEST_F(FrontEndScreens, MenuChoicesAndTheKeysItDiscards) {
  struct Case {
    int32_t entry;
    int32_t* key;
    int32_t screen;
  };
  // Start, A and B each serve as the choosing key in some row, which shows that the menu does not
  // depend on one of them.
  const Case cases[] = {
      {MenuEntry::NewGame, &KeyState.startDown, Screen::Settings},
      {MenuEntry::ResumeGame, &KeyState.aDown, Screen::MainMenu},  // the save cannot be loaded
      {MenuEntry::About, &KeyState.bDown, Screen::About},
      {MenuEntry::Exit, &KeyState.startDown, Screen::FadeAndQuit},
  };
  for (const Case& c : cases) {
    ScreenId = Screen::MainMenu;
    resumeState = 1;
    MenuState.menuCursor = c.entry;
    *c.key = 1;
    // A page left over from an earlier game. It must be forgotten on every choice, even when
    // resuming fails and the menu stays.
    mapPage = 4;
    MainMenuFrame();
    EXPECT_EQ(ScreenId, c.screen) << "entry " << c.entry;
    EXPECT_EQ(mapPage, kMapPageNotChosen);
  }

  // Nothing chosen: what the next screen could act on is thrown away, the
  // rest is kept.
  ScreenId = Screen::MainMenu;
  MenuState.menuCursor = 0;
  KeyState = {};
  // Opposite keys are set together so that one sum checks two flags: 0 means both releases were
  // discarded, 2 below means both down flags survived.
  KeyState.rightReleased = KeyState.leftReleased = 1;
  KeyState.cDown = KeyState.leftDown = 1;
  MainMenuFrame();
  EXPECT_EQ(ScreenId, Screen::MainMenu);
  EXPECT_EQ(KeyState.rightReleased + KeyState.leftReleased, 0);
  EXPECT_EQ(KeyState.cDown + KeyState.leftDown, 2);
}

// The menu run by the dispatch, which lets it keep its last picture and draw
// only the cursor, against the menu drawn whole every frame: the same
// pictures through cursor moves, a save appearing and going, and a cleared
// frame buffer.
TEST_F(FrontEndScreens, TheMenuThatKeepsItsPictureShowsWhatAWholeDrawingShows) {
  // Called for the LargeFont buffer; the glyphs themselves are made up by the loops that follow.
  LoadFonts("none.tga", "none.fnt");
  ASSERT_NE(LargeFont, nullptr);
  // Of every five pixels two hold the key value and three hold changing colours, so a glyph drawn
  // at the wrong place or left behind alters the picture.
  for (int i = 0; i < kLargeFontWidth * kLargeFontHeight; ++i) {
    LargeFont[i] = i % 5 < 2 ? kLargeFontKey : static_cast<uint16_t>(i * 40503u);
  }
  // "V1.0" stands on row 205: a glyph's last row would fall below the screen.
  for (int i = 0; i < kSmallFontBytes; ++i) SmallFont[i] = i % 16 == 15 ? 0 : static_cast<uint8_t>(i * 29);
  // The unsigned product wraps at 32 bits and its upper half becomes the colour; pixel 1 gets
  // 0x9E37. A varied background exposes any part restored from the wrong position, which a flat
  // one would hide.
  for (int i = 0; i < kFramePixels; ++i) FrontPage[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
  enum Step { Idle, Down, Up, SaveFound, SaveGone, Cleared };
  // The cursor goes 0, 2, 0 without a save, then 1, 2, 3 with one, and back to 2 after the save is
  // gone. Idle frames between the changes test the kept picture when no key has moved anything.
  const Step steps[] = {Idle, Idle, Down, Idle, Up, Idle, SaveFound, Idle, Down, Idle, Cleared,
                        Idle, Down, Down, SaveGone, Idle, Up, Idle};
  // Both runs begin with the same seed, menu state, save state and black buffer, so only the way
  // of drawing can make their pictures differ.
  auto run = [&](bool dispatched) {
    std::vector<std::vector<uint16_t>> pictures;
    SeedRandom(5);
    MenuState = {};
    resumeState = -1;
    ClearFrameBuffer(0);
    for (Step step : steps) {
      KeyState = {};
      if (step == Down) KeyState.downReleased = 1;
      if (step == Up) KeyState.upReleased = 1;
      if (step == SaveFound) resumeState = 1;
      if (step == SaveGone) resumeState = -1;
      if (step == Cleared) ClearFrameBuffer(0);
      ScreenId = Screen::MainMenu;
      if (dispatched) {
        RunScreenFrame(Screen::MainMenu);
      } else {
        MainMenuFrame(false);
      }
      pictures.emplace_back(GetFrameBuffer(), GetFrameBuffer() + kFramePixels);
    }
    return pictures;
  };
  const std::vector<std::vector<uint16_t>> whole = run(false), kept = run(true);
  // Comparing inside EXPECT_TRUE keeps a failure down to the frame number instead of printing the
  // contents of two pictures.
  for (size_t frame = 0; frame < whole.size(); ++frame) EXPECT_TRUE(kept[frame] == whole[frame]) << "frame " << frame;
  // Two runs that drew nothing would also agree, so these checks prove that the pictures do change
  // from frame to frame.
  EXPECT_NE(whole[1], whole[2]);  // the cursor moved
  EXPECT_NE(whole[6], whole[7]);  // only its colour changed
  FreeFonts();
  // SmallFont is a global array, and the pattern written into it would otherwise show up in later
  // tests.
  std::memset(SmallFont, 0, sizeof SmallFont);
}

// One key in one frame, then a frame without keys.
void SettingsKeyThenIdle(int32_t* key) {
  *key = 1;
  // The first frame only stores the action in settingsPending. The second finds no key and carries
  // it out, which relies on the first having used the key up.
  SettingsFrame();
  SettingsFrame();
}

TEST_F(FrontEndScreens, EverySettingsActionOnItsRow) {
  struct Case {
    int32_t row;
    int32_t* key;
    int32_t* field;
    int32_t before, after;
  };
  // Values wrap at both ends: the AI level goes from 0 to 2 with Left, the money index from 0 to
  // 4. A sound mode of 60 is out of range, and Right takes it to 2, just as it does from 0.
  const Case cases[] = {
      {0, &KeyState.rightReleased, &GameSettings.opponent, 1, 0},
      {0, &KeyState.leftReleased, &GameSettings.opponent, 0, 1},
      {1, &KeyState.startDown, &GameSettings.aiLevel, 0, 1},
      {1, &KeyState.leftReleased, &GameSettings.aiLevel, 0, 2},
      {2, &KeyState.rightReleased, &GameSettings.teamSizeIndex, 4, 0},  // 5 on a team -> 1
      {2, &KeyState.leftReleased, &GameSettings.teamSizeIndex, 0, 4},   // 1 -> 5
      {3, &KeyState.rightReleased, &GameSettings.moneyIndex, 2, 3},
      {3, &KeyState.leftReleased, &GameSettings.moneyIndex, 0, 4},
      {4, &KeyState.startDown, &GameSettings.windOn, 0, 1},
      {4, &KeyState.leftReleased, &GameSettings.windOn, 1, 0},
      // Sound counts down with Right: Music -> SFX -> Off -> Music.
      {5, &KeyState.rightReleased, &GameSettings.soundMode, 60, 2},
      {5, &KeyState.leftReleased, &GameSettings.soundMode, 60, 1},
      {5, &KeyState.rightReleased, &GameSettings.soundMode, 2, 1},
      {5, &KeyState.rightReleased, &GameSettings.soundMode, 0, 2},
      {5, &KeyState.leftReleased, &GameSettings.soundMode, 2, 0},
      {5, &KeyState.leftReleased, &GameSettings.soundMode, -7, 0},  // damaged: back into range
  };
  for (const Case& c : cases) {
    // Starting from the defaults keeps a value changed by one case, such as the opponent, from
    // influencing the next.
    SetDefaultSettings();
    SettingsScreen.settingsCursor = c.row;
    *c.field = c.before;
    *c.key = 1;
    SettingsFrame();
    EXPECT_EQ(*c.field, c.before) << "row " << c.row << " acted before its frame";
    SettingsFrame();
    EXPECT_EQ(*c.field, c.after) << "row " << c.row << " from " << c.before;
    EXPECT_EQ(SettingsScreen.settingsPending, SettingsAction::None);
    // Sound is the one row checked for an effect beyond its stored setting: the mode in use must
    // follow at once.
    if (c.row == SettingsRow::SoundFx) {
      EXPECT_EQ(activeSoundMode, c.after);
    }
  }
}

TEST_F(FrontEndScreens, TurningTheSoundBackToMusicStartsTheMenuMusic) {
  SettingsScreen.settingsCursor = SettingsRow::SoundFx;
  GameSettings.soundMode = 1;
  SettingsKeyThenIdle(&KeyState.rightReleased);  // SFX -> Off
  EXPECT_EQ(activeSoundMode, 0);
  // Switching off starts no track, so the 0 expected below can come only from the return to music.
  EXPECT_EQ(Sound.musicTrack, -1);
  SettingsKeyThenIdle(&KeyState.rightReleased);  // Off -> Music
  EXPECT_EQ(activeSoundMode, 2);
  EXPECT_EQ(Sound.musicTrack, 0);
}

// Cursor moves take effect in the frame that reads the key, unlike actions, which wait one frame.
// The path here is 0, 2, 3, 2, 0, passing over row 1 in both directions.
TEST_F(FrontEndScreens, WithAHumanOpponentTheSettingsCursorSkipsComputerAi) {
  GameSettings.opponent = 0;
  KeyState.downReleased = 1;
  SettingsFrame();
  EXPECT_EQ(SettingsScreen.settingsCursor, SettingsRow::TeamSize);
  KeyState.downReleased = 1;
  SettingsFrame();
  EXPECT_EQ(SettingsScreen.settingsCursor, SettingsRow::Money);
  KeyState.upReleased = 1;
  SettingsFrame();
  KeyState.upReleased = 1;
  SettingsFrame();
  EXPECT_EQ(SettingsScreen.settingsCursor, SettingsRow::PlayAgainst);
  GameSettings.opponent = 1;
  KeyState.downReleased = 1;
  SettingsFrame();
  EXPECT_EQ(SettingsScreen.settingsCursor, SettingsRow::ComputerAi);
}

// There is room for one pending action. B stores Done, Right overwrites it before it is carried
// out, and the third frame changes the opponent from 1 to 0.
TEST_F(FrontEndScreens, AnActionKeyInTheNextFrameReplacesThePendingAction) {
  ScreenId = Screen::Settings;
  KeyState.bDown = 1;
  SettingsFrame();
  EXPECT_EQ(SettingsScreen.settingsPending, SettingsAction::Done);
  KeyState.rightReleased = 1;
  SettingsFrame();
  EXPECT_EQ(ScreenId, Screen::Settings);  // Done was dropped
  EXPECT_EQ(GameSettings.opponent, 1);
  SettingsFrame();
  EXPECT_EQ(GameSettings.opponent, 0);
  EXPECT_EQ(ScreenId, Screen::Settings);
}

TEST_F(FrontEndScreens, DoneStartsANewGameWithTheMoneyAndNoWeapons) {
  // Ammo, money and page all start from values that a new game must not keep, so each reset is
  // visible.
  for (auto& team : BattleState.ammo) std::fill(std::begin(team), std::end(team), 7);
  BattleState.money[0] = BattleState.money[1] = 3;
  GameSettings.moneyIndex = 3;
  mapPage = 18;
  ScreenId = Screen::Settings;
  SettingsKeyThenIdle(&KeyState.bDown);
  EXPECT_EQ(ScreenId, Screen::MapSelect);
  EXPECT_EQ(BattleState.money[0], 15000);
  EXPECT_EQ(BattleState.money[1], 15000);
  for (auto& team : BattleState.ammo) {
    EXPECT_TRUE(std::all_of(std::begin(team), std::end(team), [](int32_t n) { return n == 0; }));
  }
  EXPECT_EQ(mapPage, kMapPageNotChosen);

  // A money index without an amount leaves the money alone.
  GameSettings.moneyIndex = 9;
  // Called directly, the action is carried out without the frame of delay. Index 9 lies outside
  // the 0 to 4 that the row steps through.
  CarryOutSettingsAction(SettingsAction::Done);
  EXPECT_EQ(BattleState.money[0], 15000);

  ScreenId = Screen::Settings;
  resumeState = 1;
  SettingsKeyThenIdle(&KeyState.aDown);
  EXPECT_EQ(ScreenId, Screen::MainMenu);
  EXPECT_EQ(resumeState, -1);
}

// Each frame darkens what the last one left in the buffer, so the loss compounds: red falls from
// 31 to 12 in ten frames. A straight line over 65 frames would still stand near 26 there.
TEST_F(FrontEndScreens, FadingOutCompoundsFrameByFrame) {
  std::fill(GetFrameBuffer(), GetFrameBuffer() + kFramePixels, 0xFFFF);
  ScreenId = Screen::FadeAndQuit;
  for (int frame = 1; frame <= 65; ++frame) {
    ASSERT_EQ(ScreenId, Screen::FadeAndQuit) << frame;
    FadeAndQuitFrame();
    // Red is the top five bits of an RGB565 pixel, so the shift alone isolates it.
    const int red = Pixel(90, 90) >> 11;  // 31 at the start
    if (frame == 10) {
      EXPECT_EQ(red, 12);
    }
    if (frame == 20) {
      EXPECT_EQ(red, 0);
    }
  }
  EXPECT_EQ(ScreenId, Screen::Quit);
  // The step must return to 0, or the next fade would begin partway through.
  EXPECT_EQ(FadeState.quitStep, 0);
}

TEST_F(FrontEndScreens, TheFadeToTheMenuEndsOnTheMenuBackground) {
  std::fill(GetFrameBuffer(), GetFrameBuffer() + kFramePixels, 0xFFFF);
  ScreenId = Screen::FadeToMenu;
  resumeState = 1;
  // The screen changes in frame 130: 65 frames down to black, then 65 up to the background.
  for (int frame = 1; frame <= 130; ++frame) {
    ASSERT_EQ(ScreenId, Screen::FadeToMenu) << frame;
    FadeToMenuFrame();
    if (frame == 65) {
      EXPECT_EQ(Pixel(90, 90), 0);  // dark before the background comes up
    }
  }
  EXPECT_EQ(ScreenId, Screen::MenuIntro);
  EXPECT_EQ(resumeState, -1);
  // The last frame must match the picture exactly; a fade that ended just short of full brightness
  // would fail here.
  EXPECT_TRUE(std::equal(FrontPage, FrontPage + kFramePixels, GetFrameBuffer()));
  EXPECT_EQ(FadeState.fadePhase, 0);
  EXPECT_EQ(FadeState.fadeStep, 0);
}

TEST_F(FrontEndScreens, ThePortraitIsHeldOnlyWhileTheAboutScreenShows) {
  ScreenId = Screen::About;
  EXPECT_EQ(Portrait, nullptr);
  AboutFrame();
  ASSERT_NE(Portrait, nullptr);
  uint16_t* first = Portrait;
  AboutFrame();
  EXPECT_EQ(Portrait, first);  // loaded once, not every frame
  EXPECT_EQ(ScreenId, Screen::About);
  // Leaving by a key must both free the portrait and hand over to the fade.
  KeyState.startDown = 1;
  AboutFrame();
  EXPECT_EQ(Portrait, nullptr);
  EXPECT_EQ(ScreenId, Screen::FadeToMenu);
}
}  // namespace
