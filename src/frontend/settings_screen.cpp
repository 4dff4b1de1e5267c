/*
 * Shows the game settings and turns keys into changes of GameSettings. A frame paints the whole
 * screen from the current values, draws and then moves the cursor, and stores the action its keys
 * ask for in settingsPending. The action is carried out in a following frame that has no action
 * key, so its effect is seen in the picture after that. Most actions step one value round its
 * range; Done resets the teams and opens the map selection, and Back returns to the main menu.
 */
#include "frontend/settings_screen.h"

#include <cstdio>

#include "battle/battle_state.h"
#include "core/display.h"
#include "core/keys.h"
#include "core/screen_id.h"
#include "core/settings.h"
#include "frontend/front_end.h"
#include "frontend/main_menu.h"
#include "frontend/map_select.h"
#include "resources/blit.h"
#include "resources/font.h"
#include "resources/screen_background.h"
#include "sound/sound.h"

// No action is waiting when the screen is first entered.
SettingsScreenRecord SettingsScreen = {SettingsRow::PlayAgainst, SettingsAction::None};

namespace {
constexpr int kSettingsLayout = 0;
constexpr int32_t kLastRow = SettingsRow::SoundFx;

// (value + step) mod n, never negative, so a damaged value comes back into
// range on its first change.
int32_t Cycle(int32_t value, int32_t step, int32_t n) {
  // The sum is taken in 64 bits so that a value near the int32_t limit cannot overflow. With n =
  // 5, value -7 and step 1 give -6, whose remainder is -1, and adding 5 brings it to 4.
  const int64_t sum = static_cast<int64_t>(value) + step;
  return static_cast<int32_t>(((sum % n) + n) % n);
}

// 1 - value, wrapping instead of overflowing on a damaged value.
int32_t Toggle(int32_t value) { return static_cast<int32_t>(1u - static_cast<uint32_t>(value)); }

void DrawLabel(const char* text, int y) { DrawBoldLabel(text, 3, y); }

void DrawValue(const char* text, int x, int y) { DrawSmallText(text, x, y, kWhite, GetFrameBuffer()); }

void DrawAiLevel() {
  DrawLabel("Computer AI", 52);
  switch (GameSettings.aiLevel) {
    case 0: DrawValue("Easy", 134, 52); break;
    case 1: DrawValue("Normal", 122, 52); break;
    default: DrawValue("Hard", 134, 52); break;
  }
}

// The texts are padded to eight characters, so the words end level at the right from one common x.
// Any mode other than 0 and 1 reads as Music.
const char* SoundModeText(int32_t mode) {
  switch (mode) {
    case 0: return "     Off";
    case 1: return "     SFX";
    default: return "   Music";
  }
}

void DrawSettingsScreen() {
  uint16_t* screen = GetFrameBuffer();
  BuildScreenBackground(kSettingsLayout);
  Blit(screen, ScreenBackground, kFrameWidth, kFrameHeight, 0, 0, 0);
  DrawScaledText("GAME SETTINGS", kTitleGlyphWidth, kTitleGlyphHeight, 11, 6, screen);
  // settingsPending still holds what the previous frame stored, so Done or Back is marked in the
  // picture of the frame after its key.
  DrawSoftKey(102, SettingsScreen.settingsPending == SettingsAction::Done, "Done", 120, 119);
  DrawSoftKey(14, SettingsScreen.settingsPending == SettingsAction::Back, "Back", 32, 32);
  DrawLabel("Play against", 31);
  if (GameSettings.opponent == 1) DrawAiLevel();
  DrawLabel("Dravlens", 72);
  DrawLabel("Money", 93);
  DrawLabel("Wind", 113);
  DrawLabel("Sound FX", 133);
  DrawValue(GameSettings.opponent == 1 ? "Computer" : "   Human", 114, 31);
  DrawValue(SoundModeText(GameSettings.soundMode), 114, 133);
  char text[24];
  // The index counts from 0, so 0 to 4 is shown as 1 to 5 soldiers.
  std::snprintf(text, sizeof text, "%d on a team", static_cast<int>(GameSettings.teamSizeIndex + 1));
  DrawValue(text, 97, 72);
  // A negative result means there is no amount to show for this index, and the field stays blank.
  if (const int32_t money = MoneyForIndex(GameSettings.moneyIndex); money >= 0) {
    std::snprintf(text, sizeof text, "%6d", static_cast<int>(money));
    DrawValue(text, 126, 93);
  }
  DrawValue(GameSettings.windOn ? "Yes" : " No", 143, 113);
}

void DrawCursor() {
  const int32_t row = SettingsScreen.settingsCursor;
  // Row 1 gives 20.4 + 29.24 = 49 and 20.4 + 49.64 = 70 after truncation, around the text at y 52.
  const int y0 = static_cast<int>(row * 30 * 0.68 + 29.24);
  const int y1 = static_cast<int>(row * 30 * 0.68 + 49.64);
  DrawFrame(GetFrameBuffer(), 89, y0, 173, y1, kFrameHeight, FlickerColour());
}

// With a person playing Blue there is no difficulty to set, so the cursor
// steps over that row.
void MoveCursor() {
  int32_t& cursor = SettingsScreen.settingsCursor;
  if (KeyUpReleased()) {
    if (cursor > 0) --cursor;
    if (GameSettings.opponent == 0 && cursor == SettingsRow::ComputerAi) cursor = SettingsRow::PlayAgainst;
  }
  if (KeyDownReleased()) {
    if (cursor < kLastRow) ++cursor;
    if (GameSettings.opponent == 0 && cursor == SettingsRow::ComputerAi) cursor = SettingsRow::TeamSize;
  }
}

// The action a key asks for this frame, or None when no action key is down.
int32_t ActionOfKeys() {
  const int32_t row = SettingsScreen.settingsCursor;
  // The row is fixed into the action here, so a later cursor move does not redirect it. Row 3
  // gives 8 or 9, MoneyUp or MoneyDown; the SettingsAction values must therefore stay in row
  // order, two to a row. When several keys are down, the first test that matches wins.
  if (KeyRightReleased() || KeyStartPressed()) return 2 * row + 2;
  if (KeyLeftReleased()) return 2 * row + 3;
  if (KeyBPressed()) return SettingsAction::Done;
  if (KeyAPressed()) return SettingsAction::Back;
  return SettingsAction::None;
}

void StartNewGame() {
  PlaySoundEffect(kSelectSound);
  ResetTeamsForNewGame();
  // MapSelectFrame builds its page picture on entry only when it finds this value; with an old
  // page number it would draw over what this screen left behind.
  mapPage = kMapPageNotChosen;
  ScreenId = Screen::MapSelect;
}

}  // namespace

void ResetTeamsForNewGame() {
  // A negative amount leaves the teams' money as it was, while the weapon counts are cleared in
  // either case.
  if (const int32_t money = MoneyForIndex(GameSettings.moneyIndex); money >= 0) {
    for (int32_t& teamMoney : BattleState.money) teamMoney = money;
  }
  for (auto& teamAmmo : BattleState.ammo) {
    for (int32_t& count : teamAmmo) count = 0;
  }
}

namespace {
// The click comes after the new mode is set, so turning the sound off is
// silent; the menu music starts again when the mode returns to music.
void ChangeSoundMode(int32_t step) {
  GameSettings.soundMode = Cycle(GameSettings.soundMode, step, 3);
  SetSoundMode(GameSettings.soundMode);
  PlaySoundEffect(kClickSound);
  if (GameSettings.soundMode == 2) PlayMusic(0);
}

// Steps a value round 0 ... n - 1. A step down is passed as n - 1: with n = 5, value 3 and step 4
// give 7 mod 5 = 2.
void Change(int32_t* field, int32_t step, int32_t n) {
  *field = Cycle(*field, step, n);
  PlaySoundEffect(kClickSound);
}
}  // namespace

void CarryOutSettingsAction(int32_t action) {
  switch (action) {
    case SettingsAction::Done: StartNewGame(); break;
    case SettingsAction::Back:
      PlaySoundEffect(kSelectSound);
      ScreenId = Screen::MainMenu;
      // Makes the main menu look for the saved game again instead of relying on an earlier result.
      resumeState = -1;
      break;
    case SettingsAction::OpponentRight:
    case SettingsAction::OpponentLeft:
      PlaySoundEffect(kClickSound);
      GameSettings.opponent = Toggle(GameSettings.opponent);
      break;
    case SettingsAction::AiLevelUp: Change(&GameSettings.aiLevel, 1, 3); break;
    case SettingsAction::AiLevelDown: Change(&GameSettings.aiLevel, 2, 3); break;
    case SettingsAction::TeamSizeUp: Change(&GameSettings.teamSizeIndex, 1, 5); break;
    case SettingsAction::TeamSizeDown: Change(&GameSettings.teamSizeIndex, 4, 5); break;
    case SettingsAction::MoneyUp: Change(&GameSettings.moneyIndex, 1, 5); break;
    case SettingsAction::MoneyDown: Change(&GameSettings.moneyIndex, 4, 5); break;
    case SettingsAction::WindRight:
    case SettingsAction::WindLeft:
      GameSettings.windOn = Toggle(GameSettings.windOn);
      PlaySoundEffect(kClickSound);
      break;
    // Right on the sound row asks for 12, this action. Its step of 2 is one back modulo 3, so
    // Right goes from Music to SFX to Off, and Left the other way.
    case SettingsAction::SoundModeDown: ChangeSoundMode(2); break;
    case SettingsAction::SoundModeUp: ChangeSoundMode(1); break;
    default: break;
  }
}

void SettingsFrame() {
  DrawSettingsScreen();
  DrawCursor();
  MoveCursor();
  // Read before it is overwritten below. While action keys keep coming, the newest replaces the
  // one waiting; the first frame without one carries it out.
  const int32_t pending = SettingsScreen.settingsPending;
  const int32_t asked = ActionOfKeys();
  SettingsScreen.settingsPending = asked;
  if (asked == SettingsAction::None && pending != SettingsAction::None) CarryOutSettingsAction(pending);
}
